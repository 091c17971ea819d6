/*
 * Decides which context menu the tree opens and which of its commands are on. Layer editing, or
 * any code from HIER_LAYER_OFFSET upward, gives the key-text menu alone. Otherwise Properties
 * follows any stage selection, and the move commands need a selected emitter in a valid current
 * layer.
 */
#include "mainwnd/hierarchy/HierarchyMenu.h"

#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/project/StageContent.h"

CHierarchyMenuState HierarchyMenuStateFor(const CStageContent& stage, bool layerEditing, int selectedCode)
{
    CHierarchyMenuState state;
    if (layerEditing || selectedCode >= HIER_LAYER_OFFSET)
    {
        state.keyTextMenu = true;
        return state;
    }
    state.propertiesEnabled = stage.m_selEmitter != -1 || stage.m_selDeflector != -1 || stage.m_selBlocker != -1;
    const int layerIndex = stage.m_currentLayer;
    if (stage.m_selEmitter == -1 || layerIndex < 0 || layerIndex >= static_cast<int>(stage.m_layers.size()))
        return state;
    const CLayer& layer = *stage.m_layers[layerIndex];
    state.moveItems = true;
    // Up needs a higher index to swap with, and Down needs the selection to be above
    // FirstStageEmitter. With 4 emitters, selection 3 disables Up.
    state.moveUpEnabled = stage.m_selEmitter + 1 < static_cast<int>(layer.m_emitters.size());
    state.moveDownEnabled = stage.m_selEmitter > static_cast<int>(layer.FirstStageEmitter());
    return state;
}
