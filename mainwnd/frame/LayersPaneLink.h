#pragma once

// The layers pane in the main frame's layers pane, joined to the stage view, the project tree
// and the document; the Background Image command runs on the stage from here.

#include "mainwnd/layers/LayersHost.h"
#include "stage/backgrounds/BackgroundCommand.h"

class CDocumentController;
class CGlintmoteApp;
class CGlintmoteView;
class CLayersView;
class CMainFrame;
class CProjectPanes;

class CLayersPaneLink final : public CLayersHost, private CBackgroundStageHooks
{
public:
    // Puts the layers pane into the frame.
    CLayersPaneLink(CGlintmoteApp& app, CMainFrame& frame, CGlintmoteView& view, CDocumentController& document,
                    CProjectPanes& panes);
    CLayersPaneLink(const CLayersPaneLink&) = delete;
    CLayersPaneLink& operator=(const CLayersPaneLink&) = delete;

    CLayersView& Layers() { return *m_layers; }
    // The project's layers were replaced: the rows and their scroll range follow.
    void ProjectReplaced();

    // CLayersHost
    CStageContent* Content() override;
    void RedrawStageFully() override;
    void ReloadShownBackgrounds() override;
    void MarkModified() override;
    void RebuildHierarchy() override;
    void SelectLayerInHierarchy(int layer) override;
    bool UnfinishedWorkRuns() const override;
    void SuspendPreview() override;
    bool UsesBackgroundTiles() const override;
    void BuildBackgroundTextures(CLayer& layer) override;
    void FreeBackgroundTextures(CLayer& layer) override;
    void LoadBackground() override;
    bool CanEditTransparency() const override { return true; }
    bool EditTransparency(CLayer& layer) override;
    void SetAllObjectsOnTop(bool onTop) override;

private:
    // CBackgroundStageHooks
    void SetModified() override;
    void StageResized() override;
    void RepaintWithNewBackgrounds() override;
    void InvalidateLayersPane() override;

    CGlintmoteApp& m_app;
    CMainFrame& m_frame;
    CGlintmoteView& m_view;
    CDocumentController& m_document;
    CProjectPanes& m_panes;
    // Owned by its pane.
    CLayersView* m_layers;
};
