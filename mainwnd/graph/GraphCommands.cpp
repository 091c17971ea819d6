// The graph's commands: the context menu's Delete, Reset, Zoom, references, Mirror and Flip,
// and the keys N and F.

#include <algorithm>
#include <type_traits>
#include <utility>

#include "mainwnd/graph/GraphKeyAccess.h"
#include "mainwnd/graph/GraphModel.h"
#include "mainwnd/playback/FrameNumberText.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{

// The one key a value or Active track starts from after Reset.
float DefaultTrackValue(int id)
{
    switch (id)
    {
    case 10: case 11: case 14: case 21: case 31: case 52:
        return 0.0f;
    case 12:
        return 360.0f;
    case 15: case 16:
        return 50.0f;
    default:
        return 1.0f;
    }
}

// Start values for stepped curves, used by Reset in place of DefaultTrackValue: ids 104 and 108 to
// 115 start at 0, 107 at 0.5 and every other id at 3.
float DefaultStepValue(int id)
{
    if (id == 104 || (id >= 108 && id <= 115))
        return 0.0f;
    if (id == 107)
        return 0.5f;
    return 3.0f;
}

// The confirmation of an embedded graph; the graph pane asks nothing.
bool Confirmed(bool embedded, int skipConfirm, const char* question)
{
    // Goes ahead at once outside an embedded graph or when the skip setting is non-zero; otherwise
    // any answer but Yes cancels.
    if (!embedded || skipConfirm)
        return true;
    return CurrentUi().AskYesNo(question) == Answer::Yes;
}

} // namespace

// Returns false while playing, with no target, or when edits are barred, and the caller then shows
// no menu. A right-click on a key selects it first, so Delete acts on the clicked point; a click
// beside every key keeps the earlier selection.
bool CGraphModel::PrepareContextMenu()
{
    if (m_app.m_playing || !HasTarget() || !m_host.EditsAllowed())
        return false;
    const int hit = HitTest(m_rightClick.x, m_rightClick.y, false);
    if (hit >= 0)
    {
        m_selectedKey = hit;
        m_host.RepaintGraph();
    }
    return true;
}

// Key 0 is never deletable, and over life the last key is kept too, so the curve keeps both ends:
// with 4 keys only 1 and 2 can go over life, 1 to 3 otherwise.
bool CGraphModel::CanDelete() const
{
    const int count = GraphKeyCount(m_app.m_graphKeys);
    if (m_selectedKey < 1 || m_selectedKey >= count)
        return false;
    return !(m_mode == GRAPH_OVER_LIFE && m_selectedKey == count - 1);
}

// Steps halve or double between 5 and 100, so In is off at 5 and Out at 100. Frame zoom is off
// over life, whose x axis is life and not frames.
bool CGraphModel::CanZoom(GraphZoom zoom) const
{
    switch (zoom)
    {
    case GraphZoom::ValueIn:
        return m_mode == GRAPH_VALUE_CURVE && m_valueStep != 5;
    case GraphZoom::ValueOut:
        return m_mode == GRAPH_VALUE_CURVE && m_valueStep != 100;
    case GraphZoom::FrameIn:
        return m_frameStep != 5 && m_mode != GRAPH_OVER_LIFE;
    case GraphZoom::FrameOut:
        return m_frameStep != 100 && m_mode != GRAPH_OVER_LIFE;
    }
    return false;
}

// The slot is read from the life copies or the frame copies by the current property, so a slot can
// be empty for one property and filled for another. An empty slot also has its shown flag cleared
// here, which the context menu relies on before reading the check mark.
bool CGraphModel::CanShowReference(int which)
{
    const bool overLife = IsOverLifeProperty(m_app.m_graphPropertyId);
    const bool empty = overLife ? m_app.m_graphRefLifeKeys[static_cast<std::size_t>(which)].empty()
                                : IsEmptyCopy(m_app.m_graphRefFrameKeys[static_cast<std::size_t>(which)]);
    if (empty)
        (which == 0 ? m_showRefA : m_showRefB) = 0;
    return !empty;
}

