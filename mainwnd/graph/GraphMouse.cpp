// The graph's mouse editing: selecting, inserting, dragging keys, scrubbing frames, dragging
// the value axis, auto-scrolling and the wheel.

#include <algorithm>
#include <climits>
#include <cmath>

#include "mainwnd/graph/GraphKeyAccess.h"
#include "mainwnd/graph/GraphModel.h"
#include "model/keys/KeyTracks.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// A point counts as hit when its distance from the pointer, truncated to whole pixels, is below
// this: anything under 4.0 pixels.
constexpr int kHitDistance = 4;

// The modes in which HitTest, when asked, ignores the pointer's height at or above the baseline.
bool IsRowMode(int mode)
{
    return mode == GRAPH_POSITION_ROW || mode == GRAPH_ON_OFF_ROW || mode == GRAPH_POINT_ROW;
}

} // namespace

// Returns the index of the first curve point near the pointer, or -1, and callers use it directly
// as the key index. With onRow set in a row mode, a pointer at or above the baseline is measured
// as if it were at the point's own height, so only the horizontal distance counts: a point at
// (100, 50) is hit from (102, 10), since dx is 2 and dy 0.
int CGraphModel::HitTest(int x, int y, bool onRow) const
{
    const std::vector<CGraphPoint> points = CurvePoints(TargetCurve());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const int pointerY = (onRow && IsRowMode(m_mode) && y <= m_axes.m_baseline) ? points[i].y : y;
        const double dx = x - points[i].x;
        const double dy = pointerY - points[i].y;
        if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) < kHitDistance)
            return static_cast<int>(i);
    }
    return -1;
}

// Negative frames become 0, and the host shows the frame number only when the graph is not
// embedded.
void CGraphModel::SetCurrentFrame(int frame)
{
    m_app.m_currentFrame = std::max(frame, 0);
    if (!m_embedded)
        m_host.ShowFrameNumber(m_app.m_currentFrame);
}

// Chooses one action per press, in this order: grab the key under the pointer, insert a key in the
// plot above the baseline, scrub frames below the baseline, or drag the value axis left of the
// plot in value-curve mode. When none of these applies, m_buttonDown is cleared so that MouseMove
// and AutoScrollTick ignore the rest of the gesture.
void CGraphModel::ButtonDown(int x, int y, bool ctrlHeld)
{
    // Presses are ignored during playback, when edits are not allowed, or in an embedded graph
    // with nothing to edit.
    if (m_app.m_playing || (m_embedded && !HasTarget()) || !m_host.EditsAllowed())
        return;
    m_buttonDown = 1;
    m_scrubbing = 0;
    m_axisDrag = 0;
    // A "before" record from an earlier edit is never paired with this one's "after".
    m_undoPushed = 0;
    m_autoScroll = GraphAutoScroll::None;
    m_pointerX = x;
    m_pointerY = y;
    const bool belowBaseline = y > m_axes.m_baseline;
    // The scrub area starts at whichever of the plot's left edge and the frame box's left edge is
    // further left.
    const bool rightOfFrameBox = x > std::min(kGraphPlotLeft, m_frameBoxLeft);
    // Without a target, the only action a press can start is frame scrubbing.
    if (!HasTarget())
    {
        if (rightOfFrameBox && belowBaseline)
        {
            m_scrubbing = 1;
            SetCurrentFrame(m_axes.FrameUnder(x));
        }
        else
        {
            m_buttonDown = 0;
        }
        m_host.RepaintGraph();
        return;
    }

    const int hit = HitTest(x, y, true);
    bool grabbedKey = false;
    if (hit >= 0)
    {
        m_selectedKey = hit;
        grabbedKey = true;
    }
    else if (x > kGraphPlotLeft && !belowBaseline && m_mode != GRAPH_NO_KEYS && m_mode != GRAPH_POSITION_ROW &&
             m_mode != GRAPH_POINT_ROW)
    {
        // Insertion is refused in the no-keys mode and in the position and point rows.
        // AddPointByClick selects either the new key or an existing one, and the same press then
        // drags it.
        AddPointByClick(x, y);
        grabbedKey = true;
    }
    else if (rightOfFrameBox && belowBaseline && m_mode != GRAPH_OVER_LIFE)
    {
        // In over-life mode, the area below the baseline does not scrub.
        m_scrubbing = 1;
        SetCurrentFrame(m_axes.FrameUnder(x));
    }
    else if (x < kGraphPlotLeft && m_mode == GRAPH_VALUE_CURVE)
    {
        m_axisDrag = 1;
    }
    else
    {
        m_buttonDown = 0;
    }
    if (grabbedKey)
    {
        // Holding Ctrl at the press makes the whole drag move every key together.
        m_groupMove = ctrlHeld ? 1 : 0;
        // The frame positions of the pointer and of the key at the press are kept, so that DragKey
        // moves the key by the pointer's change rather than to the pointer.
        m_grabPointerPosition = m_axes.NearestFramePosition(x);
        m_grabKeyPosition = CGraphAxes::FramePositionOf(GraphKeyFrame(m_app.m_graphKeys, m_selectedKey));
    }
    m_host.RepaintGraph();
}

