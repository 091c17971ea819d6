// The choice of the stage's context menu at a right click.
#include "stage/editing/StageEditor.h"

#include "model/geometry/HitCodes.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageClipboard.h"
#include "stage/editing/StageContextMenu.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

// Maps a point in current-layer coordinates back to client pixels through the paint values. It
// needs a current layer.
CStagePoint CStageEditor::LayerPointToClient(float x, float y) const
{
    return LayerToClient(m_state.m_paint, x, y, *CurrentLayer());
}

// The fallback stays when there is no current layer or no lead object.
void CStageEditor::PlaceRightClickAtLead(CStagePoint fallback)
{
    m_rightClickPoint = fallback;
    if (CLayer* layer = CurrentLayer())
        WithObject(*layer, LeadKind(), LeadIndex(),
                   [&](auto& lead, int) { m_rightClickPoint = LayerPointToClient(lead.m_x, lead.m_y); });
}

void CStageEditor::ShowContextMenu()
{
    const CStageMenu menu = ChooseContextMenu();
    if (menu.id != STAGE_MENU_NONE)
        m_window->ShowContextMenu(menu, m_rightClickPoint);
}

// Emitters from FirstStageEmitter() are tried first, then deflectors, then blockers. Only the
// first hit's kind gets an index and the other two are set to -1. When nothing is hit, the
// selection and the redraw are left alone.
void CStageEditor::SelectObjectUnder(CStagePoint layerPoint)
{
    CLayer& layer = *CurrentLayer();
    auto firstHit = [&](auto& objects, std::size_t first) {
        for (std::size_t i = first; i < objects.size(); ++i)
            if (objects[i]->HitTest(layerPoint.x, layerPoint.y) != HIT_NONE)
                return static_cast<int>(i);
        return -1;
    };
    int emitter = firstHit(layer.m_emitters, layer.FirstStageEmitter());
    int deflector = emitter == -1 ? firstHit(layer.m_deflectors, 0) : -1;
    int blocker = emitter == -1 && deflector == -1 ? firstHit(layer.m_blockers, 0) : -1;
    if (emitter == -1 && deflector == -1 && blocker == -1)
        return;
    layer.SelectEmitter(emitter, 1);
    layer.SelectDeflector(deflector, 1);
    layer.SelectBlocker(blocker, 1);
    SetSelection(emitter, deflector, blocker);
    m_host->SelectObjectItem(Content().m_currentLayer, -1);
    FullRedraw();
}

// Without a current layer the default-constructed menu is returned.
CStageMenu CStageEditor::ChooseContextMenu()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return {};
    CStageMenuInputs in;
    in.frame = m_app.m_currentFrame;
    in.playing = m_app.m_playing != 0;
    in.recordingArmed = m_state.m_paint.recording;
    in.layerOffsetMode = m_state.m_paint.layerOffsetMode;
    if (m_clipboard)
        in.clipboardHoldsAny =
            m_clipboard->HoldsEmitters() || m_clipboard->HoldsDeflectors() || m_clipboard->HoldsBlockers();
    // In layer offset mode the menu depends only on the offset marker and the layer's offset key
    // at this frame. The point is tested unshifted by the layer offset, and the function returns
    // before any selection change.
    if (in.layerOffsetMode)
    {
        const CStagePoint stage = ToCurrentLayerUnrotated(m_rightClickPoint);
        in.onOffsetMarker = layer->HitTestOffsetMarker(stage.x, stage.y) != 0;
        if (const CKey* key = layer->FindOffsetKey(in.frame))
        {
            in.offsetKey = true;
            in.offsetKeyBreak = key->m_curved != 0;
        }
        return ChooseStageMenu(in);
    }

    const CStagePoint layerPoint = ToCurrentLayer(m_rightClickPoint);
    // Objects are picked under the click only while the layer shows them. A hidden layer keeps its
    // lead.
    if (layer->m_showObjects)
        SelectObjectUnder(layerPoint);
    in.leadKind = LeadKind();
    // The hit code, the key flags at the current frame and the point count all come from the lead,
    // which may just have been replaced by SelectObjectUnder.
    WithObject(*layer, in.leadKind, LeadIndex(), [&](auto& lead, int) {
        in.hit = lead.HitTest(layerPoint.x, layerPoint.y);
        if (const CKey* key = lead.FindPositionKey(in.frame))
        {
            in.key = true;
            in.keyLinear = key->m_linear != 0;
            in.keyCurved = key->m_curved != 0;
        }
        in.pointCount = static_cast<int>(Points(lead).size());
    });
    if (const CEmitter* emitter = LeadEmitter())
    {
        in.emitterShape = emitter->m_shape;
        in.recordPosition = emitter->m_recordPosition != 0;
    }
    // With no lead the kind switch leaves clipboardHoldsLeadKind unset, while clipboardHoldsAny
    // still reflects the clipboard.
    if (m_clipboard)
    {
        switch (in.leadKind)
        {
        case Kind::Emitter:
            in.clipboardHoldsLeadKind = m_clipboard->HoldsEmitters();
            break;
        case Kind::Deflector:
            in.clipboardHoldsLeadKind = m_clipboard->HoldsDeflectors();
            break;
        case Kind::Blocker:
            in.clipboardHoldsLeadKind = m_clipboard->HoldsBlockers();
            break;
        case Kind::None:
            break;
        }
    }
    return ChooseStageMenu(in);
}
