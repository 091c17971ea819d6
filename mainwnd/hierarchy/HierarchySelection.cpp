/*
 * Translates a chosen tree item's code path into a CTreeSelection without touching the tree.
 * ResolveTreeSelection checks the layer and dispatches by path length to the object, property or
 * sub-property resolver. Each resolver first picks the object named by the second code through
 * SelectObject, then points graphKeys at keys inside that object. Nothing in the model is changed
 * here; the result only holds indexes, flags and pointers into the layer's objects.
 */
#include "mainwnd/hierarchy/HierarchySelection.h"

#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"

namespace
{

// The deflector or blocker that a depth-2 code names; null for an emitter or no object.
CKeyedPolyline* PolylineOf(const CLayer& layer, int code)
{
    // A depth-2 code is a bare emitter index, or a deflector or blocker index plus its base.
    // Subtracting the base gives the array index.
    if (IsDeflectorCode(code))
        return ElementAt(layer.m_deflectors, code - HIER_DEFLECTOR_BASE);
    if (IsBlockerCode(code))
        return ElementAt(layer.m_blockers, code - HIER_BLOCKER_BASE);
    return nullptr;
}

// Makes the object that a depth-2 code names the selection; false when there is no such object.
bool SelectObject(const CLayer& layer, int code, CTreeSelection& selection)
{
    // Exactly one of the three selection fields is set, and the emitter check comes first.
    if (IsEmitterCode(code) && ElementAt(layer.m_emitters, code))
        selection.emitter = code;
    else if (IsDeflectorCode(code) && PolylineOf(layer, code))
        selection.deflector = code - HIER_DEFLECTOR_BASE;
    else if (IsBlockerCode(code) && PolylineOf(layer, code))
        selection.blocker = code - HIER_BLOCKER_BASE;
    else
        return false;
    return true;
}

void ResolveObjectItem(CLayer& layer, int code, CTreeSelection& selection)
{
    if (code == HIER_LAYER_ANGLE)
    {
        selection.graphPropertyId = PROP_LAYER_ANGLE;
        selection.graphKeys = &layer.m_angleKeys;
        // The angle is edited as a whole on the stage only when some stage object would move with
        // the layer. The vertical scroll bar stays on for the angle but is hidden for the offset
        // below.
        selection.layerAngleMode = LayerHasStageObjects(layer);
        selection.forceRedraw = true;
        return;
    }
    if (code == HIER_LAYER_OFFSET)
    {
        selection.graphPropertyId = PROP_LAYER_OFFSET;
        selection.graphKeys = &layer.m_offsetKeys;
        selection.showVerticalBar = false;
        selection.layerOffsetMode = LayerHasStageObjects(layer);
        selection.forceRedraw = true;
        return;
    }
    if (!SelectObject(layer, code, selection))
        return;
    selection.graphPropertyId = PROP_POSITION;
    if (selection.emitter != -1)
        selection.graphKeys = &layer.m_emitters[selection.emitter]->m_positionKeys;
    else
        selection.graphKeys = &PolylineOf(layer, code)->m_positionKeys;
    selection.showVerticalBar = false;
    selection.forceRedraw = true;
}

void ResolvePropertyItem(CLayer& layer, int objectCode, int code, CTreeSelection& selection)
{
    if (!SelectObject(layer, objectCode, selection))
        return;
    if (selection.emitter != -1)
    {
        // Emitter property ids from PROP_LIFE to PROP_RADIUS_Y index m_tracks directly. Any other
        // code under an emitter, such as its points folder, selects the emitter with no graph
        // target and no vertical bar.
        if (code >= PROP_LIFE && code <= PROP_RADIUS_Y)
        {
            selection.overLife = OverLifeViewChange::End;
            selection.graphPropertyId = code;
            selection.graphKeys = &layer.m_emitters[selection.emitter]->m_tracks[code];
            selection.showVerticalBar = code != PROP_ACTIVE;
        }
        else
            selection.showVerticalBar = false;
        return;
    }
    CKeyedPolyline& object = *PolylineOf(layer, objectCode);
    selection.overLife = OverLifeViewChange::End;
    if (code == HIER_POINTS_FOLDER)
    {
        // The points folder becomes the graph property, while graphKeys stays empty.
        selection.graphPropertyId = HIER_POINTS_FOLDER;
        return;
    }
    CDataTrack* track = object.TrackFor(code);
    if (!track)
        return;
    selection.graphPropertyId = code;
    selection.graphKeys = track;
    selection.showVerticalBar = code != PROP_DEFLECTOR_ACTIVE && code != PROP_BLOCKER_ACTIVE;
}

void ResolveSubPropertyItem(CLayer& layer, int objectCode, int parentCode, int code, CTreeSelection& selection)
{
    if (!SelectObject(layer, objectCode, selection))
        return;
    selection.showVerticalBar = false;
    CEmitter* emitter = selection.emitter != -1 ? layer.m_emitters[selection.emitter].get() : nullptr;
    if (parentCode == HIER_POINTS_FOLDER)
    {
        const int point = code - HIER_POINT_BASE;
        // The same points path serves line emitters and polylines. When ElementAt yields no point,
        // the object stays selected with no graph target.
        CEPoint* keyedPoint = emitter ? ElementAt(emitter->m_linePoints, point)
                                      : ElementAt(PolylineOf(layer, objectCode)->m_points, point);
        if (!keyedPoint)
            return;
        selection.graphPropertyId = PROP_POINT_POSITION;
        selection.graphKeys = &keyedPoint->m_keys;
        selection.currentPoint = point;
        selection.overLife = OverLifeViewChange::End;
        selection.forceRedraw = true;
        return;
    }
    if (!emitter || !emitter->m_emitterType)
        return;
    CEmParticleType* particleType =
        ElementAt(emitter->m_emitterType->m_particleTypes, parentCode - HIER_PARTICLE_TYPE_BASE);
    if (!particleType)
        return;
    // Value tracks are tried before over-life curves. An over-life curve also hides the horizontal
    // bar and asks for the value scroll to reset. Both begin the over-life view, whereas the point
    // and property cases end it.
    if (CDataTrack* track = particleType->ValueTrack(code))
        selection.graphKeys = track;
    else if (COverLifeCurve* curve = particleType->OverLifeCurve(code))
    {
        selection.graphKeys = curve;
        selection.resetValueScroll = true;
        selection.showHorizontalBar = false;
    }
    else
        return;
    selection.graphPropertyId = code;
    selection.overLife = OverLifeViewChange::Begin;
}

} // namespace