// Inserts a key at the clicked frame or life position, with a value read from the pointer's
// height. The undo "before" state is recorded first, and m_selectedKey is left on the new key.
void CGraphModel::AddPointByClick(int x, int y)
{
    const int id = m_app.m_graphPropertyId;
    const int frame = m_axes.FrameUnder(x);
    const float k = GraphUnitFactor(id);
    if (m_mode == GRAPH_ON_OFF_ROW)
    {
        CDataTrack& track = *std::get<CDataTrack*>(m_app.m_graphKeys);
        for (std::size_t i = 0; i < track.size(); ++i)
        {
            // A second key at the frame of a key would break the on/off alternation.
            if (track[i]->m_frame == frame)
            {
                m_selectedKey = static_cast<int>(i);
                return;
            }
        }
    }
    if (m_mode == GRAPH_OVER_LIFE)
    {
        COverLifeCurve& curve = *std::get<COverLifeCurve*>(m_app.m_graphKeys);
        float position = m_axes.XToLife(x);
        // With fewer than two keys, the position is used as clicked. Otherwise it is clamped
        // inside the end keys, and nothing is inserted when the ends are closer together than two
        // spacings.
        if (curve.size() >= 2)
        {
            // The first and last keys hold birth and death: a new key goes strictly between them.
            const float lowest = curve.front()->m_position + kGraphLifeSpacing;
            const float highest = curve.back()->m_position - kGraphLifeSpacing;
            if (lowest > highest)
                return;
            position = std::clamp(position, lowest, highest);
        }
        // Over-life values are kept between 0 and 2.
        const float value = std::clamp(m_axes.YToValue(y, k), 0.0f, 2.0f);
        PushInsertionUndo();
        auto key = std::make_unique<CDataOverLifeKey>(value);
        key->m_position = position;
        // The key goes before the first key with a greater position, so the curve stays sorted and
        // a key at an equal position lands after the existing one. That insertion index becomes
        // the selection.
        auto place = std::find_if(curve.begin(), curve.end(), [&](const auto& other) { return other->m_position > position; });
        m_selectedKey = static_cast<int>(place - curve.begin());
        curve.insert(place, std::move(key));
        RefreshStage(Refresh::Insertion, false);
        MarkModified();
        return;
    }

    float value = 0.0f;
    if (m_mode == GRAPH_VALUE_CURVE)
    {
        value = std::min(m_axes.YToValue(y, k), GraphMaximumStoredValue(id, m_valueRange));
    }
    else if (m_mode == GRAPH_STEPPED_CURVE)
    {
        const float unit = ParticleStepUnit(id);
        // Steps read from the height are capped at kGraphStepCount. A signed property counts them
        // from kGraphMiddleStep, so the middle step stores 0.
        const int steps = std::min(m_axes.YToSteps(y), kGraphStepCount);
        value = unit * static_cast<float>(IsSignedParticleStepProperty(id) ? steps - kGraphMiddleStep : steps);
    }
    else if (m_mode == GRAPH_ON_OFF_ROW)
    {
        const CDataTrack& track = *std::get<CDataTrack*>(m_app.m_graphKeys);
        // The new key takes the opposite of the last key before its frame, and is on (1) when
        // there is no earlier key. Example: with keys on at 5 and off at 20, a click at 10 finds
        // the key before on, so the new key is off and the key at 20 turns on, giving on, off, on.
        float before = 0.0f;
        for (const auto& key : track)
            if (key->m_frame < frame)
                before = key->m_value;
        value = before == 1.0f ? 0.0f : 1.0f;
    }
    PushInsertionUndo();
    if (m_mode == GRAPH_ON_OFF_ROW)
    {
        // Every later key switches, so that on and off keep alternating.
        for (const auto& key : *std::get<CDataTrack*>(m_app.m_graphKeys))
            if (key->m_frame > frame)
                key->m_value = key->m_value == 1.0f ? 0.0f : 1.0f;
    }
    InsertValueKey(frame, value);
    RefreshStage(Refresh::Insertion, false);
    MarkModified();
}

