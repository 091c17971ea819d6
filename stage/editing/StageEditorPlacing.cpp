// Placing new emitters, deflectors and blockers when the button comes up in place mode.
#include <algorithm>
#include <memory>
#include <string>

#include "model/keys/PropertyIds.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/ActiveStart.h"
#include "stage/editing/StageEditor.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

// Two points at the origin, keyed at frame 0 and at `frame`: the second follows the mouse.
void AddStartPoints(std::vector<std::unique_ptr<CEPoint>>& points, int frame)
{
    // Both points start at the origin, keyed at frame 0 and at `frame`. Point 1 is the one the
    // caller selects to follow the mouse.
    for (int i = 0; i < 2; ++i)
    {
        auto point = std::make_unique<CEPoint>(0.0f, 0.0f);
        point->SetKey(0, 0.0f, 0.0f);
        point->SetKey(frame, 0.0f, 0.0f);
        points.push_back(std::move(point));
    }
}

// The radii an evaluation at `frame` gives the emitter: a circle's Y radius is its X radius.
void RadiiFromTracks(const CEmitter& emitter, int frame, float& radiusX, float& radiusY)
{
    // Each radius is at least 1, so a track value of 0.4 gives 1.0.
    radiusX = std::max(EvaluateValueTrack(emitter.m_tracks[PROP_RADIUS_X], frame), 1.0f);
    radiusY = emitter.m_circle ? radiusX : std::max(EvaluateValueTrack(emitter.m_tracks[PROP_RADIUS_Y], frame), 1.0f);
}

} // namespace

void CStageEditor::PlaceObject()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // Blocker mode is checked before deflector mode; in neither mode an emitter is placed.
    if (m_app.m_addBlockerMode)
        PlaceBlocker(*layer);
    else if (m_app.m_addDeflectorMode)
        PlaceDeflector(*layer);
    else
        PlaceEmitter(*layer);
}

void CStageEditor::PlaceEmitter(CLayer& layer)
{
    const int folderIndex = m_app.m_selectedLibraryFolder;
    const int typeIndex = m_app.m_selectedLibraryEmitter;
    // Without a library emitter to copy there is nothing to place.
    if (folderIndex < 0 || static_cast<std::size_t>(folderIndex) >= m_app.m_emitterFolders.size())
        return;
    CEmitterGroup& folder = *m_app.m_emitterFolders[static_cast<std::size_t>(folderIndex)];
    // The type index must name an entry in both the folder's types and its emitters.
    if (typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= folder.m_emitterTypes.size() ||
        static_cast<std::size_t>(typeIndex) >= folder.m_emitters.size())
        return;
    CEmitterType& libraryType = *folder.m_emitterTypes[static_cast<std::size_t>(typeIndex)];
    const CEmitter& libraryEmitter = *folder.m_emitters[static_cast<std::size_t>(typeIndex)];
    const int frame = m_app.m_currentFrame;
    const float x = static_cast<float>(m_downPoint.x);
    const float y = static_cast<float>(m_downPoint.y);

    auto emitter = std::make_unique<CEmitter>(x, y);
    // These are the library type's particle types, so the project copy made below has them enabled
    // too.
    for (auto& particleType : libraryType.m_particleTypes)
        particleType->m_enabled = 1;
    emitter->CopySettings(libraryEmitter);
    emitter->CopyTracks(libraryEmitter, TRACKMASK_ALL);
    emitter->m_x = x;
    emitter->m_y = y;
    emitter->m_layer = &layer;
    emitter->m_layerRelative = 1;
    // The project gets its own copy of the type. Its id is its index in the project's type list.
    auto projectType = std::make_unique<CEmitterType>(libraryType, 0);
    const int projectIndex = static_cast<int>(m_app.m_projectEmitterTypes.size());
    projectType->m_id = projectIndex;
    m_app.m_projectEmitterTypes.push_back(std::move(projectType));
    CEmitterType& type = *m_app.m_projectEmitterTypes.back();
    m_app.AddEmitterTypeShapesToProject(type);
    emitter->m_emitterType = &type;
    emitter->m_typeIndex = projectIndex;
    emitter->m_birthsOff = 0;
    // The index is taken before the push, so the name's number is the new emitter's index,
    // counting the mouse emitter.
    const int index = static_cast<int>(layer.m_emitters.size());
    emitter->m_name = type.m_name + " " + std::to_string(index);

    const int shape = emitter->m_shape;
    emitter->SetPositionKey(0, x, y);
    // A line is keyed only at frame 0; other shapes also at the current frame.
    if (shape != EMITTER_SHAPE_LINE)
        emitter->SetPositionKey(frame, x, y);
    if (shape == EMITTER_SHAPE_LINE)
    {
        // A line starts with two points at the origin. The second is selected, and the
        // adding-points mode extends it.
        AddStartPoints(emitter->m_linePoints, frame);
        m_state.m_editModes.addingPoints = true;
        emitter->m_selectedPoint = 1;
        m_newObject = true;
    }
    else if (shape == EMITTER_SHAPE_ELLIPSE || shape == EMITTER_SHAPE_AREA)
    {
        m_state.m_editModes.sizingRadiusX = true;
        m_newObject = true;
    }
    // The keys are shifted to the current frame, and the Active track starts there.
    emitter->ShiftKeysLater(frame);
    StartActiveAt(emitter->m_tracks[PROP_ACTIVE], frame);
    // The records, and so a cancelled first sizing, keep the size the tracks give.
    if (shape == EMITTER_SHAPE_ELLIPSE || shape == EMITTER_SHAPE_AREA)
        RadiiFromTracks(*emitter, frame, emitter->m_radiusX, emitter->m_radiusY);
    emitter->RebuildSingleParticleStates();
    emitter->RebuildAccumulators();
    layer.m_emitters.push_back(std::move(emitter));

    // Only the new emitter stays selected on the layer.
    layer.SelectEmitter(index, 1);
    layer.SelectDeflector(-1, 1);
    layer.SelectBlocker(-1, 1);
    SetSelection(index, -1, -1);
    m_host->InsertEmitterItem(index);
    m_host->SelectObjectItem(Content().m_currentLayer, -1);
    // A line is recorded as added once its points are done.
    if (shape != EMITTER_SHAPE_LINE)
    {
        // The added entry and then the sizing's before entry are recorded while the radii are
        // still the tracks' values.
        PushLead(kAdded);
        if (shape == EMITTER_SHAPE_ELLIPSE || shape == EMITTER_SHAPE_AREA)
        {
            PushLead(kBefore);
            // The sizing starts from the centre.
            layer.m_emitters.back()->m_radiusX = 1.0f;
        }
    }
    FullRedraw();
    Modified();
}

