/*
 * Lays out the graph and reports where it draws things. UpdateLayout runs with the client size at
 * each paint: it picks the mode from the edited property only when the target's key class fits it,
 * clamps the selected key and the value origin, then fills the frame grid and the value grid that
 * the widget draws. CurvePoints turns each key of the edited curve or a reference curve into
 * pixels through CGraphAxes, with one mapping per mode. AdvanceFrameMarker either moves the
 * playback line or, once the line passes the right edge, pages the frame origin and lays out
 * again. BeginOverLifeView and EndOverLifeView swap the value step and scale and put them back,
 * guarded so that repeated calls keep the saved pair.
 */
#include "mainwnd/graph/GraphModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mainwnd/graph/GraphKeyAccess.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"

namespace
{

std::string Printed(const char* format, int value)
{
    // 32 bytes hold any int printed with "%d", the only format used here.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Whether the target's key class is the one the property's mode edits.
bool KeysFitMode(const CGraphKeys& keys, int mode)
{
    // A target whose key class does not match the property's mode fails here, as does a null
    // track, so UpdateLayout treats it as GRAPH_NO_KEYS instead of reading keys of the wrong
    // shape.
    switch (mode)
    {
    case GRAPH_VALUE_CURVE:
    case GRAPH_STEPPED_CURVE:
    case GRAPH_ON_OFF_ROW:
        return std::holds_alternative<CDataTrack*>(keys) && std::get<CDataTrack*>(keys);
    case GRAPH_POSITION_ROW:
        return std::holds_alternative<CKeyTrack*>(keys) && std::get<CKeyTrack*>(keys);
    case GRAPH_OVER_LIFE:
        return std::holds_alternative<COverLifeCurve*>(keys) && std::get<COverLifeCurve*>(keys);
    case GRAPH_POINT_ROW:
        return std::holds_alternative<CPointTrack*>(keys) && std::get<CPointTrack*>(keys);
    default:
        return false;
    }
}

} // namespace

CGraphModel::CGraphModel(CGlintmoteApp& app, CGraphHost& host) : m_app(app), m_host(host) {}

void CGraphModel::AttachStage(CStageContent* stage, CUndoOperations* undo)
{
    m_stage = stage;
    m_undo = undo;
}

bool CGraphModel::HasTarget() const
{
    return HasGraphKeys(m_app.m_graphKeys);
}

void CGraphModel::UpdateLayout(int width, int height, int textHeight)
{
    m_axes.m_width = width;
    m_height = height;
    m_textHeight = textHeight;
    // The baseline sits one and a half text heights above the bottom, leaving room for the label
    // row. For example, height 200 and text height 12 give a baseline of 200 - 6 - 12 = 182 and a
    // label row at 187.
    m_axes.m_baseline = height - textHeight / 2 - textHeight;
    m_labelRowY = height - textHeight - 1;
    const int id = m_app.m_graphPropertyId;
    m_mode = KeysFitMode(m_app.m_graphKeys, GraphModeOfProperty(id)) ? GraphModeOfProperty(id) : GRAPH_NO_KEYS;
    // Keeps the selection inside a track that may have lost keys; an empty track gives -1.
    if (HasTarget())
        m_selectedKey = std::min(m_selectedKey, GraphKeyCount(m_app.m_graphKeys) - 1);
    m_valueRange = GraphValueRange(id);
    // A value origin past the new property's range goes back to 0, and the host is told so that
    // its scroll bar follows.
    if (m_axes.m_valueOrigin > m_valueRange)
    {
        m_axes.m_valueOrigin = 0;
        m_host.ValueScrollChanged();
    }
    LayOutFrameGrid();
    LayOutValueGrid();
}

void CGraphModel::LayOutFrameGrid()
{
    m_frameGrid.clear();
    const int width = m_axes.m_width;
    if (m_mode == GRAPH_OVER_LIFE)
    {
        // Over the life, the frame axis shows life positions 0.0 to 1.0 in tenths, stopping at the
        // first one that falls beyond the width.
        for (int tenth = 0; tenth <= 10; ++tenth)
        {
            const float t = static_cast<float>(tenth) / 10.0f;
            const int x = m_axes.LifeToX(t);
            if (x > width)
                break;
            char label[16];
            std::snprintf(label, sizeof label, "%0.1f", static_cast<double>(t));
            m_frameGrid.push_back({x, label});
        }
        return;
    }
    int lastInside = m_axes.m_frameOrigin;
    // Lines start at the origin and step by m_frameStep; the first line past the right edge is
    // still added, so the grid reaches the edge. Position 0 is labelled 1.
    for (int position = m_axes.m_frameOrigin;; position += m_frameStep)
    {
        const int x = m_axes.FramePositionToX(position);
        m_frameGrid.push_back({x, position == 0 ? std::string("1") : Printed("%d", position)});
        if (x > width)
            break;
        lastInside = position;
    }
    m_framePage = lastInside - m_axes.m_frameOrigin;
    m_frameRange = std::max(m_frameRange, lastInside);
}

void CGraphModel::LayOutValueGrid()
{
    m_valueGrid.clear();
    const int id = m_app.m_graphPropertyId;
    if (m_mode == GRAPH_VALUE_CURVE)
    {
        m_topValue = m_valueRange;
        // Lines go up from the origin until one would be drawn above the widget; m_topValue then
        // holds the last value drawn, or the whole range if every line fits.
        for (int value = m_axes.m_valueOrigin; value <= m_valueRange; value += m_valueStep)
        {
            const int y = m_axes.DisplayValueToY(static_cast<float>(value));
            if (y < 0)
            {
                m_topValue = value - m_valueStep;
                break;
            }
            m_valueGrid.push_back({y, Printed("%d", value)});
        }
    }
    else if (m_mode == GRAPH_STEPPED_CURVE)
    {
        const bool isSigned = IsSignedParticleStepProperty(id);
        // Every third step gets a line; only the lines at step 0, kGraphMiddleStep and
        // kGraphStepCount get labels.
        for (int step = 0; step <= kGraphStepCount; step += 3)
        {
            std::string label;
            if (step == 0)
                label = isSigned ? "- max" : "min";
            else if (step == kGraphMiddleStep)
                label = isSigned ? "0" : "mid";
            else if (step == kGraphStepCount)
                label = isSigned ? "+ max" : "max";
            // One step is 3 * m_valueScale pixels above the baseline.
            const int y = m_axes.m_baseline - static_cast<int>(static_cast<float>(step) * m_axes.m_valueScale * 3.0f);
            m_valueGrid.push_back({y, label});
        }
    }
    else if (m_mode == GRAPH_OVER_LIFE)
    {
        // Labels read twice the plotted value, shifted down by 100 for ids 119 and 120. For
        // example, plotted 30 reads 60, or -40 for those ids.
        const int labelShift = (id == 119 || id == 120) ? 100 : 0;
        for (int value = 0; value <= 100; value += 10)
            m_valueGrid.push_back({m_axes.DisplayValueToY(static_cast<float>(value)), Printed("%d", value * 2 - labelShift)});
    }
}

std::vector<CGraphPoint> CGraphModel::CurvePoints(const CGraphCurve& curve) const
{
    std::vector<CGraphPoint> points;
    const int count = GraphKeyCount(curve.keys);
    const int editedId = m_app.m_graphPropertyId;
    for (int i = 0; i < count; ++i)
    {
        const float value = GraphKeyValue(curve.keys, i);
        const int frameX = m_axes.FramePositionToX(CGraphAxes::FramePositionOf(GraphKeyFrame(curve.keys, i)));
        switch (curve.mode)
        {
        case GRAPH_VALUE_CURVE:
            // The stored value is scaled by the unit factor of the curve's own id, so a reference
            // of another property lands in its own units.
            points.push_back({frameX, m_axes.DisplayValueToY(value * GraphUnitFactor(curve.id))});
            break;
        case GRAPH_STEPPED_CURVE:
        {
            // Each particle-type curve is drawn in its own steps, whatever the edited id is.
            const int middle = IsSignedParticleStepProperty(editedId) ? kGraphMiddleStep : 0;
            points.push_back({frameX, m_axes.StepValueToY(value, ParticleStepUnit(curve.id), middle, curve.signCorrection)});
            break;
        }
        case GRAPH_OVER_LIFE:
            // Over-life values are plotted at 50 times their stored value on the 0..100 grid,
            // whose labels read twice that. So a stored 1.0 plots at 50 and reads 100, except for
            // ids 119 and 120.
            points.push_back({m_axes.LifeToX(GraphKeyPosition(curve.keys, i)), m_axes.DisplayValueToY(value * 50.0f)});
            break;
        default:
            // Keys without a value (position and point rows) sit on a row one value step above the
            // origin.
            points.push_back({frameX, m_axes.DisplayValueToY(static_cast<float>(m_axes.m_valueOrigin + m_valueStep))});
            break;
        }
    }
    return points;
}

CGraphCurve CGraphModel::TargetCurve() const
{
    // A target of the wrong key class is not drawn nor hit.
    return {m_mode == GRAPH_NO_KEYS ? CGraphKeys{} : m_app.m_graphKeys, m_app.m_graphPropertyId, m_mode, 0};
}

std::vector<CGraphCurve> CGraphModel::ShownReferences() const
{
    std::vector<CGraphCurve> curves;
    const bool overLife = IsOverLifeProperty(m_app.m_graphPropertyId);
    for (int which = 0; which < 2; ++which)
    {
        if (!IsReferenceShown(which))
            continue;
        // Slots 0 and 1 hold the frame references A and B, and slots 2 and 3 the over-life ones;
        // `which` picks A or B within the target's family.
        const int slot = (overLife ? 2 : 0) + which;
        const int id = m_app.m_graphRefIds[static_cast<std::size_t>(slot)];
        CGraphKeys keys;
        if (overLife)
            keys = &m_app.m_graphRefLifeKeys[static_cast<std::size_t>(which)];
        else
            keys = std::visit([](auto& track) -> CGraphKeys { return &track; },
                              m_app.m_graphRefFrameKeys[static_cast<std::size_t>(which)]);
        curves.push_back({keys, id, m_refModes[static_cast<std::size_t>(slot)],
                          ReferenceSignCorrection(m_app.m_graphPropertyId, id)});
    }
    return curves;
}

int CGraphModel::CurrentFrameX() const
{
    if (m_mode == GRAPH_OVER_LIFE)
        return -1;
    const int x = m_axes.FramePositionToX(CGraphAxes::FramePositionOf(m_app.m_currentFrame));
    // A frame scrolled left of the plot gives -1, so no line is drawn over the value labels.
    return x >= kGraphPlotLeft ? x : -1;
}

std::string CGraphModel::PropertyName(int id) const
{
    const CEmitter* emitter = nullptr;
    // The property is named after the selected emitter of the current layer, with both indices
    // bounds-checked; the embedding page's emitter is used when the stage has none selected.
    if (m_stage && m_stage->m_currentLayer >= 0 &&
        m_stage->m_currentLayer < static_cast<int>(m_stage->m_layers.size()))
    {
        const CLayer& layer = *m_stage->m_layers[static_cast<std::size_t>(m_stage->m_currentLayer)];
        if (m_stage->m_selEmitter >= 0 && m_stage->m_selEmitter < static_cast<int>(layer.m_emitters.size()))
            emitter = layer.m_emitters[static_cast<std::size_t>(m_stage->m_selEmitter)].get();
    }
    if (!emitter)
        emitter = m_host.PageEmitter();
    return GraphPropertyName(id, emitter);
}

std::string CGraphModel::ReferenceName(int which) const
{
    const int slot = (IsOverLifeProperty(m_app.m_graphPropertyId) ? 2 : 0) + which;
    return PropertyName(m_app.m_graphRefIds[static_cast<std::size_t>(slot)]);
}

void CGraphModel::BeginOverLifeView()
{
    // A second Begin without an End would otherwise overwrite the saved step and scale with the
    // over-life ones.
    if (m_overLifeView)
        return;
    m_savedValueStep = m_valueStep;
    m_savedValueScale = m_axes.m_valueScale;
    m_valueStep = 10;
    m_axes.m_valueScale = 1.3f;
    m_overLifeView = 1;
}

void CGraphModel::EndOverLifeView()
{
    if (!m_overLifeView)
        return;
    m_valueStep = m_savedValueStep;
    m_axes.m_valueScale = m_savedValueScale;
    m_overLifeView = 0;
}

CGraphMarkerMove CGraphModel::AdvanceFrameMarker()
{
    CGraphMarkerMove move;
    // An embedded graph and the over-life view draw no playback line, so the returned move is
    // neither moved nor paged.
    if (m_embedded || m_mode == GRAPH_OVER_LIFE)
        return move;
    const int frame = m_app.m_currentFrame;
    const int x = m_axes.FramePositionToX(CGraphAxes::FramePositionOf(frame));
    if (x >= m_axes.m_width)
    {
        // The origin jumps by whole steps to the last step boundary at or before the frame. For
        // example, origin 0, step 10 and frame 137 give origin 130. The grid moved, so the move is
        // paged and needs a full repaint.
        m_axes.m_frameOrigin += ((frame - m_axes.m_frameOrigin) / m_frameStep) * m_frameStep;
        UpdateLayout(m_axes.m_width, m_height, m_textHeight);
        m_host.FrameScrollChanged();
        move.paged = true;
        return move;
    }
    move.moved = true;
    // The line is taken to have stood one frame back (never before frame 0), so only the old and
    // new columns are redrawn.
    move.oldX = m_axes.FramePositionToX(CGraphAxes::FramePositionOf(std::max(frame - 1, 0)));
    move.newX = x;
    return move;
}

int CGraphModel::MinimumValue() const
{
    return GraphMinimumValue(m_app.m_graphPropertyId);
}