// Records the "before" state once and sets m_undoPushed. That stops DragKey from recording it
// again in the same press, and tells ButtonUp to record the "after" state.
void CGraphModel::PushInsertionUndo()
{
    // ButtonUp pushes the "after" record only in the graph pane.
    if (!InGraphPane())
        return;
    PushOwnerUndo(false);
    m_undoPushed = 1;
}

// After SetValueKey, selects the key found at the frame. If several keys share that frame the last
// one wins, and if none does the selection stays as it was.
void CGraphModel::InsertValueKey(int frame, float value)
{
    CDataTrack& track = *std::get<CDataTrack*>(m_app.m_graphKeys);
    SetValueKey(track, frame, value);
    for (std::size_t i = 0; i < track.size(); ++i)
        if (track[i]->m_frame == frame)
            m_selectedKey = static_cast<int>(i);
}

// Acts only while a press is active. The pointer is stored for AutoScrollTick, and during an axis
// drag a move only updates auto-scrolling.
void CGraphModel::MouseMove(int x, int y)
{
    if (!m_buttonDown)
        return;
    m_pointerX = x;
    m_pointerY = y;
    if (m_scrubbing)
        Scrub(x);
    else if (!m_axisDrag)
        DragKey(x, y);
    UpdateAutoScroll(x, y);
    m_host.RepaintGraph();
}

// Pins the pointer between the plot's left edge and the graph width. The max keeps the clamp's
// bounds in order when the graph is narrower than the plot's left margin.
void CGraphModel::Scrub(int x)
{
    const int leftEdge = kGraphPlotLeft;
    const int rightEdge = m_axes.m_width;
    SetCurrentFrame(m_axes.FrameUnder(std::clamp(x, leftEdge, std::max(leftEdge, rightEdge))));
}

// Picks the auto-scroll direction afresh on each call from where the pointer lies outside the
// plot. Frames scroll while scrubbing or while dragging a key outside over-life mode, and leftward
// only while the frame origin is above 0. Values scroll during an axis drag or a value-curve key
// drag: down while the origin is above the minimum, up while the top value is below the range.
void CGraphModel::UpdateAutoScroll(int x, int y)
{
    m_autoScroll = GraphAutoScroll::None;
    const bool framesScroll = m_scrubbing || (!m_axisDrag && m_mode != GRAPH_OVER_LIFE);
    if (framesScroll && x < kGraphPlotLeft && m_axes.m_frameOrigin > 0)
        m_autoScroll = GraphAutoScroll::FramesLeft;
    else if (framesScroll && x > m_axes.m_width)
        m_autoScroll = GraphAutoScroll::FramesRight;
    else if (m_axisDrag || (!m_scrubbing && m_mode == GRAPH_VALUE_CURVE))
    {
        if (y > m_axes.m_baseline && m_axes.m_valueOrigin > MinimumValue())
            m_autoScroll = GraphAutoScroll::ValuesDown;
        else if (y < 0 && m_topValue < m_valueRange)
            m_autoScroll = GraphAutoScroll::ValuesUp;
    }
}

