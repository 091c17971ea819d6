#include "mainwnd/graph/GraphAxes.h"

#include <algorithm>
#include <cmath>

int CGraphAxes::FramePositionToX(int position) const
{
    return static_cast<int>(static_cast<float>(position - m_frameOrigin) * m_frameScale) + kGraphPlotLeft;
}

int CGraphAxes::XToFramePosition(int x) const
{
    return static_cast<int>(static_cast<float>(x - kGraphPlotLeft) / m_frameScale) + m_frameOrigin;
}

int CGraphAxes::NearestFramePosition(int x) const
{
    return static_cast<int>(std::lround(static_cast<float>(x - kGraphPlotLeft) / m_frameScale)) + m_frameOrigin;
}

namespace
{
// A file may hold key values far past the graph's range: their points lie at most this far off
// the baseline, so that the pixel arithmetic stays within int.
int ValueOffsetPixels(float offset)
{
    constexpr float kFarOffThePlot = 1.0e6f;
    return static_cast<int>(std::clamp(offset, -kFarOffThePlot, kFarOffThePlot));
}

// A control narrower than its margins still gets a life axis of one pixel.
int LifeSpan(int width)
{
    return std::max(width - kGraphLifeMargins, 1);
}
} // namespace

int CGraphAxes::LifeToX(float t) const
{
    return static_cast<int>(static_cast<float>(LifeSpan(m_width)) * t) + kGraphPlotLeft;
}

float CGraphAxes::XToLife(int x) const
{
    return static_cast<float>(x - kGraphPlotLeft) / static_cast<float>(LifeSpan(m_width));
}

int CGraphAxes::DisplayValueToY(float value) const
{
    return m_baseline - ValueOffsetPixels((value - static_cast<float>(m_valueOrigin)) * m_valueScale);
}

float CGraphAxes::YToValue(int y, float k) const
{
    return static_cast<float>(m_baseline - y) / (m_valueScale * k) + static_cast<float>(m_valueOrigin) / k;
}

int CGraphAxes::StepValueToY(float value, float unit, int s, int c) const
{
    const float steps = value / unit + static_cast<float>(s) + static_cast<float>(15 * c);
    return m_baseline - ValueOffsetPixels(steps * m_valueScale * 3.0f);
}

int CGraphAxes::YToSteps(int y) const
{
    return static_cast<int>(static_cast<float>(m_baseline - y) / (m_valueScale * 3.0f));
}

int CGraphAxes::FrameUnder(int x) const
{
    return std::max(XToFramePosition(x) - 1, 0);
}
