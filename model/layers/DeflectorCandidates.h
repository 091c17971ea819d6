#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "model/layers/Deflector.h"
#include "model/layers/DeflectorSegments.h"
#include "model/emitters/Particle.h"

// The deflectors of a layer that a particle's move may meet, found four at a time: the bounds
// test of CDeflectorSegments::MayDeflect, lane by lane with the same float operations, for a
// group of deflectors at once. A deflector that deflects nothing (inactive, or hits 0) is never a
// candidate.
class CDeflectorCandidates
{
public:
    static constexpr std::size_t kGroupSize = 4;

    CDeflectorCandidates(const std::vector<std::unique_ptr<CDeflector>>& deflectors,
                         const std::vector<CDeflectorSegments>& segments)
        : m_groups((segments.size() + kGroupSize - 1) / kGroupSize)
    {
        for (std::size_t i = 0; i < segments.size(); ++i)
        {
            const CDeflector& deflector = *deflectors[i];
            if (deflector.m_active == 0.0f || deflector.m_hits == 0.0f)
                continue;
            CGroup& group = m_groups[i / kGroupSize];
            const std::size_t lane = i % kGroupSize;
            const CBounds& bounds = segments[i].Bounds();
            group.m_minX[lane] = bounds.m_minX;
            group.m_minY[lane] = bounds.m_minY;
            group.m_maxX[lane] = bounds.m_maxX;
            group.m_maxY[lane] = bounds.m_maxY;
            group.m_thickness[lane] = segments[i].Thickness();
        }
    }

    std::size_t GroupCount() const { return m_groups.size(); }

    // Bit k is set when deflector group × kGroupSize + k may deflect the particle's move from
    // (oldX, oldY) to its position.
    unsigned Candidates(std::size_t group, const CParticle& p, float oldX, float oldY) const
    {
        const CGroup& g = m_groups[group];
        const CBounds move = CBounds::OfMove(oldX, oldY, p.m_x - oldX, p.m_y - oldY);
        // CDeflectorSegments::Reach: |offset| + 1/32.
        const CLanes offset = p.m_randomFactor * g.m_thickness;
        const CLanes reach = reinterpret_cast<CLanes>(reinterpret_cast<CMask>(offset) & 0x7FFFFFFF) + 1.0f / 32.0f;
        const CMask meets = (move.m_maxX + reach >= g.m_minX) & (move.m_minX - reach <= g.m_maxX) &
                            (move.m_maxY + reach >= g.m_minY) & (move.m_minY - reach <= g.m_maxY);
#if defined(__SSE__)
        return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(meets)));
#else
        return static_cast<unsigned>((meets[0] & 1) | (meets[1] & 2) | (meets[2] & 4) | (meets[3] & 8));
#endif
    }

private:
    using CLanes = float __attribute__((vector_size(16)));
    using CMask = std::int32_t __attribute__((vector_size(16)));

    // Lanes without a deflector that deflects have a thickness that is not a number, so that
    // every comparison of their reach fails, whatever the particle's move.
    struct CGroup
    {
        CLanes m_minX{};
        CLanes m_minY{};
        CLanes m_maxX{};
        CLanes m_maxY{};
        CLanes m_thickness = CLanes{} + std::numeric_limits<float>::quiet_NaN();
    };

    std::vector<CGroup> m_groups;
};