int CGraphModel::AutoScrollInterval() const
{
    // Leftward frame scrolling and downward value scrolling get the shorter interval of 10; the
    // other two directions get 20.
    return (m_autoScroll == GraphAutoScroll::FramesLeft || m_autoScroll == GraphAutoScroll::ValuesDown) ? 10 : 20;
}

// Each tick scrolls one step and then repeats the scrub or key drag as if the pointer were on the
// edge it crossed, so the frame or key follows the newly shown area.
void CGraphModel::AutoScrollTick()
{
    if (!m_buttonDown || m_autoScroll == GraphAutoScroll::None)
        return;
    int x = m_pointerX;
    int y = m_pointerY;
    switch (m_autoScroll)
    {
    case GraphAutoScroll::FramesLeft:
        ScrollFrames(-1);
        x = kGraphPlotLeft;
        break;
    case GraphAutoScroll::FramesRight:
        ScrollFrames(1);
        x = m_axes.m_width;
        break;
    case GraphAutoScroll::ValuesDown:
        ScrollValues(-1);
        y = m_axes.m_baseline;
        break;
    case GraphAutoScroll::ValuesUp:
        ScrollValues(1);
        y = 0;
        break;
    case GraphAutoScroll::None:
        break;
    }
    // The pointer is taken to be on the edge it left by; the real cursor stays where it is.
    if (m_scrubbing)
        Scrub(x);
    else if (!m_axisDrag)
        DragKey(x, y);
    // Recomputing from the stored pointer position stops the scrolling once a limit, such as frame
    // origin 0, is reached.
    UpdateAutoScroll(m_pointerX, m_pointerY);
    m_host.RepaintGraph();
}

void CGraphModel::ScrollFrames(int steps)
{
    // One step moves the origin by m_frameStep frames, never below 0. The layout is redone before
    // the host is notified, so the host reads the new extents.
    m_axes.m_frameOrigin = std::max(m_axes.m_frameOrigin + steps * m_frameStep, 0);
    UpdateLayout(m_axes.m_width, m_height, m_textHeight);
    m_host.FrameScrollChanged();
}

void CGraphModel::ScrollValues(int steps)
{
    // Only the lower bound is applied here; callers check m_topValue against m_valueRange before
    // scrolling up.
    m_axes.m_valueOrigin = std::max(m_axes.m_valueOrigin + steps * m_valueStep, MinimumValue());
    UpdateLayout(m_axes.m_width, m_height, m_textHeight);
    m_host.ValueScrollChanged();
}

void CGraphModel::DragKey(int x, int y)
{
    const int count = GraphKeyCount(m_app.m_graphKeys);
    // A selection outside the keys, such as -1, leaves nothing to drag.
    if (m_selectedKey < 0 || m_selectedKey >= count)
        return;
    // The first move of a press that did not insert a key records the undo "before" state.
    if (InGraphPane() && !m_undoPushed)
    {
        PushOwnerUndo(false);
        m_undoPushed = 1;
    }
    const int id = m_app.m_graphPropertyId;
    const CGraphKeys& keys = m_app.m_graphKeys;
    const int s = m_selectedKey;
    // The key moves by the positions the pointer has moved since the press: where several
    // frames share a pixel, the pointer alone cannot tell the key's own frame.
    const int movedPosition = m_grabKeyPosition + m_axes.NearestFramePosition(x) - m_grabPointerPosition;
    // Example: a key grabbed at position 11, with the pointer moved from position 40 to 43, gives
    // 14 and so frame 13. The frame never goes below 0.
    int frame = std::max(movedPosition - 1, 0);
    // Each key keeps its own value and position unless the mode reads them from the pointer. Row
    // modes change only the frame, and over-life mode takes both the life position and the value
    // from the pointer.
    float value = GraphKeyValue(keys, s);
    float position = GraphKeyPosition(keys, s);
    if (m_mode == GRAPH_VALUE_CURVE)
    {
        value = m_axes.YToValue(y, GraphUnitFactor(id));
    }
    else if (m_mode == GRAPH_STEPPED_CURVE)
    {
        const int steps = m_axes.YToSteps(y);
        value = ParticleStepUnit(id) * static_cast<float>(IsSignedParticleStepProperty(id) ? steps - kGraphMiddleStep : steps);
    }
    else if (m_mode == GRAPH_OVER_LIFE)
    {
        position = m_axes.XToLife(x);
        value = m_axes.YToValue(y, GraphUnitFactor(id));
    }
    if (m_groupMove)
        DragGroup(frame, value, position);
    else
        LimitKey(s, frame, value, position);
    RefreshStage(Refresh::Drag, false);
    MarkModified();
}

