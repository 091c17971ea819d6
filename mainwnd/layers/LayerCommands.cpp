/*
 * Carries out the layers pane's commands on the stage content reached through the host, which is
 * null before the stage exists. Each command changes the layers or the display modes held here,
 * then asks the host to rebuild the project tree, redraw the stage and mark the document modified
 * as the change needs. Commands that choose, add, delete or move layers first check that no
 * unfinished work runs. After every change of the current layer, TakeCurrentLayerSelection copies
 * that layer's stored selection into the stage.
 */
#include "mainwnd/layers/LayerCommands.h"

#include <memory>
#include <utility>

#include "mainwnd/layers/LayerNames.h"
#include "mainwnd/layers/LayersHost.h"
#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "model/layers/NameNumbers.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/ui/Ui.h"

CLayerCommands::CLayerCommands(CGlintmoteApp& app, CLayersHost& host) : m_app(app), m_host(&host)
{
}

CStageContent* CLayerCommands::Content() const
{
    return m_host->Content();
}

bool CLayerCommands::ValidLayer(int layer) const
{
    const CStageContent* content = Content();
    // The bound check also turns away the -1 that CurrentLayerIndex gives without content.
    return content && layer >= 0 && layer < static_cast<int>(content->m_layers.size());
}

int CLayerCommands::CurrentLayerIndex() const
{
    const CStageContent* content = Content();
    return content ? content->m_currentLayer : -1;
}

CLayer* CLayerCommands::CurrentLayer() const
{
    const int current = CurrentLayerIndex();
    // ValidLayer comes first, so a stale index in the content, such as 5 with 3 layers, gives null
    // instead of indexing past the vector.
    return ValidLayer(current) ? Content()->m_layers[current].get() : nullptr;
}

void CLayerCommands::TakeCurrentLayerSelection()
{
    // Every caller here reaches this only with content and a valid current index.
    CStageContent& content = *Content();
    const CLayer& layer = *content.m_layers[content.m_currentLayer];
    content.m_selEmitter = layer.m_selectedEmitter;
    content.m_selDeflector = layer.m_selectedDeflector;
    content.m_selBlocker = layer.m_selectedBlocker;
}

bool CLayerCommands::ChooseLayer(int layer)
{
    if (!ValidLayer(layer) || layer == CurrentLayerIndex() || m_host->UnfinishedWorkRuns())
        return false;
    // The modes run before the selection is taken, so with "current objects only" the chosen
    // layer's objects are already shown when its selection becomes the stage's.
    Content()->m_currentLayer = layer;
    ApplyCurrentOnlyModes();
    TakeCurrentLayerSelection();
    m_host->SelectLayerInHierarchy(layer);
    m_host->RedrawStageFully();
    return true;
}

void CLayerCommands::RebuildBackgroundTiles(CLayer& layer)
{
    // Without tile drawing there are no textures to follow the layer's changed pixels, so nothing
    // is built.
    if (m_host->UsesBackgroundTiles())
        m_host->BuildBackgroundTextures(layer);
}

bool CLayerCommands::ToggleIcon(int layerIndex, LayerIcon icon)
{
    if (!ValidLayer(layerIndex))
        return false;
    CLayer& layer = *Content()->m_layers[layerIndex];
    switch (icon)
    {
    case LayerIcon::ColorKeys:
        // The colour keys act on the loaded image, so without it the click returns false and no
        // redraw follows.
        if (!layer.m_imageLoaded)
            return false;
        layer.m_colorKeysOn = !layer.m_colorKeysOn;
        layer.ApplyColorKeys();
        RebuildBackgroundTiles(layer);
        // The switch is saved with the project.
        m_host->MarkModified();
        break;
    case LayerIcon::Objects:
        layer.m_showObjects = !layer.m_showObjects;
        break;
    case LayerIcon::Particles:
        layer.m_showParticles = !layer.m_showParticles;
        break;
    case LayerIcon::Background:
        if (!layer.m_imageLoaded)
            return false;
        layer.m_showBackground = !layer.m_showBackground;
        layer.ApplyColorKeys();
        // A hidden background frees its tiles and a shown one builds them again;
        // ToggleCurrentBgOnly relies on this when it rebuilds tiles only for layers whose switch
        // was off.
        if (m_host->UsesBackgroundTiles())
        {
            if (layer.m_showBackground)
                m_host->BuildBackgroundTextures(layer);
            else
                m_host->FreeBackgroundTextures(layer);
        }
        // A blocker on any layer may take its image from this layer's background, so each one
        // pointing at this layer rebuilds its image.
        for (auto& other : Content()->m_layers)
            for (auto& blocker : other->m_blockers)
                if (blocker->m_bgLayer == &layer)
                    blocker->RebuildImage();
        break;
    case LayerIcon::None:
        // None is a click beside the switches: nothing changes and there is no redraw.
        return false;
    }
    m_host->RedrawStageFully();
    return true;
}