void CGraphModel::DeletePoint()
{
    if (!HasTarget() || !CanDelete())
        return;
    if (!Confirmed(m_embedded, m_app.m_skipDeleteConfirm, "Delete this point?"))
        return;
    // In the graph pane, PushOwnerUndo(false) before the edit and PushOwnerUndo(true) after it
    // bracket the change.
    if (InGraphPane())
        PushOwnerUndo(false);
    const CGraphKeys& keys = m_app.m_graphKeys;
    // Before the erase, each later key's 1 becomes 0 and any other value 1: values 1, 0, 1, 0 with
    // key 2 deleted end as 1, 0, 1.
    if (m_mode == GRAPH_ON_OFF_ROW)
    {
        for (int i = m_selectedKey + 1; i < GraphKeyCount(keys); ++i)
            SetGraphKeyValue(keys, i, GraphKeyValue(keys, i) == 1.0f ? 0.0f : 1.0f);
    }
    EraseGraphKey(keys, m_selectedKey);
    if (InGraphPane())
    {
        // The handles are rebuilt from the key now before the deleted one's place; CanDelete keeps
        // m_selectedKey at least 1.
        if (m_mode == GRAPH_POSITION_ROW)
            UpdatePositionHandles(std::max(m_selectedKey - 1, 0));
        RefreshStage(Refresh::AnyOwner, false);
        PushOwnerUndo(true);
    }
    m_host.RepaintGraph();
    MarkModified();
}

void CGraphModel::Reset()
{
    if (!HasTarget() || m_mode == GRAPH_NO_KEYS)
        return;
    if (!Confirmed(m_embedded, m_app.m_skipDeleteConfirm, "Delete all points?"))
        return;
    if (InGraphPane())
        PushOwnerUndo(false);
    const int id = m_app.m_graphPropertyId;
    // Each track restarts from defaults: data tracks get one key at the id's default (the step
    // default in stepped mode), key and point tracks one default key, and an over-life curve two
    // keys at positions 0 and 1 so both ends of the life stay covered.
    std::visit(
        [&](auto track) {
            using Track = std::remove_pointer_t<decltype(track)>;
            if constexpr (std::is_same_v<Track, CDataTrack>)
            {
                track->clear();
                const float value = m_mode == GRAPH_STEPPED_CURVE ? DefaultStepValue(id) : DefaultTrackValue(id);
                track->push_back(std::make_unique<CDataKey>(value));
            }
            else if constexpr (std::is_same_v<Track, CKeyTrack>)
            {
                track->clear();
                auto key = std::make_unique<CKey>();
                if (EditsLayerOffset())
                    key->m_curved = 1;
                track->push_back(std::move(key));
            }
            else if constexpr (std::is_same_v<Track, CPointTrack>)
            {
                track->clear();
                track->push_back(std::make_unique<CPointKey>());
            }
            else if constexpr (std::is_same_v<Track, COverLifeCurve>)
            {
                track->clear();
                // Flip maps v to 2 - v, so the default 1 is unchanged by it while 2 becomes 0.
                const float value = (id == 119 || id == 120) ? 2.0f : 1.0f;
                for (float position : {0.0f, 1.0f})
                {
                    auto key = std::make_unique<CDataOverLifeKey>(value);
                    key->m_position = position;
                    track->push_back(std::move(key));
                }
            }
        },
        m_app.m_graphKeys);
    // Every reset track has key 0, while the old index could lie past the new end.
    m_selectedKey = 0;
    if (InGraphPane())
    {
        if (m_mode == GRAPH_POSITION_ROW)
            UpdatePositionHandles(0);
        RefreshStage(Refresh::AnyOwner, true);
        PushOwnerUndo(true);
    }
    m_host.RepaintGraph();
    MarkModified();
}

// Zooming in halves the step and doubles pixels per unit; out does the reverse. The step runs 100,
// 50, 20, 10, 5: halving 50 gives 25, set to 20, and doubling 20 gives 40, set to 50. The scale
// still changes by exactly 2, even where the step changes by 2.5.
void CGraphModel::Zoom(GraphZoom zoom)
{
    if (!CanZoom(zoom))
        return;
    const bool values = zoom == GraphZoom::ValueIn || zoom == GraphZoom::ValueOut;
    // Bound by reference, so the shared code below edits whichever axis the zoom names.
    int& step = values ? m_valueStep : m_frameStep;
    float& scale = values ? m_axes.m_valueScale : m_axes.m_frameScale;
    if (zoom == GraphZoom::ValueIn || zoom == GraphZoom::FrameIn)
    {
        step /= 2;
        if (step == 25)
            step = 20;
        scale *= 2.0f;
    }
    else
    {
        step *= 2;
        if (step == 4)
            step = 5;
        else if (step == 40)
            step = 50;
        scale /= 2.0f;
    }
    // The layout is rebuilt before the host is told of the new scroll state.
    UpdateLayout(m_axes.m_width, m_height, m_textHeight);
    if (values)
        m_host.ValueScrollChanged();
    else
        m_host.FrameScrollChanged();
    m_host.RepaintGraph();
}

