#pragma once

// What the layers pane does to the project, without a display: choosing the current layer, the
// four switches of a row, the pane-wide display modes, and creating, deleting, reordering and
// renaming layers. The pane's widget maps clicks, menus and dialogs onto these.

#include "mainwnd/layers/LayerRows.h"

class CGlintmoteApp;
class CLayer;
class CLayersHost;
struct CStageContent;

// The context menu's display modes.
struct CLayersModes
{
    // Only the current layer shows its objects, particles or background.
    int currentObjectsOnly = 1;
    int currentParticlesOnly = 0;
    int currentBgOnly = 0;
    int allObjectsOnTop = 1;
};

// Which layer commands the context menu offers for the current layer.
struct CLayersMenuState
{
    bool canAddLayer = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool canDelete = false;
    bool canEditTransparency = false;
    bool backgroundLoaded = false;
};

class CLayerCommands
{
public:
    static constexpr const char* kDeleteQuestion = "Delete this Layer? (no UNDO)\n\n(Will also clear all UNDO info)";

    CLayerCommands(CGlintmoteApp& app, CLayersHost& host);
    void SetHost(CLayersHost& host) { m_host = &host; }

    // Null until the stage exists; every command does nothing then. While the stage edits
    // points, the layers can be neither chosen, added, deleted nor reordered.
    CStageContent* Content() const;
    CLayer* CurrentLayer() const;
    int CurrentLayerIndex() const;
    const CLayersModes& Modes() const { return m_modes; }

    // Makes the layer current with its stored selection; false when it already was or there is
    // no such layer.
    bool ChooseLayer(int layer);
    // A click on a row's switch. The colour keys and the background switch only while the
    // background image is loaded. True when a switch changed; the stage is then redrawn.
    bool ToggleIcon(int layer, LayerIcon icon);
    // Shows or hides each layer's objects, particles and background as the modes ask.
    void ApplyCurrentOnlyModes();

    void ToggleCurrentObjectsOnly();
    void ToggleCurrentParticlesOnly();
    void ToggleCurrentBgOnly();
    void ToggleAllObjectsOnTop();

    // Appends a layer named "Layer <index>" and returns its index; FinishNewLayer completes it
    // once its name is settled.
    int AppendLayer();
    // The new layer becomes current with a name no other layer has.
    void FinishNewLayer(int layer);
    // Asks first; with Yes the undo history is cleared and the current layer goes with its
    // background textures, the layer below becoming current (layer 0 stays current). The last
    // layer is never deleted. True when a layer was deleted.
    bool DeleteCurrentLayer();
    // Exchanges the current layer with the one above (+1) or below (-1); it stays current and
    // the undo entries keep naming the same layers.
    bool MoveCurrentLayer(int step);
    // A name without a character other than white space is refused.
    void RenameLayer(int layer, const std::string& name);
    // The Image Transparency dialog on the current layer while its background image is loaded.
    void EditTransparency();

    CLayersMenuState MenuState() const;

private:
    bool ValidLayer(int layer) const;
    // The stage's selection becomes the current layer's stored one.
    void TakeCurrentLayerSelection();
    // Every blocker picks its background layer again; those that take it from the layers
    // below rebuild their images.
    void RechooseBlockerBackgrounds();
    void RebuildBackgroundTiles(CLayer& layer);
    // Whether "Current Bg only" may show the layer's background, loaded or not: the stage loads
    // only the backgrounds it shows.
    static bool HasBackgroundFiles(const CLayer& layer);

    CGlintmoteApp& m_app;
    CLayersHost* m_host;
    CLayersModes m_modes;
};
