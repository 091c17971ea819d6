/*
 * Removes the current layer's selected emitter, deflector or blocker and moves the stage's
 * selection on. Each delete checks the selection index, erases the object and clears the other two
 * selections. When asked to update the tree, it picks a next selection from the three lists in a
 * fixed order. It ends by copying the stage's three selections into the layer, so the layer holds
 * the same selection when it becomes current again.
 */
#include "model/project/StageDeletion.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "model/OwnedArrays.h"
#include "model/layers/Blocker.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "model/project/StageContent.h"

namespace {

// Null when m_currentLayer lies outside the layer list, which makes every delete below do nothing.
CLayer* CurrentLayer(CStageContent& stage)
{
    const int index = stage.m_currentLayer;
    if (index < 0 || static_cast<std::size_t>(index) >= stage.m_layers.size())
        return nullptr;
    return stage.m_layers[static_cast<std::size_t>(index)].get();
}

template <class T>
void EraseAt(std::vector<std::unique_ptr<T>>& items, int index)
{
    items.erase(items.begin() + index);
}

void CopySelectionsToLayer(const CStageContent& stage, CLayer& layer)
{
    layer.m_selectedEmitter = stage.m_selEmitter;
    layer.m_selectedDeflector = stage.m_selDeflector;
    layer.m_selectedBlocker = stage.m_selBlocker;
}

// 0 while the list still has an element, else -1 for no selection.
int FirstOrNone(std::size_t count)
{
    return count > 0 ? 0 : -1;
}

}  // namespace

void DeleteSelectedEmitter(CGlintmoteApp& app, CStageContent& stage, int updateTree)
{
    CLayer* layer = CurrentLayer(stage);
    if (!layer || !NamesElement(layer->m_emitters, stage.m_selEmitter))
        return;
    // The type pointer is read before the erase, which destroys the emitter that holds it.
    CEmitterType* emitterType = layer->m_emitters[static_cast<std::size_t>(stage.m_selEmitter)]->m_emitterType;
    EraseAt(layer->m_emitters, stage.m_selEmitter);
    app.ReleaseProjectEmitterType(emitterType);

    stage.m_selDeflector = -1;
    stage.m_selBlocker = -1;
    if (updateTree)
    {
        // Emitter 1, not 0, is chosen, and only while at least two emitters remain; e.g. one
        // emitter, two deflectors and a blocker left give emitter -1, deflector 0, blocker -1.
        stage.m_selEmitter = layer->m_emitters.size() > 1 ? 1 : -1;
        if (stage.m_selEmitter == -1)
        {
            stage.m_selDeflector = FirstOrNone(layer->m_deflectors.size());
            if (stage.m_selDeflector == -1)
                stage.m_selBlocker = FirstOrNone(layer->m_blockers.size());
        }
    }
    CopySelectionsToLayer(stage, *layer);
}

void DeleteSelectedDeflector(CStageContent& stage, int updateTree)
{
    CLayer* layer = CurrentLayer(stage);
    if (!layer || !NamesElement(layer->m_deflectors, stage.m_selDeflector))
        return;
    EraseAt(layer->m_deflectors, stage.m_selDeflector);

    stage.m_selEmitter = -1;
    stage.m_selBlocker = -1;
    if (updateTree)
    {
        // Here deflector 0 is tried first, then emitter 1, then blocker 0.
        stage.m_selDeflector = FirstOrNone(layer->m_deflectors.size());
        if (stage.m_selDeflector == -1)
        {
            stage.m_selEmitter = layer->m_emitters.size() > 1 ? 1 : -1;
            if (stage.m_selEmitter == -1)
                stage.m_selBlocker = FirstOrNone(layer->m_blockers.size());
        }
    }
    CopySelectionsToLayer(stage, *layer);
}

void DeleteSelectedBlocker(CStageContent& stage, int updateTree)
{
    CLayer* layer = CurrentLayer(stage);
    if (!layer || !NamesElement(layer->m_blockers, stage.m_selBlocker))
        return;
    EraseAt(layer->m_blockers, stage.m_selBlocker);

    stage.m_selEmitter = -1;
    stage.m_selDeflector = -1;
    if (updateTree)
    {
        // Blocker 0 first, then emitter 1, then deflector 0.
        stage.m_selBlocker = FirstOrNone(layer->m_blockers.size());
        if (stage.m_selBlocker == -1)
        {
            stage.m_selEmitter = layer->m_emitters.size() > 1 ? 1 : -1;
            if (stage.m_selEmitter == -1)
                stage.m_selDeflector = FirstOrNone(layer->m_deflectors.size());
        }
    }
    CopySelectionsToLayer(stage, *layer);
}
