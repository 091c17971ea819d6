#pragma once

// The program's window as a whole: the main frame with the stage view in its stage pane, the
// project tree and the graph in theirs, the project document on the stage and the document
// commands, joined to one another.

#include <functional>
#include <memory>

#include "mainwnd/frame/FrameObjectCommands.h"
#include "mainwnd/frame/LayersPaneLink.h"
#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/frame/ProjectPanes.h"
#include "mainwnd/frame/PropertiesCommand.h"
#include "mainwnd/frame/StageObjectDialogs.h"
#include "mainwnd/frame/StageViewAdapter.h"
#include "model/project/GlintmoteDoc.h"
#include "platform/ui/DocumentController.h"
#include "stage/view/StageProjectViews.h"

class CGlintmoteView;
struct CMainWindow;

// The frame's commands on the stage's objects reach the frame counter, the stage and the
// cursor through this.
class CMainWindowCommandViews final : public CFrameCommandViews
{
public:
    explicit CMainWindowCommandViews(CMainWindow& window) : m_window(window) {}

    void ShowFrameNumber(int frame) override;
    void RedrawStage() override;
    void WarpCursor(CStagePoint client) override;

private:
    CMainWindow& m_window;
};

struct CMainWindow
{
    CMainWindow(CGlintmoteApp& app, CSettingsStore& settings, std::unique_ptr<CMainFrame> createdFrame);
    // The windows go first, while the links they call into still exist.
    ~CMainWindow() { frame.reset(); }
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    // Save Library As, which the close offers when the library's own file cannot be written.
    void SetLibrarySaveAs(std::function<bool()> saveLibraryAs) { m_saveLibraryAs = std::move(saveLibraryAs); }
    // The Emitter Properties dialog; until one is set an emitter's properties do not open.
    void SetEmitterDialogRunner(std::unique_ptr<CEmitterDialogRunner> runner) { m_emitterDialog = std::move(runner); }
    // The Properties command on the stage's selection.
    void EditProperties();
    // The windows as the commands that open the Emitter Properties dialog use them.
    std::unique_ptr<CPropertiesViews> MakePropertiesViews();

    std::unique_ptr<CMainFrame> frame;
    // Owned by the frame's stage pane.
    CGlintmoteView* view;
    CStageProjectViews views;
    CGlintmoteDoc doc;
    CDocumentController document;
    CStageViewAdapter stage;
    CProjectPanes panes;
    CLayersPaneLink layers;
    CDocumentSnapshotStore snapshots;
    CQtStageObjectDialogs objectDialogs;

private:
    CMainFrameHooks Hooks();
    void ReadStageState(CFrameCommandState& state);
    void RunStageCommand(FrameStageCommand command);
    CFrameObjectCommands ObjectCommands();
    // At close: writes the modified emitter library, or lets the user choose what happens when
    // that fails. False when the close is to stop.
    bool SaveLibrary();
    // Frees the shape textures and the layers' background tiles with the stage's context current,
    // while it still exists.
    void ReleaseGraphics();

    CGlintmoteApp& m_app;
    std::unique_ptr<CEmitterDialogRunner> m_emitterDialog;
    std::function<bool()> m_saveLibraryAs;
    CMainWindowCommandViews m_commandViews;
};