void CGraphModel::DragGroup(int frame, float value, float position)
{
    const CGraphKeys& keys = m_app.m_graphKeys;
    const int count = GraphKeyCount(keys);
    const int s = m_selectedKey;
    // Every key moves by the dragged key's change, limited so that the group moves as one: it
    // stops at frame 0 or at the fixed first key, and over the life between the fixed ends.
    int frameChange = frame - GraphKeyFrame(keys, s);
    const float valueChange = value - GraphKeyValue(keys, s);
    float positionChange = position - GraphKeyPosition(keys, s);
    if (m_mode == GRAPH_OVER_LIFE)
    {
        if (count > 2)
        {
            // The second key stays at least one spacing after the first, and the second-to-last at
            // least one spacing before the last, because LimitKey never moves the end keys along
            // the life.
            const float lowest = GraphKeyPosition(keys, 0) + kGraphLifeSpacing - GraphKeyPosition(keys, 1);
            const float highest = GraphKeyPosition(keys, count - 1) - kGraphLifeSpacing - GraphKeyPosition(keys, count - 2);
            positionChange = std::min(std::max(positionChange, lowest), highest);
        }
    }
    else if (m_mode == GRAPH_ON_OFF_ROW)
    {
        if (count > 0)
            frameChange = std::max(frameChange, -GraphKeyFrame(keys, 0));
    }
    else if (count > 1)
    {
        // Elsewhere the first key's frame is fixed, so the change is limited to keep the second
        // key after it. Example: with the first key at 0 and the second at 5, the change can be no
        // less than -4.
        frameChange = std::max(frameChange, GraphKeyFrame(keys, 0) + 1 - GraphKeyFrame(keys, 1));
    }
    // Each key is limited against the neighbour that has already moved: the leading end first.
    const bool forward = frameChange > 0 || positionChange > 0.0f;
    for (int n = 0; n < count; ++n)
    {
        // Example: keys at 10 and 11 moving by +3, taking the front key first, go to 13 and 14. In
        // the other order, the key at 10 would stop at 10 against the unmoved key at 11.
        const int i = forward ? count - 1 - n : n;
        LimitKey(i, GraphKeyFrame(keys, i) + frameChange, GraphKeyValue(keys, i) + valueChange,
                 GraphKeyPosition(keys, i) + positionChange);
    }
}