void CLayerCommands::ApplyCurrentOnlyModes()
{
    CStageContent* content = Content();
    if (!content)
        return;
    for (int i = 0; i < static_cast<int>(content->m_layers.size()); ++i)
    {
        CLayer& layer = *content->m_layers[i];
        // 1 for the current layer, 0 for every other; each mode overwrites only its own switch, so
        // with all modes off the user's switches stay as set.
        const int current = i == content->m_currentLayer ? 1 : 0;
        if (m_modes.currentObjectsOnly)
            layer.m_showObjects = current;
        if (m_modes.currentParticlesOnly)
            layer.m_showParticles = current;
        if (m_modes.currentBgOnly)
            layer.m_showBackground = HasBackgroundFiles(layer) ? current : 0;
    }
    // Only this mode changes which backgrounds are shown, so the stage reloads them only then.
    if (m_modes.currentBgOnly)
        m_host->ReloadShownBackgrounds();
}

void CLayerCommands::ToggleCurrentObjectsOnly()
{
    m_modes.currentObjectsOnly = !m_modes.currentObjectsOnly;
    // Turning the mode on hides every layer's objects but the current one's; turning it off leaves
    // each switch as it is. Particles below follow the same pattern.
    if (m_modes.currentObjectsOnly && Content())
    {
        for (auto& layer : Content()->m_layers)
            layer->m_showObjects = 0;
        if (CLayer* current = CurrentLayer())
            current->m_showObjects = 1;
    }
    m_host->RedrawStageFully();
}

void CLayerCommands::ToggleCurrentParticlesOnly()
{
    m_modes.currentParticlesOnly = !m_modes.currentParticlesOnly;
    if (m_modes.currentParticlesOnly && Content())
    {
        for (auto& layer : Content()->m_layers)
            layer->m_showParticles = 0;
        if (CLayer* current = CurrentLayer())
            current->m_showParticles = 1;
    }
    m_host->RedrawStageFully();
}

void CLayerCommands::ToggleCurrentBgOnly()
{
    m_modes.currentBgOnly = !m_modes.currentBgOnly;
    if (Content())
    {
        CLayer* current = CurrentLayer();
        for (auto& layer : Content()->m_layers)
        {
            // Unlike the other two modes, this sets every layer's switch both ways: with three
            // layers holding files and layer 1 current, turning the mode on leaves only layer 1
            // shown, turning it off shows all three.
            const bool shown = HasBackgroundFiles(*layer) && (!m_modes.currentBgOnly || layer.get() == current);
            // Tiles were freed when the layer's switch hid its background.
            if (shown && !layer->m_showBackground && layer->m_imageLoaded)
                RebuildBackgroundTiles(*layer);
            layer->m_showBackground = shown ? 1 : 0;
        }
        m_host->ReloadShownBackgrounds();
    }
    m_host->RedrawStageFully();
}

void CLayerCommands::ToggleAllObjectsOnTop()
{
    m_modes.allObjectsOnTop = !m_modes.allObjectsOnTop;
    // The host sets the stage's drawing order from the int mode passed as a bool.
    m_host->SetAllObjectsOnTop(m_modes.allObjectsOnTop != 0);
    m_host->RedrawStageFully();
}

int CLayerCommands::AppendLayer()
{
    CStageContent* content = Content();
    if (!content || m_host->UnfinishedWorkRuns())
        return -1;
    // Taken before the push, so with 3 layers the new one is index 3 and named "Layer 3". It is
    // neither made current nor marked modified here.
    const int index = static_cast<int>(content->m_layers.size());
    auto layer = std::make_unique<CLayer>();
    // After deletions this may repeat a name: layers "Layer 0" and "Layer 2" give the new index 2
    // the name "Layer 2", which FinishNewLayer makes unique.
    layer->m_name = NewLayerName(index);
    content->m_layers.push_back(std::move(layer));
    return index;
}

void CLayerCommands::FinishNewLayer(int layer)
{
    if (!ValidLayer(layer))
        return;
    CStageContent& content = *Content();
    content.m_currentLayer = layer;
    TakeCurrentLayerSelection();
    // The modes apply after the layer becomes current, so it alone shows its objects when that
    // mode is on; the name is settled before the tree is rebuilt so the tree shows it.
    ApplyCurrentOnlyModes();
    MakeLayerNameUnique(content.m_layers, layer);
    m_host->RebuildHierarchy();
    m_host->RedrawStageFully();
    m_host->MarkModified();
}

