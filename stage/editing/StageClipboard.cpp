/*
 * Copies, cuts and pastes the selected emitters, deflectors or blockers of the stage's current
 * layer. Copy fills just one of three owned lists with deep copies whose keys are shifted to their
 * first active frame, and each emitter also gets its own copy of its emitter type. Cut copies,
 * then deletes the selection through the host with undo. Paste adds fresh copies to the current
 * layer at the current frame. They get unique names, new project emitter types, a shared offset
 * for paste-at-click, updated selections, tree items and undo records. m_window and m_host are
 * dereferenced by Cut and Paste, so both must be set before either is called.
 */
#include "stage/editing/StageClipboard.h"

#include <string>
#include <type_traits>

#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/layers/NameNumbers.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoOperations.h"
#include "stage/editing/ActiveStart.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

namespace
{

// The name changed by IncrementNameNumber until no other object of the layer's array bears it.
template <class Object>
std::string UniqueName(std::string name, const std::vector<std::unique_ptr<Object>>& others)
{
    // After each rename the scan restarts from 0, because the new name may clash with an earlier
    // object; the loop ends after a full pass with no match.
    for (std::size_t i = 0; i < others.size();)
    {
        if (others[i]->m_name == name)
        {
            name = IncrementNameNumber(name);
            i = 0;
        }
        else
            ++i;
    }
    return name;
}

// Returns the indexes from `first` on whose objects have m_selected set; for emitters, `first`
// skips those before FirstStageEmitter.
template <class Object>
std::vector<int> SelectedIndexes(const std::vector<std::unique_ptr<Object>>& objects, std::size_t first)
{
    std::vector<int> indexes;
    for (std::size_t i = first; i < objects.size(); ++i)
        if (objects[i]->m_selected)
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

// These undo overloads do nothing when the host has no undo operations.
void PushUndo(CUndoOperations* undo, const CEmitter& emitter, int kind, int index, int newGroup)
{
    if (undo)
        undo->PushEmitterUndo(emitter, kind, index, newGroup);
}
void PushUndo(CUndoOperations* undo, const CDeflector& deflector, int kind, int index, int newGroup)
{
    if (undo)
        undo->PushDeflectorUndo(deflector, kind, index, newGroup);
}
void PushUndo(CUndoOperations* undo, const CBlocker& blocker, int kind, int index, int newGroup)
{
    if (undo)
        undo->PushBlockerUndo(blocker, kind, index, newGroup);
}

// The overloads are chosen by a null pointer of the object's type, which lets CutObjects pick the
// matching selection field and delete call.
int& Selection(CStageContent& content, const CDeflector*) { return content.m_selDeflector; }
int& Selection(CStageContent& content, const CBlocker*) { return content.m_selBlocker; }

void DeleteCurrent(CStageEditorHost& host, const CDeflector*) { host.DeleteCurrentDeflector(1); }
void DeleteCurrent(CStageEditorHost& host, const CBlocker*) { host.DeleteCurrentBlocker(1); }

// The object's first position key, or its position when it has no keys.
template <class Object>
void FirstPlace(const Object& object, float& x, float& y)
{
    // Paste-at-click moves this point onto the click, and every pasted object is offset by the
    // same amount, so the group keeps its layout.
    x = object.m_positionKeys.empty() ? object.m_x : object.m_positionKeys.front()->m_x;
    y = object.m_positionKeys.empty() ? object.m_y : object.m_positionKeys.front()->m_y;
}

void AfterPaste(CLayer&, CDeflector& deflector, int frame, const CStageContent&)
{
    deflector.EvaluateAtFrame(frame);
}
// Besides evaluating, a blocker chooses its background layer and rebuilds its image.
void AfterPaste(CLayer&, CBlocker& blocker, int frame, const CStageContent& content)
{
    blocker.EvaluateAtFrame(frame);
    blocker.ChooseBackgroundLayer(content.m_layers, content.m_currentLayer);
    blocker.RebuildImage();
}

} // namespace

CStageClipboard::CStageClipboard(CGlintmoteApp& app, CStageViewState& state, const CStagePoint& rightClickPoint)
    : m_app(app), m_state(state), m_rightClickPoint(rightClickPoint)
{
}

CStageClipboard::~CStageClipboard() = default;

void CStageClipboard::Clear()
{
    m_emitters.clear();
    m_emitterTypes.clear();
    m_deflectors.clear();
    m_blockers.clear();
}

CLayer* CStageClipboard::CurrentLayer() const
{
    const CStageContent& content = m_state.m_content;
    // Returns null when the current layer index names no layer.
    if (!NamesElement(content.m_layers, content.m_currentLayer))
        return nullptr;
    return content.m_layers[static_cast<std::size_t>(content.m_currentLayer)].get();
}

void CStageClipboard::Copy()
{
    Clear();
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const CStageContent& content = m_state.m_content;
    // Emitters are copied when the selected emitter is a stage emitter; otherwise deflectors, then
    // blockers. Only one kind ever fills the clipboard.
    if (content.m_selEmitter >= static_cast<int>(layer->FirstStageEmitter()) &&
        NamesElement(layer->m_emitters, content.m_selEmitter))
    {
        for (int index : SelectedIndexes(layer->m_emitters, layer->FirstStageEmitter()))
        {
            const CEmitter& source = *layer->m_emitters[static_cast<std::size_t>(index)];
            auto copy = std::make_unique<CEmitter>();
            copy->CopySettings(source);
            copy->CopyTracks(source, TRACKMASK_ALL);
            copy->m_x = source.m_x;
            copy->m_y = source.m_y;
            // Each copied emitter gets its own type copy at the same position in m_emitterTypes,
            // or a default type when the source has none, so PasteEmitter can pair them by index
            // j.
            if (source.m_emitterType)
                m_emitterTypes.push_back(std::make_unique<CEmitterType>(*source.m_emitterType, 1));
            else
                m_emitterTypes.push_back(std::make_unique<CEmitterType>());
            // The copy points at the clipboard's own type, which m_emitterTypes owns for as long
            // as the entry exists.
            copy->m_emitterType = m_emitterTypes.back().get();
            for (const auto& point : source.m_linePoints)
                copy->m_linePoints.push_back(std::make_unique<CEPoint>(*point));
            copy->m_positionKeys = CopyTrack(source.m_positionKeys);
            // The keys are shifted to the first active frame, so Paste can add the current frame
            // to them.
            copy->ShiftKeysToFirstActiveFrame();
            m_emitters.push_back(std::move(copy));
        }
    }
    else if (NamesElement(layer->m_deflectors, content.m_selDeflector))
    {
        for (int index : SelectedIndexes(layer->m_deflectors, 0))
        {
            m_deflectors.push_back(std::make_unique<CDeflector>(*layer->m_deflectors[static_cast<std::size_t>(index)]));
            m_deflectors.back()->ShiftKeysToFirstActiveFrame();
        }
    }
    else if (NamesElement(layer->m_blockers, content.m_selBlocker))
    {
        for (int index : SelectedIndexes(layer->m_blockers, 0))
        {
            m_blockers.push_back(std::make_unique<CBlocker>(*layer->m_blockers[static_cast<std::size_t>(index)]));
            m_blockers.back()->ShiftKeysToFirstActiveFrame();
        }
    }
}

void CStageClipboard::Cut()
{
    // Cut deletes only what Copy has just gathered; when nothing was gathered it returns without a
    // redraw or a modified mark.
    Copy();
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    if (!m_emitters.empty())
        CutEmitters(*layer);
    else if (!m_deflectors.empty())
        CutObjects<CDeflector>(*layer);
    else if (!m_blockers.empty())
        CutObjects<CBlocker>(*layer);
    else
        return;
    m_state.m_needsFullRedraw = true;
    m_window->RepaintNow();
    m_host->MarkModified();
}

void CStageClipboard::CutEmitters(CLayer& layer)
{
    CStageContent& content = m_state.m_content;
    // Selected emitters are deleted one at a time through the host, which deletes the current
    // emitter, so each one is made current first.
    stage_editing::DeleteSelectedObjects<CEmitter>(layer, m_host->UndoOperations(), [&](int index) {
        // The tree finds the item to remove by the layer's copy of the selection.
        SetSelection(layer, index, content.m_selDeflector, content.m_selBlocker);
        m_host->DeleteCurrentEmitter(1);
    });
    // After the cut, emitter 1 is selected when more than one emitter remains; otherwise nothing
    // is selected.
    SetSelection(layer, layer.m_emitters.size() > 1 ? 1 : -1, content.m_selDeflector, content.m_selBlocker);
}

template <class Object>
void CStageClipboard::CutObjects(CLayer& layer)
{
    const Object* tag = nullptr;
    CStageContent& content = m_state.m_content;
    int& selection = Selection(content, tag);
    stage_editing::DeleteSelectedObjects<Object>(layer, m_host->UndoOperations(), [&](int index) {
        // `selection` aliases m_selDeflector or m_selBlocker, so setting it and then copying all
        // three selections into the layer makes the host's current object the one being deleted.
        selection = index;
        SetSelection(layer, content.m_selEmitter, content.m_selDeflector, content.m_selBlocker);
        DeleteCurrent(*m_host, tag);
    });
    // The first remaining object of the kind is selected, or none when the layer has no more.
    selection = stage_editing::Objects(layer, tag).empty() ? -1 : 0;
    SetSelection(layer, content.m_selEmitter, content.m_selDeflector, content.m_selBlocker);
}

void CStageClipboard::PasteAtClick()
{
    // The flag lasts for one paste; Paste clears it at the end.
    m_pasteAtPoint = true;
    Paste();
}

void CStageClipboard::Paste()
{
    CLayer* layer = CurrentLayer();
    if (layer)
    {
        // One offset is passed by reference to every pasted object: the first sets dx and dy from
        // the click, and the rest reuse them.
        CPasteOffset offset;
        offset.atPoint = m_pasteAtPoint;
        if (m_pasteAtPoint)
            offset.point = ClientToLayer(m_state.m_paint, m_rightClickPoint, *layer);
        // Only one kind is pasted, in the same priority order as Copy; with an empty clipboard the
        // blocker loop runs zero times.
        if (!m_emitters.empty())
        {
            for (std::size_t j = 0; j < m_emitters.size(); ++j)
                PasteEmitter(*layer, j, offset, j == 0);
        }
        else if (!m_deflectors.empty())
        {
            for (std::size_t j = 0; j < m_deflectors.size(); ++j)
                PastePolyline(*layer, *m_deflectors[j], offset, j == 0, UNDO_DEFLECTOR_ADDED);
        }
        else
        {
            for (std::size_t j = 0; j < m_blockers.size(); ++j)
                PastePolyline(*layer, *m_blockers[j], offset, j == 0, UNDO_BLOCKER_ADDED);
        }
    }
    // These steps run even when there is no current layer, so the project is marked modified and
    // redrawn anyway.
    m_pasteAtPoint = false;
    m_host->MarkModified();
    m_state.m_needsFullRedraw = true;
    m_window->RepaintNow();
}

void CStageClipboard::PasteEmitter(CLayer& layer, std::size_t j, CPasteOffset& offset, bool first)
{
    const CEmitter& source = *m_emitters[j];
    const int frame = m_app.m_currentFrame;
    auto emitter = std::make_unique<CEmitter>(source.m_x, source.m_y);
    emitter->m_layer = &layer;
    emitter->m_layerRelative = 1;
    emitter->CopySettings(source);
    emitter->CopyTracks(source, TRACKMASK_ALL);
    // The name is made unique against the current layer's emitters.
    emitter->m_name = UniqueName(emitter->m_name, layer.m_emitters);

    // Each pasted emitter gets a new project type whose index is the list size before the push, so
    // m_id and m_typeIndex give its position in m_projectEmitterTypes.
    auto type = std::make_unique<CEmitterType>(*m_emitterTypes[j], 0);
    const int typeIndex = static_cast<int>(m_app.m_projectEmitterTypes.size());
    type->m_id = typeIndex;
    m_app.m_projectEmitterTypes.push_back(std::move(type));
    CEmitterType& projectType = *m_app.m_projectEmitterTypes.back();
    m_app.AddEmitterTypeShapesToProject(projectType);
    emitter->m_emitterType = &projectType;
    emitter->m_typeIndex = typeIndex;

    for (const auto& point : source.m_linePoints)
        emitter->m_linePoints.push_back(std::make_unique<CEPoint>(*point));
    // Only the first pasted object sets the offset. Example: a click at (100,50) with a first
    // place of (40,20) gives dx 60 and dy 30, which every key of this and the later objects
    // receives.
    if (offset.atPoint && first)
    {
        emitter->m_x = static_cast<float>(offset.point.x);
        emitter->m_y = static_cast<float>(offset.point.y);
        float x = 0.0f;
        float y = 0.0f;
        FirstPlace(source, x, y);
        offset.dx = emitter->m_x - x;
        offset.dy = emitter->m_y - y;
    }

    emitter->m_positionKeys.clear();
    // Key 0 keeps its copied frame and is also set at the current frame through SetPositionKey;
    // later keys get the current frame added. Example: at current frame 30, a copied key at frame
    // 12 moves to 42.
    for (std::size_t k = 0; k < source.m_positionKeys.size(); ++k)
    {
        auto key = std::make_unique<CKey>(*source.m_positionKeys[k]);
        key->m_x += offset.dx;
        key->m_y += offset.dy;
        if (k > 0)
            key->m_frame += frame;
        const float x = key->m_x;
        const float y = key->m_y;
        emitter->m_positionKeys.push_back(std::move(key));
        if (k == 0)
            emitter->SetPositionKey(frame, x, y);
    }
    emitter->UpdateLinearHandles();
    // ShiftKeysLater must run before StartActiveAt, because the shift leaves a copy of the first
    // Active key at `frame`, which StartActiveAt removes.
    emitter->ShiftKeysLater(frame);
    StartActiveAt(emitter->m_tracks[PROP_ACTIVE], frame);
    emitter->m_birthsOff = 0;
    emitter->RebuildSingleParticleStates();
    emitter->RebuildAccumulators();

    // The size before the push is the new emitter's index.
    const int index = static_cast<int>(layer.m_emitters.size());
    layer.m_emitters.push_back(std::move(emitter));
    CEmitter& pasted = *layer.m_emitters.back();
    // The new emitter becomes the only selection in both the layer and the stage content; the
    // deflector and blocker selections are cleared.
    layer.SelectEmitter(index, 1);
    layer.SelectDeflector(-1, 1);
    layer.SelectBlocker(-1, 1);
    SetSelection(layer, index, -1, -1);
    m_host->InsertEmitterItem(index);
    m_host->SelectObjectItem(m_state.m_content.m_currentLayer, -1);
    pasted.EvaluateAtFrame(frame, 1, 1.0f);
    // Only the first object of a paste passes 1 for newGroup; the others pass 0.
    PushUndo(m_host->UndoOperations(), pasted, UNDO_EMITTER_ADDED, index, first ? 1 : 0);
}

template <class Object>
void CStageClipboard::PastePolyline(CLayer& layer, const Object& source, CPasteOffset& offset, bool first, int addedKind)
{
    const int frame = m_app.m_currentFrame;
    auto& objects = stage_editing::Objects(layer, static_cast<const Object*>(nullptr));
    // The polyline is copied whole, then its app and layer pointers are set to this app and the
    // current layer.
    auto object = std::make_unique<Object>(source);
    object->m_app = &m_app;
    object->m_layer = &layer;
    object->m_name = UniqueName(object->m_name, objects);
    if (offset.atPoint && first)
    {
        float x = 0.0f;
        float y = 0.0f;
        FirstPlace(*object, x, y);
        object->m_x = static_cast<float>(offset.point.x);
        object->m_y = static_cast<float>(offset.point.y);
        offset.dx = object->m_x - x;
        offset.dy = object->m_y - y;
    }
    // Unlike emitter keys, every key here, the first included, gets the current frame added; the
    // first key's place is then also set at frame 0 through SetPositionKey.
    for (auto& key : object->m_positionKeys)
    {
        key->m_x += offset.dx;
        key->m_y += offset.dy;
        key->m_frame += frame;
    }
    if (!object->m_positionKeys.empty())
    {
        const CKey& firstKey = *object->m_positionKeys.front();
        object->SetPositionKey(0, firstKey.m_x, firstKey.m_y);
    }
    // The same order as for emitters: shift the keys first, then StartActiveAt removes the
    // duplicate first Active key.
    object->ShiftKeysLater(frame);
    StartActiveAt(object->m_activeKeys, frame);

    const int index = static_cast<int>(objects.size());
    objects.push_back(std::move(object));
    Object& pasted = *objects.back();
    // Chosen at compile time: deflectors and blockers set different selection slots and insert
    // different tree items.
    if constexpr (std::is_same_v<Object, CDeflector>)
    {
        layer.SelectDeflector(index, 1);
        layer.SelectEmitter(-1, 1);
        layer.SelectBlocker(-1, 1);
        SetSelection(layer, -1, index, -1);
        m_host->InsertDeflectorItem(index);
    }
    else
    {
        layer.SelectBlocker(index, 1);
        layer.SelectEmitter(-1, 1);
        layer.SelectDeflector(-1, 1);
        SetSelection(layer, -1, -1, index);
        m_host->InsertBlockerItem(index);
    }
    m_host->SelectObjectItem(m_state.m_content.m_currentLayer, -1);
    // Evaluates the pasted object at the current frame; a blocker also picks its background layer
    // and rebuilds its image.
    AfterPaste(layer, pasted, frame, m_state.m_content);
    PushUndo(m_host->UndoOperations(), pasted, addedKind, index, first ? 1 : 0);
}

// Keeps the stage content's selection and the layer's copy equal; -1 in any slot means nothing of
// that kind is selected.
void CStageClipboard::SetSelection(CLayer& layer, int emitter, int deflector, int blocker)
{
    CStageContent& content = m_state.m_content;
    content.m_selEmitter = emitter;
    content.m_selDeflector = deflector;
    content.m_selBlocker = blocker;
    layer.m_selectedEmitter = emitter;
    layer.m_selectedDeflector = deflector;
    layer.m_selectedBlocker = blocker;
}
