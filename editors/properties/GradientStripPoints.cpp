/*
 * Holds a strip's points as plain colour points between loading them from a particle type and
 * storing them back, and applies the strip's edits to them. Positions map to pixels through
 * m_width, which the strip widget sets; MarkerX, SelectOrInsertAt and MoveSelected all work in
 * those pixels. Transparency values travel as grey points: LoadPoints spreads each alpha over the
 * three bytes, and StorePoints takes the red byte back.
 */
#include "editors/properties/GradientStripPoints.h"

#include <algorithm>
#include <memory>

#include "model/keys/AlphaPoint.h"
#include "model/library/EmParticleType.h"

void CGradientStripPoints::LoadPoints(const CEmParticleType& type)
{
    m_points.clear();
    if (m_alphaMode)
    {
        for (const auto& point : type.m_alphaPoints)
        {
            CColorPoint& grey = m_points.emplace_back(point->m_alpha, point->m_alpha, point->m_alpha);
            grey.m_position = point->m_position;
        }
    }
    else
    {
        for (const auto& point : type.m_colorPoints)
            m_points.push_back(*point);
    }
    // Keeps the selection inside the new list. An empty list leaves the selection at 0, for which
    // Selected returns null.
    if (m_selected >= static_cast<int>(m_points.size()))
        m_selected = 0;
}

void CGradientStripPoints::StorePoints(CEmParticleType& type) const
{
    if (m_alphaMode)
    {
        type.m_alphaPoints.clear();
        for (const CColorPoint& point : m_points)
        {
            // The red byte carries the alpha, since a transparency strip's points hold it in all
            // three bytes.
            auto& alpha = type.m_alphaPoints.emplace_back(std::make_unique<CAlphaPoint>(point.m_red));
            alpha->m_position = point.m_position;
        }
    }
    else
    {
        type.m_colorPoints.clear();
        for (const CColorPoint& point : m_points)
            type.m_colorPoints.push_back(std::make_unique<CColorPoint>(point));
    }
}

int CGradientStripPoints::PositionToX(float position) const
{
    // Truncates toward zero: with m_width 200, position 0.25 gives x 50 and 0.999 gives 199.
    return static_cast<int>(m_width * position);
}

float CGradientStripPoints::XToPosition(int x) const
{
    return m_width > 0 ? static_cast<float>(x) / static_cast<float>(m_width) : 0.0f;
}

int CGradientStripPoints::MarkerX(int index) const
{
    const int x = PositionToX(m_points[index].m_position);
    return x == 0 ? 1 : x;
}

bool CGradientStripPoints::SelectOrInsertAt(int x)
{
    const int count = static_cast<int>(m_points.size());
    for (int i = 0; i < count; ++i)
    {
        const int marker = MarkerX(i);
        if (marker - 4 <= x && x <= marker + 5)
        {
            m_selected = i;
            return false;
        }
    }
    if (count == 0)
        return false;
    const float position = XToPosition(x);
    // Walks left from the last point to the nearest point before position, stopping at point 0.
    // With points at 0, 0.5 and 1.0 on a 200-pixel strip, x 150 gives position 0.75 and left 1.
    // Since 0.75 lies more than 0.05 from both 0.5 and 1.0, a copy of point 1 goes in at index 2.
    int left = count - 1;
    while (left > 0 && !(m_points[left].m_position < position))
        --left;
    const bool tooCloseLeft = position < m_points[left].m_position + kMinPointGap;
    const bool tooCloseRight = left + 1 < count && m_points[left + 1].m_position - kMinPointGap < position;
    // A position past 1.0 comes from an x right of the strip's width.
    if (tooCloseLeft || tooCloseRight || position > 1.0f)
        return false;
    CColorPoint inserted = m_points[left];
    inserted.m_position = position;
    m_points.insert(m_points.begin() + left + 1, inserted);
    m_selected = left + 1;
    return true;
}

void CGradientStripPoints::MoveSelected(int x)
{
    const int count = static_cast<int>(m_points.size());
    if (m_selected <= 0 || m_selected >= count)
        return;
    // With points at 0, 0.5 and 1.0 and point 1 selected, the point can move between 0.05 and
    // 0.95.
    const float lowest = static_cast<float>(m_points[m_selected - 1].m_position + kMinPointGap);
    const float highest =
        m_selected + 1 < count ? static_cast<float>(m_points[m_selected + 1].m_position - kMinPointGap) : 1.0f;
    if (lowest > highest)
        return;
    m_points[m_selected].m_position = std::clamp(XToPosition(x), lowest, highest);
}

void CGradientStripPoints::SetSelectedColor(int red, int green, int blue)
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_points.size()))
        return;
    CColorPoint& point = m_points[m_selected];
    point.m_red = static_cast<std::uint8_t>(red);
    point.m_green = static_cast<std::uint8_t>(green);
    point.m_blue = static_cast<std::uint8_t>(blue);
}

void CGradientStripPoints::SetSelectedAlpha(int alpha)
{
    SetSelectedColor(alpha, alpha, alpha);
}

bool CGradientStripPoints::DeleteSelected()
{
    const int count = static_cast<int>(m_points.size());
    if (m_selected <= 0 || m_selected >= count)
        return false;
    m_points.erase(m_points.begin() + m_selected);
    // With three points and point 2 selected, the erase leaves two points and the selection moves
    // to point 1.
    if (m_selected >= count - 1)
        m_selected = count - 2;
    return true;
}

void CGradientStripPoints::Mirror()
{
    if (m_points.empty())
        return;
    // With points at 0, 0.3 and 0.8, the mirrored positions are 0, 0.5 and 0.8, still ascending.
    const float last = m_points.back().m_position;
    std::vector<CColorPoint> mirrored;
    mirrored.reserve(m_points.size());
    for (auto point = m_points.rbegin(); point != m_points.rend(); ++point)
    {
        CColorPoint& copy = mirrored.emplace_back(*point);
        copy.m_position = last - point->m_position;
    }
    m_points = std::move(mirrored);
}

void CGradientStripPoints::ResetToFirstColor()
{
    if (m_points.empty())
        return;
    CColorPoint first = m_points.front();
    first.m_position = 0.0f;
    m_points.assign(1, first);
    m_selected = 0;
}

const CColorPoint* CGradientStripPoints::Selected() const
{
    return m_selected >= 0 && m_selected < static_cast<int>(m_points.size()) ? &m_points[m_selected] : nullptr;
}

std::uint8_t LargestByte(const CColorPoint& point)
{
    return std::max({point.m_red, point.m_green, point.m_blue});
}

void LinkAlphaToColor(CEmParticleType& type)
{
    if (!type.m_linkAlphaToColor)
        return;
    type.m_alphaPoints.clear();
    for (const auto& color : type.m_colorPoints)
    {
        auto& alpha = type.m_alphaPoints.emplace_back(std::make_unique<CAlphaPoint>(LargestByte(*color)));
        alpha->m_position = color->m_position;
    }
    // The alpha gradient repeats as often as the colour gradient.
    type.m_alphaCycles = type.m_colorCycles;
}