void CGraphModel::CreateReference(int which)
{
    if (m_mode == GRAPH_NO_KEYS)
        return;
    const int id = m_app.m_graphPropertyId;
    const bool overLife = IsOverLifeProperty(id);
    // Ids and modes share one four-slot array: frame references take slots 0 and 1, life
    // references 2 and 3, so over-life reference B goes to slot 3.
    const int slot = (overLife ? 2 : 0) + which;
    if (overLife)
    {
        m_app.m_graphRefLifeKeys[static_cast<std::size_t>(which)] = CopyTrack(*std::get<COverLifeCurve*>(m_app.m_graphKeys));
    }
    else
    {
        CGraphFrameKeysCopy& copy = m_app.m_graphRefFrameKeys[static_cast<std::size_t>(which)];
        std::visit(
            [&](auto track) {
                using Track = std::remove_pointer_t<decltype(track)>;
                // Only frame-based tracks are copied here; over-life curves are handled above, and
                // any other alternative leaves the copy as it was.
                if constexpr (std::is_same_v<Track, CDataTrack> || std::is_same_v<Track, CKeyTrack> ||
                              std::is_same_v<Track, CPointTrack>)
                    copy = CopyTrack(*track);
            },
            m_app.m_graphKeys);
    }
    m_app.m_graphRefIds[static_cast<std::size_t>(slot)] = id;
    m_refModes[static_cast<std::size_t>(slot)] = GraphModeOfProperty(id);
    (which == 0 ? m_showRefA : m_showRefB) = 1;
    m_host.RepaintGraph();
}

void CGraphModel::ToggleReference(int which)
{
    // An empty slot cannot be toggled, and its flag has then been cleared.
    if (!CanShowReference(which))
        return;
    int& shown = which == 0 ? m_showRefA : m_showRefB;
    shown = !shown;
    m_host.RepaintGraph();
}

// Reverses the curve across the life: values swap end for end and each inner position p becomes 1
// - p, which keeps sorted keys sorted.
void CGraphModel::Mirror()
{
    if (!HasTarget() || m_mode != GRAPH_OVER_LIFE)
        return;
    if (InGraphPane())
        PushSelectedEmitterUndo(false);
    COverLifeCurve& curve = *std::get<COverLifeCurve*>(m_app.m_graphKeys);
    const int count = static_cast<int>(curve.size());
    // Pairs up to, not including, the middle: a middle pair swapped twice would stay put.
    for (int i = 0; i < count / 2; ++i)
    {
        CDataOverLifeKey& low = *curve[static_cast<std::size_t>(i)];
        CDataOverLifeKey& high = *curve[static_cast<std::size_t>(count - 1 - i)];
        std::swap(low.m_value, high.m_value);
        // The outer pair keeps positions 0 and 1 exactly; positions 0, 0.2, 0.7, 1 become 0, 0.3,
        // 0.8, 1 with values reversed.
        if (i >= 1)
        {
            const float lowPosition = low.m_position;
            low.m_position = 1.0f - high.m_position;
            high.m_position = 1.0f - lowPosition;
        }
    }
    // With an odd count the middle key has no partner, so only its position is mirrored; a lone
    // key (count 1) is left in place.
    if (count % 2 == 1 && count / 2 >= 1)
    {
        CDataOverLifeKey& middle = *curve[static_cast<std::size_t>(count / 2)];
        middle.m_position = 1.0f - middle.m_position;
    }
    if (InGraphPane())
        PushSelectedEmitterUndo(true);
    m_host.RepaintGraph();
    MarkModified();
}

void CGraphModel::Flip()
{
    if (!HasTarget() || m_mode != GRAPH_OVER_LIFE)
        return;
    if (InGraphPane())
        PushSelectedEmitterUndo(false);
    // Reflects every value about 1: 0.5 becomes 1.5, 1 stays 1.
    for (const auto& key : *std::get<COverLifeCurve*>(m_app.m_graphKeys))
        key->m_value = 2.0f - key->m_value;
    if (InGraphPane())
        PushSelectedEmitterUndo(true);
    m_host.RepaintGraph();
    MarkModified();
}