void CStageEditor::PlaceDeflector(CLayer& layer)
{
    const int frame = m_app.m_currentFrame;
    const float x = static_cast<float>(m_downPoint.x);
    const float y = static_cast<float>(m_downPoint.y);
    // No undo entry is pushed here, and the position is keyed at frame 0 only.
    auto deflector = std::make_unique<CDeflector>(x, y);
    deflector->m_layer = &layer;
    const int index = static_cast<int>(layer.m_deflectors.size());
    deflector->m_name = "Deflector " + std::to_string(index);
    deflector->SetPositionKey(0, x, y);
    StartActiveAt(deflector->m_activeKeys, frame);
    AddStartPoints(deflector->m_points, frame);
    // The second start point is selected, and the adding-points mode extends it.
    deflector->m_selectedPoint = 1;
    layer.m_deflectors.push_back(std::move(deflector));

    layer.SelectDeflector(index, 1);
    layer.SelectEmitter(-1, 1);
    layer.SelectBlocker(-1, 1);
    SetSelection(-1, index, -1);
    m_state.m_editModes.addingPoints = true;
    m_newObject = true;
    m_host->InsertDeflectorItem(index);
    m_host->SelectObjectItem(Content().m_currentLayer, -1);
    FullRedraw();
    Modified();
}

void CStageEditor::PlaceBlocker(CLayer& layer)
{
    const int frame = m_app.m_currentFrame;
    const float x = static_cast<float>(m_downPoint.x);
    const float y = static_cast<float>(m_downPoint.y);
    auto blocker = std::make_unique<CBlocker>(x, y);
    blocker->m_layer = &layer;
    // A blocker is also given the layer as its background layer.
    blocker->m_bgLayer = &layer;
    const int index = static_cast<int>(layer.m_blockers.size());
    blocker->m_name = "Blocker " + std::to_string(index);
    StartActiveAt(blocker->m_activeKeys, frame);
    AddStartPoints(blocker->m_points, frame);
    blocker->SetPositionKey(0, x, y);
    blocker->m_selectedPoint = 1;
    layer.m_blockers.push_back(std::move(blocker));

    layer.SelectBlocker(index, 1);
    layer.SelectEmitter(-1, 1);
    layer.SelectDeflector(-1, 1);
    SetSelection(-1, -1, index);
    m_state.m_editModes.addingPoints = true;
    m_newObject = true;
    m_host->InsertBlockerItem(index);
    m_host->SelectObjectItem(Content().m_currentLayer, -1);
    FullRedraw();
    Modified();
}
