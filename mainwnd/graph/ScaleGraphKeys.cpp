// The graph's Scale command: frames, life positions or values of every key times a percentage.

#include <algorithm>
#include <limits>

#include "mainwnd/graph/GraphKeyAccess.h"
#include "mainwnd/graph/GraphModel.h"
#include "model/project/GlintmoteApp.h"

namespace
{

struct CValueBounds
{
    float lowest;
    float highest;
};

CValueBounds ScaledValueBounds(int mode, int id)
{
    switch (mode)
    {
    case GRAPH_VALUE_CURVE:
        return {static_cast<float>(GraphMinimumValue(id)) / GraphUnitFactor(id),
                GraphMaximumStoredValue(id, GraphValueRange(id))};
    case GRAPH_STEPPED_CURVE:
    {
        // The values at steps 0 and 30 of the particle-type grid.
        const float unit = ParticleStepUnit(id);
        if (IsSignedParticleStepProperty(id))
            return {unit * -static_cast<float>(kGraphMiddleStep), unit * static_cast<float>(kGraphStepCount - kGraphMiddleStep)};
        return {0.0f, unit * static_cast<float>(kGraphStepCount)};
    }
    default:
        return {0.0f, 2.0f};
    }
}

float ScaledValue(float value, int percent)
{
    return static_cast<float>(percent * value * 0.01);
}

// Frames times the percentage, truncated; from the second key on a frame not past its
// predecessor's goes one frame past it. The bound leaves room for that step after every key.
void ScaleFrames(const CGraphKeys& keys, int percent)
{
    const int count = GraphKeyCount(keys);
    const double highest = static_cast<double>(std::numeric_limits<int>::max() - count);
    for (int i = 0; i < count; ++i)
    {
        const double scaled = static_cast<double>(GraphKeyFrame(keys, i)) * percent * 0.01;
        int frame = static_cast<int>(std::clamp(scaled, 0.0, highest));
        if (i > 0)
            frame = std::max(frame, GraphKeyFrame(keys, i - 1) + 1);
        SetGraphKeyFrame(keys, i, frame);
    }
}

// Life positions of every key but the last times the percentage. As a drag does, the keys stay
// in order 0.01 apart, and every key before the last stays before it.
void ScaleLifePositions(const CGraphKeys& keys, int percent)
{
    const int count = GraphKeyCount(keys);
    if (count < 2)
        return;
    const float last = std::clamp(GraphKeyPosition(keys, count - 1), 0.0f, 1.0f);
    for (int i = 0; i < count - 1; ++i)
    {
        float position = ScaledValue(GraphKeyPosition(keys, i), percent);
        if (i > 0)
            position = std::max(position, GraphKeyPosition(keys, i - 1) + kGraphLifeSpacing);
        position = std::min(position, last - kGraphLifeSpacing * static_cast<float>(count - 1 - i));
        SetGraphKeyPosition(keys, i, std::clamp(position, 0.0f, 1.0f));
    }
}

} // namespace

bool CGraphModel::ScalesFramesOnly() const
{
    return m_mode == GRAPH_POSITION_ROW || m_mode == GRAPH_ON_OFF_ROW || m_mode == GRAPH_POINT_ROW;
}

void CGraphModel::ScaleKeys(int percent, bool values)
{
    if (!HasTarget() || m_mode == GRAPH_NO_KEYS)
        return;
    percent = std::clamp(percent, kLowestScalePercent, kHighestScalePercent);
    values = values && !ScalesFramesOnly();
    if (InGraphPane())
        PushOwnerUndo(false);

    const CGraphKeys& keys = m_app.m_graphKeys;
    const int count = GraphKeyCount(keys);
    if (values)
    {
        for (int i = 0; i < count; ++i)
            SetGraphKeyValue(keys, i, ScaledValue(GraphKeyValue(keys, i), percent));
    }
    else if (m_mode == GRAPH_OVER_LIFE)
    {
        ScaleLifePositions(keys, percent);
    }
    else
    {
        ScaleFrames(keys, percent);
    }
    if (m_mode == GRAPH_VALUE_CURVE || m_mode == GRAPH_STEPPED_CURVE || m_mode == GRAPH_OVER_LIFE)
    {
        const CValueBounds bounds = ScaledValueBounds(m_mode, m_app.m_graphPropertyId);
        for (int i = 0; i < count; ++i)
            SetGraphKeyValue(keys, i, std::clamp(GraphKeyValue(keys, i), bounds.lowest, bounds.highest));
    }

    if (InGraphPane())
    {
        RefreshStage(Refresh::AnyOwner, true);
        PushOwnerUndo(true);
    }
    m_host.RepaintGraph();
    MarkModified();
}