namespace
{

bool EmbeddedKeyEntryAllowed(int id)
{
    return (id >= 0 && id <= 16) || (id >= 100 && id <= 116);
}

} // namespace

void CGraphModel::EnterValue(CGraphNumberPrompt& prompt)
{
    const int id = m_app.m_graphPropertyId;
    if (!HasTarget() || m_mode != GRAPH_VALUE_CURVE || !m_host.EditsAllowed())
        return;
    // An embedded graph takes typed keys only for ids 0 to 16 and 100 to 116, and only while the
    // host allows key entry.
    if (m_embedded && (!EmbeddedKeyEntryAllowed(id) || !m_host.KeyEntryEnabled()))
        return;
    const std::optional<int> number = prompt.AskNumber(GraphNumberKind::Value);
    // A cancelled prompt gives no number and changes nothing.
    if (!number)
        return;
    // Clamped to MinimumValue()..m_valueRange, then divided by the curve's unit factor to give the
    // stored value.
    const int value = std::max(std::min(*number, m_valueRange), MinimumValue());
    if (InGraphPane())
    {
        PushOwnerUndo(false);
        m_undoPushed = 1;
    }
    InsertValueKey(m_app.m_currentFrame, static_cast<float>(value) / GraphUnitFactor(id));
    if (InGraphPane())
    {
        RefreshStage(Refresh::Insertion, false);
        PushOwnerUndo(true);
    }
    // The pair is complete: the next drag records its own.
    m_undoPushed = 0;
    MarkModified();

    // Scrolls the value axis when the new value lies at or below the bottom or at or above the
    // top: with step 10, origin 0, top 100 and value 130, origin becomes 10 + 130 + 0 - 100 = 40
    // and top 140, leaving the value 10 below the top.
    const int oldOrigin = m_axes.m_valueOrigin;
    int origin = oldOrigin;
    if (value <= oldOrigin)
        origin = value - m_valueStep;
    else if (value >= m_topValue)
        origin = m_valueStep + value + oldOrigin - m_topValue;
    origin = std::max(origin, MinimumValue());
    if (origin != oldOrigin)
    {
        // Integer division snaps a positive origin down to a multiple of the step.
        origin = origin / m_valueStep * m_valueStep;
        m_axes.m_valueOrigin = origin;
        m_topValue += origin - oldOrigin;
        m_host.ValueScrollChanged();
    }
    m_host.RepaintGraph();
}

void CGraphModel::EnterFrame(CGraphNumberPrompt& prompt)
{
    const int id = m_app.m_graphPropertyId;
    if (!HasTarget() || m_mode == GRAPH_OVER_LIFE || !m_host.EditsAllowed())
        return;
    if (m_embedded && (!EmbeddedKeyEntryAllowed(id) || !m_host.KeyEntryEnabled()))
        return;
    const std::optional<int> asked = prompt.AskNumber(GraphNumberKind::Frame);
    if (!asked)
        return;
    // The prompt's number is 1-based; frame below is the 0-based frame.
    const int number = std::clamp(*asked, 1, kMaxFrameNumber + 1);
    // An embedded graph sets the current frame itself; the pane passes the number to the host.
    if (m_embedded)
        m_app.m_currentFrame = number - 1;
    else
        m_host.EnterFrameNumber(number);

    const int frame = number - 1;
    const int oldOrigin = m_axes.m_frameOrigin;
    int origin = oldOrigin;
    // Same scroll rule on the frame axis, never below 0: step 10, page 50, origin 0 and frame 73
    // give 10 + 73 - 50 = 33, snapped to 30, so frame 73 sits 43 frames into the page.
    if (frame <= oldOrigin)
        origin = std::max(frame - m_frameStep, 0);
    else if (frame >= oldOrigin + m_framePage)
        origin = std::max(m_frameStep + frame - m_framePage, 0);
    if (origin != oldOrigin)
    {
        m_axes.m_frameOrigin = origin / m_frameStep * m_frameStep;
        UpdateLayout(m_axes.m_width, m_height, m_textHeight);
        m_host.FrameScrollChanged();
    }
    m_host.RepaintGraph();
}
