#pragma once

// The project tree and the graph pane in the main frame's panes, joined to the stage view, the
// document and the undo history: the tree's and the graph's requests of the windows around them
// are carried out here, and undo reaches the tree through the same object.

#include <functional>

#include "mainwnd/graph/GraphHost.h"
#include "mainwnd/hierarchy/HierarchyHost.h"
#include "model/project/UndoController.h"
#include "model/project/UndoViews.h"
#include "stage/editing/StageEditorHost.h"

class CDocumentController;
class CGlintmoteApp;
class CGlintmoteView;
class CGraphCtrl;
class CGraphView;
class CHierarchyView;
class CLayersView;
class CMainFrame;

class CProjectPanes final : public CHierarchyStage, public CGraphHost, public CUndoViews, public CStageEditorHost
{
public:
    // Puts the tree into the frame's hierarchy pane and the graph into its graph pane.
    CProjectPanes(CGlintmoteApp& app, CMainFrame& frame, CGlintmoteView& view, CDocumentController& document);
    CProjectPanes(const CProjectPanes&) = delete;
    CProjectPanes& operator=(const CProjectPanes&) = delete;

    CHierarchyView& Hierarchy() { return *m_hierarchy; }
    CGraphView& GraphPane() { return *m_graphPane; }
    CGraphCtrl& Graph();
    CUndoController& Undo() { return m_undo; }
    // The layers pane, which shows the current layer's row (not owned).
    void SetLayersView(CLayersView* layers) { m_layers = layers; }
    // A background frame was loaded or a layer changed: the layers pane repaints.
    void RefreshLayersPane();

    // The main frame's commands that mouse editing runs.
    void SetCommands(std::function<void()> addDeflector, std::function<void()> addBlocker);
    // The Properties command, which the tree's Properties entry and a double click on a stage
    // object run.
    void SetPropertiesCommand(std::function<void()> properties) { m_properties = std::move(properties); }
    // Add to Library and Replace, which the stage's context menus run on the selected emitter.
    void SetLibraryExchangeCommands(std::function<void()> addToLibrary, std::function<void()> replaceEmitter)
    {
        m_addToLibrary = std::move(addToLibrary);
        m_replaceEmitter = std::move(replaceEmitter);
    }
    // The main frame's playback toggle, which mouse recording starts and stops.
    void SetPlaybackCommand(std::function<void()> togglePlayback) { m_togglePlayback = std::move(togglePlayback); }

    // The stage's layers were replaced (new or loaded project, first paint): the tree is built
    // again and chooses the current layer's selected object; the layers pane shows the rows.
    void ProjectReplaced();
    // Delete: the selected point, or every selected object of the lead selection's kind.
    void OnDelete();
    // Del and Edit > Delete: the key chosen in the graph while the graph has the keyboard focus,
    // else OnDelete.
    void OnDeleteCommand();

    // CHierarchyStage
    CStageContent* Content() override;
    bool IsPointEditing() const override;
    bool IsLayerEditing() const override;
    bool UnfinishedWorkRuns() const override;
    void SetLayerModes(bool offsetMode, bool angleMode) override;
    void RedrawFully() override;
    void MarkModified() override;
    void SelectLayerRow(int layer) override;
    void ShowProperties() override;
    void DeleteSelection() override;
    void TreeFocused() override;

    // CGraphHost
    void RepaintGraph() override;
    void RepaintStage() override;
    void MarkProjectModified() override;
    void ShowFrameNumber(int frame) override;
    void EnterFrameNumber(int number) override;
    bool EditsAllowed() const override;
    void RestoreStageCursor() override;
    void GraphFocused() override;

    // CUndoViews
    void DeleteCurrentEmitter(int updateTree) override;
    void DeleteCurrentDeflector(int updateTree) override;
    void DeleteCurrentBlocker(int updateTree) override;
    void InsertEmitterItem(int index) override;
    void InsertDeflectorItem(int index) override;
    void InsertBlockerItem(int index) override;
    void RebuildEmitterItem(int index) override;
    void ApplyTreeSelection() override;
    void ChooseWalkedSelection() override;
    void RedrawAfterUndo(bool layerChanged) override;

    // CStageEditorHost
    CUndoOperations* UndoOperations() override { return &m_undo; }
    void SelectObjectItem(int layer, int item) override;
    void DeleteDeflectorItem(int index) override;
    void DeleteBlockerItem(int index) override;
    void UpdateEmitterShapeItems(int index) override;
    void UpdateDeflectorShapeItems(int index) override;
    void UpdateBlockerShapeItems(int index) override;
    void OnAddDeflector() override;
    void OnAddBlocker() override;
    void OnEmitterProperties() override;
    void TogglePlayback() override;
    void SmoothRecordedPath(CEmitter& emitter, int startFrame) override;
    void OnAddToLibrary() override;
    void OnReplaceEmitter() override;
    bool ChooseBackgroundColor(CRgbColor& color) override;
    void RepaintLibraryPreview() override;

private:
    CLayer* CurrentLayer();
    // The stage view's layer editing modes.
    bool LayerOffsetMode() const;
    bool LayerAngleMode() const;
    // The object the stage's point and sizing modes edit is gone.
    void EndPointModes();
    // After a deletion through the tree: the item of the layer's new selection is chosen.
    void SelectCurrentObjectItem();

    CGlintmoteApp& m_app;
    CMainFrame& m_frame;
    CGlintmoteView& m_view;
    CDocumentController& m_document;
    CModelUndoViews m_modelViews;
    CUndoController m_undo;
    // Owned by their panes.
    CHierarchyView* m_hierarchy;
    CGraphView* m_graphPane;
    CLayersView* m_layers = nullptr;
    std::function<void()> m_addDeflector;
    std::function<void()> m_addBlocker;
    std::function<void()> m_properties;
    std::function<void()> m_togglePlayback;
    std::function<void()> m_addToLibrary;
    std::function<void()> m_replaceEmitter;
};
