// The tip for the handle under the pointer whose click or drag does more with Alt held. Many
// window managers take Alt+click and Alt+drag for themselves, so Shift does the same and the tip
// names both.
#include "stage/editing/StageEditor.h"

#include "model/geometry/HitCodes.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "stage/view/StageViewState.h"

namespace
{

std::string GestureTip(int hit)
{
    switch (hit)
    {
    case HIT_EMITTER_KEY_IN_ALT:
    case HIT_EMITTER_KEY_OUT_ALT:
    case HIT_DEFLECTOR_KEY_IN_ALT:
    case HIT_DEFLECTOR_KEY_OUT_ALT:
    case HIT_BLOCKER_KEY_IN_ALT:
    case HIT_BLOCKER_KEY_OUT_ALT:
        return "Alt+drag or Shift+drag: break the handles";
    case HIT_EMITTER_ALT:
        return "Alt+click or Shift+click: Curved";
    case HIT_EMITTER_RADIUS_X_ALT:
    case HIT_EMITTER_RADIUS_Y_ALT:
        return "Alt+click or Shift+click: circle on or off";
    default:
        return {};
    }
}

// The hit code a click with Alt would take in the layer: the last object hit of the first kind
// that has one, as the click selects. The tests' note of the point hit is left as it was.
int AltHitInLayer(CLayer& layer, CStagePoint layerPoint)
{
    int hit = HIT_NONE;
    auto testAll = [&](auto& objects, std::size_t first) {
        for (std::size_t i = first; i < objects.size(); ++i)
        {
            auto& object = *objects[i];
            const int selectedPoint = object.m_selectedPoint;
            const int code = object.HitTest(layerPoint.x, layerPoint.y, true);
            object.m_selectedPoint = selectedPoint;
            if (code != HIT_NONE)
                hit = code;
        }
    };
    testAll(layer.m_emitters, layer.FirstStageEmitter());
    if (hit == HIT_NONE)
        testAll(layer.m_deflectors, 0);
    if (hit == HIT_NONE)
        testAll(layer.m_blockers, 0);
    return hit;
}

} // namespace

std::string CStageEditor::GestureTipAt(CStagePoint client)
{
    // Only where the next click would select.
    if (!CurrentLayer() || !m_state.m_selectMode || m_app.m_playing || m_state.m_mouseDown || m_state.m_zoomDrag ||
        m_state.m_scrollDrag || m_state.m_paint.recording || m_state.m_paint.layerOffsetMode ||
        m_state.m_paint.layerAngleMode || m_state.m_editModes.Any())
        return {};
    for (const auto& layer : Content().m_layers)
    {
        if (!layer->m_showObjects)
            continue;
        const int hit = AltHitInLayer(*layer, ClientToLayer(m_state.m_paint, client, *layer));
        if (hit != HIT_NONE)
            return GestureTip(hit);
    }
    return {};
}
