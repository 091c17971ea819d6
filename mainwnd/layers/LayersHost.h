#pragma once

// What the layers pane needs from the windows around it: the stage with its layers and
// background textures, the project tree, the document's modified flag and the commands that
// other parts carry out. Every hook does nothing until the main window connects one.

class CLayer;
struct CStageContent;

class CLayersHost
{
public:
    virtual ~CLayersHost() = default;

    // The stage's layers and selection; null until the stage view exists.
    virtual CStageContent* Content() { return nullptr; }
    // Sets the stage's full-redraw flag and repaints it at once.
    virtual void RedrawStageFully() {}
    // The stage's next paint picks its shown layers' background frames again, so that a
    // background shown now is loaded.
    virtual void ReloadShownBackgrounds() {}
    virtual void MarkModified() {}
    // The project tree is built again and shows the current layer's selected object.
    virtual void RebuildHierarchy() {}
    // The project tree chooses the layer's selected object.
    virtual void SelectLayerInHierarchy(int /*layer*/) {}
    // Work the user has not finished runs (a mouse edit waiting for its closing click, a drag, the
    // catch-up): until it ends, the pane neither chooses another layer nor adds, deletes or
    // reorders layers.
    virtual bool UnfinishedWorkRuns() const { return false; }
    // The library preview pauses its redraws (the pane took the focus).
    virtual void SuspendPreview() {}

    // The stage draws backgrounds from tile textures (hardware OpenGL with the
    // "HW BgUseTextureRAM" setting), which must follow every change of a background's pixels.
    virtual bool UsesBackgroundTiles() const { return false; }
    // Both make the stage's OpenGL context current themselves.
    virtual void BuildBackgroundTextures(CLayer& /*layer*/) {}
    virtual void FreeBackgroundTextures(CLayer& /*layer*/) {}

    // The Background Image command on the stage's current layer.
    virtual void LoadBackground() {}
    // The Image Transparency dialog, when there is one.
    virtual bool CanEditTransparency() const { return false; }
    // Runs it on the layer; true on OK, with the dialog's colour keys, image alpha and stencil
    // settings copied into the layer.
    virtual bool EditTransparency(CLayer& /*layer*/) { return false; }
    // The stage draws every layer's objects over all layers' particles and backgrounds.
    virtual void SetAllObjectsOnTop(bool /*onTop*/) {}
};
