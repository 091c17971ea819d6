#pragma once

#include <algorithm>
#include <limits>

// An axis-aligned box in layer coordinates; empty (it meets nothing) until another is added.
struct CBounds
{
    static CBounds Spanning(float x0, float y0, float x1, float y1)
    {
        return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }
    // Of the move from (ox, oy) by (dx, dy).
    static CBounds OfMove(float ox, float oy, float dx, float dy) { return Spanning(ox, oy, ox + dx, oy + dy); }

    void Add(const CBounds& other)
    {
        m_minX = std::min(m_minX, other.m_minX);
        m_minY = std::min(m_minY, other.m_minY);
        m_maxX = std::max(m_maxX, other.m_maxX);
        m_maxY = std::max(m_maxY, other.m_maxY);
    }

    // Whether this box, widened by `reach` to every side, overlaps `other`. Widening grows with
    // the box, so a box that holds a point meets whatever the point meets. The comparisons are
    // joined by & rather than &&: each alone goes either way from one particle to the next and
    // would be mispredicted, while their joint outcome is mostly false.
    bool Meets(float reach, const CBounds& other) const
    {
        return static_cast<bool>(static_cast<int>(m_maxX + reach >= other.m_minX) &
                                 static_cast<int>(m_minX - reach <= other.m_maxX) &
                                 static_cast<int>(m_maxY + reach >= other.m_minY) &
                                 static_cast<int>(m_minY - reach <= other.m_maxY));
    }

    float m_minX = std::numeric_limits<float>::infinity();
    float m_minY = std::numeric_limits<float>::infinity();
    float m_maxX = -std::numeric_limits<float>::infinity();
    float m_maxY = -std::numeric_limits<float>::infinity();
};