// Clamps a key's new frame, value or position to its neighbours and to the mode's value range,
// then writes them. Anything the mode does not write stays unchanged.
void CGraphModel::LimitKey(int i, int frame, float value, float position)
{
    const CGraphKeys& keys = m_app.m_graphKeys;
    const int count = GraphKeyCount(keys);
    const int id = m_app.m_graphPropertyId;
    const bool hasNext = i + 1 < count;
    if (m_mode == GRAPH_OVER_LIFE)
    {
        // Only interior over-life keys move along the life: each stays one spacing from both
        // neighbours and within 0..1. The end keys keep their positions, but every key's value is
        // clamped to 0..2.
        if (i > 0 && hasNext)
        {
            position = std::max(position, GraphKeyPosition(keys, i - 1) + kGraphLifeSpacing);
            position = std::min(position, GraphKeyPosition(keys, i + 1) - kGraphLifeSpacing);
            SetGraphKeyPosition(keys, i, std::clamp(position, 0.0f, 1.0f));
        }
        SetGraphKeyValue(keys, i, std::clamp(value, 0.0f, 2.0f));
        return;
    }

    // The first key's frame is fixed, except in the on/off row, where it only has to stay at 0 or
    // later. Every other key stays strictly between its neighbours' frames.
    if (i > 0 || m_mode == GRAPH_ON_OFF_ROW)
    {
        frame = std::max(frame, i > 0 ? GraphKeyFrame(keys, i - 1) + 1 : 0);
        if (hasNext)
            frame = std::min(frame, GraphKeyFrame(keys, i + 1) - 1);
        SetGraphKeyFrame(keys, i, frame);
    }
    if (m_mode == GRAPH_VALUE_CURVE)
    {
        value = std::min(value, GraphMaximumStoredValue(id, m_valueRange));
        // MinimumValue is divided by the property's unit factor before it bounds the stored value.
        value = std::max(value, static_cast<float>(MinimumValue()) / GraphUnitFactor(id));
        SetGraphKeyValue(keys, i, value);
    }
    else if (m_mode == GRAPH_STEPPED_CURVE)
    {
        const float unit = ParticleStepUnit(id);
        const bool isSigned = IsSignedParticleStepProperty(id);
        // A signed property ranges from -kGraphMiddleStep to kGraphStepCount - kGraphMiddleStep
        // steps, and an unsigned one from 0 to kGraphStepCount.
        const float lowest = isSigned ? unit * -static_cast<float>(kGraphMiddleStep) : 0.0f;
        const float highest = unit * static_cast<float>(isSigned ? kGraphStepCount - kGraphMiddleStep : kGraphStepCount);
        SetGraphKeyValue(keys, i, std::clamp(value, lowest, highest));
    }
}

// The "after" record is pushed only if a "before" record was, so a press that changed nothing
// leaves no undo step.
void CGraphModel::ButtonUp()
{
    if (InGraphPane() && m_undoPushed)
        PushOwnerUndo(true);
    m_buttonDown = 0;
    m_scrubbing = 0;
    m_axisDrag = 0;
    m_undoPushed = 0;
    m_autoScroll = GraphAutoScroll::None;
    m_host.RestoreStageCursor();
}

void CGraphModel::DoubleClick(int x, int y)
{
    // Double-clicking works only in the graph pane, and does nothing in over-life mode.
    if (!InGraphPane() || !HasTarget() || m_mode == GRAPH_OVER_LIFE || !m_host.EditsAllowed())
        return;
    // Without the row rule, the pointer must be within the hit distance of the point in both
    // directions.
    const int hit = HitTest(x, y, false);
    if (hit < 0)
        return;
    SetCurrentFrame(GraphKeyFrame(m_app.m_graphKeys, hit));
    m_host.RepaintGraph();
}

// Wheel deltas add up until they reach a full notch of 120 in either direction. One step is then
// scrolled and the sum is reset, dropping any remainder: 60 then 60 gives one step, while 150
// gives one step and loses 30.
void CGraphModel::Wheel(int delta, bool middleButtonHeld)
{
    m_wheelDelta += delta;
    if (std::abs(m_wheelDelta) < 120)
        return;
    const int direction = m_wheelDelta > 0 ? 1 : -1;
    m_wheelDelta = 0;
    // The plain wheel scrolls values, but only in value-curve mode and not upward once the top
    // value has reached the range. With the middle button held, the wheel scrolls frames, except
    // over the life.
    if (!middleButtonHeld)
    {
        if (m_mode != GRAPH_VALUE_CURVE)
            return;
        if (direction > 0 && m_topValue >= m_valueRange)
            return;
        ScrollValues(direction);
    }
    else
    {
        if (m_mode == GRAPH_OVER_LIFE)
            return;
        ScrollFrames(direction);
    }
    m_host.RepaintGraph();
}