bool LayerHasStageObjects(const CLayer& layer)
{
    // With two emitters and a FirstStageEmitter of 2, no emitter is on the stage, so only a
    // deflector or blocker makes this true.
    return layer.m_emitters.size() > layer.FirstStageEmitter() || !layer.m_deflectors.empty() ||
           !layer.m_blockers.empty();
}

CTreeSelection ResolveTreeSelection(const std::vector<std::unique_ptr<CLayer>>& layers, const std::vector<int>& codes)
{
    CTreeSelection selection;
    // More than four codes, or a first code naming no layer, returns the default selection with
    // layer -1.
    if (codes.empty() || codes.size() > HIER_DEPTH_SUBPROPERTY)
        return selection;
    CLayer* layer = ElementAt(layers, codes[0]);
    if (!layer)
        return selection;
    selection.layer = codes[0];
    switch (codes.size())
    {
    case HIER_DEPTH_LAYER:
        selection.showVerticalBar = false;
        selection.selectLayerObject = true;
        break;
    case HIER_DEPTH_OBJECT:
        ResolveObjectItem(*layer, codes[1], selection);
        break;
    case HIER_DEPTH_PROPERTY:
        ResolvePropertyItem(*layer, codes[1], codes[2], selection);
        break;
    default:
        ResolveSubPropertyItem(*layer, codes[1], codes[2], codes[3], selection);
        break;
    }
    return selection;
}
