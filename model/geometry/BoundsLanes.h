#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "model/geometry/Bounds.h"

// Four boxes held lane by lane, so that one box is tested against all four at once with the float
// operations of CBounds::Meets. A lane holds no box until one is set; its bounds are not a number,
// which no box meets.
struct CBoundsLanes
{
    using CLanes = float __attribute__((vector_size(16)));
    using CMask = std::int32_t __attribute__((vector_size(16)));
    static constexpr std::size_t kLanes = 4;

    void Set(std::size_t lane, const CBounds& bounds)
    {
        m_minX[lane] = bounds.m_minX;
        m_minY[lane] = bounds.m_minY;
        m_maxX[lane] = bounds.m_maxX;
        m_maxY[lane] = bounds.m_maxY;
    }

    // Bit k is set when `box`, widened by lane k of `reach` to every side, meets box k.
    unsigned Meets(const CBounds& box, CLanes reach) const
    {
        return Bits((box.m_maxX + reach >= m_minX) & (box.m_minX - reach <= m_maxX) & (box.m_maxY + reach >= m_minY) &
                    (box.m_minY - reach <= m_maxY));
    }

    // Bit k is set when lane k of the mask is.
    static unsigned Bits(CMask mask)
    {
#if defined(__SSE__)
        return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
        return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
    }

    CLanes m_minX = CLanes{} + std::numeric_limits<float>::quiet_NaN();
    CLanes m_minY = m_minX;
    CLanes m_maxX = m_minX;
    CLanes m_maxY = m_minX;
};