bool CLayerCommands::DeleteCurrentLayer()
{
    CStageContent* content = Content();
    // Fewer than two layers means the last one, which is never deleted.
    if (!content || content->m_layers.size() < 2 || !CurrentLayer() || m_host->UnfinishedWorkRuns())
        return false;
    if (CurrentUi().AskYesNo(kDeleteQuestion) != Answer::Yes)
        return false;
    // Undo entries name layers by index (MoveCurrentLayer renumbers them on a swap); the erase
    // shifts every index above the deleted one, so the whole history is cleared instead.
    m_app.ClearUndoHistory();
    const int current = content->m_currentLayer;
    // The graph must not keep pointing at the keys of the layer that goes; the tree rebuilt
    // below chooses a new target.
    m_app.m_graphKeys = {};
    m_app.m_graphPropertyId = -1;
    // Freed while the layer still exists; the erase destroys the layer object its unique_ptr
    // holds.
    m_host->FreeBackgroundTextures(*content->m_layers[current]);
    content->m_layers.erase(content->m_layers.begin() + current);
    // Deleting layer 2 of 4 makes layer 1 current; deleting layer 0 keeps index 0, which now holds
    // the former layer 1.
    if (current > 0)
        content->m_currentLayer = current - 1;
    TakeCurrentLayerSelection();
    // Layers above the deleted one moved down by one index, so blockers pick their background
    // layers again.
    RechooseBlockerBackgrounds();
    ApplyCurrentOnlyModes();
    m_host->RebuildHierarchy();
    m_host->RedrawStageFully();
    m_host->MarkModified();
    return true;
}

bool CLayerCommands::MoveCurrentLayer(int step)
{
    const int current = CurrentLayerIndex();
    const int other = current + step;
    // The other index must name a layer, so the top layer cannot move up nor layer 0 down: with 3
    // layers, current 2 and step +1 gives 3 and is refused.
    if (!CurrentLayer() || !ValidLayer(other) || m_host->UnfinishedWorkRuns())
        return false;
    CStageContent& content = *Content();
    // Renumbered before the swap so its entries keep naming the same layer objects.
    m_app.m_undoHistory.SwapLayerIndexes(current, other);
    std::swap(content.m_layers[current], content.m_layers[other]);
    content.m_currentLayer = other;
    // The swap changes which layers lie below each blocker.
    RechooseBlockerBackgrounds();
    m_host->RebuildHierarchy();
    m_host->RedrawStageFully();
    m_host->MarkModified();
    return true;
}

void CLayerCommands::RenameLayer(int layer, const std::string& name)
{
    // A refused name or index leaves the name, the tree and the modified flag as they were.
    if (!ValidLayer(layer) || !IsAcceptableName(name))
        return;
    Content()->m_layers[layer]->m_name = name;
    m_host->RebuildHierarchy();
    m_host->MarkModified();
}

void CLayerCommands::EditTransparency()
{
    CLayer* layer = CurrentLayer();
    if (!layer || !layer->m_imageLoaded || !m_host->CanEditTransparency())
        return;
    // Read before the dialog, which may change it, to tell afterwards whether the alpha mode
    // changed.
    const int useImageAlphaBefore = layer->m_useImageAlpha;
    if (!m_host->EditTransparency(*layer))
        return;
    m_host->MarkModified();
    // Flagged on every OK while the layer serves as a stencil, whether or not its settings
    // changed.
    if (layer->m_useAsStencil)
        layer->m_stencilChanged = 1;
    if (layer->m_useImageAlpha != useImageAlphaBefore)
        layer->m_alphaModeChanged = 1;
    // The pixels are keyed again and the tiles rebuilt so the stage shows the dialog's result.
    layer->ApplyColorKeys();
    RebuildBackgroundTiles(*layer);
    m_host->RedrawStageFully();
}

void CLayerCommands::RechooseBlockerBackgrounds()
{
    CStageContent& content = *Content();
    for (int i = 0; i < static_cast<int>(content.m_layers.size()); ++i)
    {
        for (auto& blocker : content.m_layers[i]->m_blockers)
        {
            // Each blocker is passed its own layer's index; only blockers taking their image from
            // the layers below rebuild it.
            blocker->ChooseBackgroundLayer(content.m_layers, i);
            if (blocker->m_useLayersBelow)
                blocker->RebuildImage();
        }
    }
}

bool CLayerCommands::HasBackgroundFiles(const CLayer& layer)
{
    // Counts the background files, not whether the image is loaded.
    return layer.m_imageCount != 0;
}

CLayersMenuState CLayerCommands::MenuState() const
{
    CLayersMenuState state;
    const bool unfinished = m_host->UnfinishedWorkRuns();
    state.canAddLayer = Content() != nullptr && !unfinished;
    const CLayer* current = CurrentLayer();
    if (!current)
        return state;
    const int index = CurrentLayerIndex();
    const int count = static_cast<int>(Content()->m_layers.size());
    // Rows run from the last layer at the top, so up means a higher index: with 3 layers and layer
    // 0 current, up is offered and down is not. Unfinished work blocks adding, moving and deleting
    // but not transparency.
    state.canMoveDown = index > 0 && !unfinished;
    state.canMoveUp = index < count - 1 && !unfinished;
    state.canDelete = count > 1 && !unfinished;
    state.backgroundLoaded = current->m_imageLoaded != 0;
    state.canEditTransparency = state.backgroundLoaded && m_host->CanEditTransparency();
    return state;
}
