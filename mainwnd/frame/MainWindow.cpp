/*
 * Joins the main frame, the stage view, the document and the panes into one window. The
 * constructor wires each pane's commands to the frame, attaches the document to the stage and sets
 * the frame's hooks. Hooks() builds the table of functions that the frame calls for its commands.
 * The two local adapter classes carry the project-settings and properties commands into the
 * window's members. RunStageCommand hands each stage command either to the view or to a
 * CFrameObjectCommands built for that call.
 */
#include "mainwnd/frame/MainWindow.h"

#include "mainwnd/dialogs/AboutDlg.h"
#include "mainwnd/dialogs/ContactDlg.h"
#include "mainwnd/dialogs/PreferencesCommand.h"
#include "mainwnd/dialogs/ProjectNotesDlg.h"
#include "mainwnd/dialogs/ProjectSettingsDlg.h"
#include "mainwnd/frame/LibraryCloseSave.h"
#include "mainwnd/frame/PreviewPaneRepaint.h"
#include "mainwnd/frame/ProjectSettingsCommand.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayersView.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "model/OwnedArrays.h"
#include "model/project/UndoHistory.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "stage/view/GlintmoteView.h"

namespace
{
// Project-settings adapter; each override forwards to a member of the window, which must outlive
// it.
class CMainWindowSettingsViews final : public CProjectSettingsViews
{
public:
    explicit CMainWindowSettingsViews(CMainWindow& window) : m_window(window) {}

    void PlaceStage() override { m_window.view->PlaceStage(); }
    void InvalidateLayersPane() override { m_window.layers.Layers().viewport()->update(); }
    void RepaintWithNewBackgrounds() override
    {
        // The flag is set before the full redraw, so that redraw also rebuilds the backgrounds.
        m_window.view->State().m_paint.refreshBackgrounds = true;
        m_window.panes.RedrawFully();
    }
    void InvalidatePreview() override
    {
        // With no preview pane, nothing is repainted.
        if (QWidget* preview = m_window.frame->PaneWidget(FramePane::Preview))
            RepaintPreviewPane(*preview);
    }
    void MarkModified() override { m_window.document.SetModified(true); }

private:
    CMainWindow& m_window;
};

// Properties adapter. m_libraryTexturesFreed carries over from FreeStageTextures to
// RebuildStageTextures, so the rebuild must run on the same object as the free to bring the
// library textures back.
class CMainWindowPropertiesViews final : public CPropertiesViews
{
public:
    CMainWindowPropertiesViews(CMainWindow& window, CGlintmoteApp& app) : m_window(window), m_app(app) {}

    void SuspendPreview() override { m_window.frame->SuspendPreview(); }
    // Frees the project textures, then the background tiles when they are in use. It frees the
    // library textures only when the preview owns them, and records whether it did; all of this
    // runs with the stage's context current.
    void FreeStageTextures() override
    {
        CGlintmoteView& view = *m_window.view;
        // Without a context nothing was built.
        if (!view.context())
            return;
        m_window.views.MakeStageContextCurrent();
        m_app.FreeProjectTextures();
        // Background tiles are used only with hardware GL and a nonzero m_hwBgUseTextureRAM.
        if (UsesBackgroundTiles())
            for (auto& layer : view.Content().m_layers)
                view.FreeBackgroundTextures(*layer);
        // The library's textures live in the same share group.
        m_libraryTexturesFreed = m_app.m_previewOwnsTextures != 0;
        if (m_libraryTexturesFreed)
        {
            m_app.FreeLibraryTextures();
            m_app.m_previewOwnsTextures = 0;
        }
        m_window.views.ReleaseStageContext();
    }
    void RebuildStageTextures() override
    {
        CGlintmoteView& view = *m_window.view;
        if (!view.context())
            return;
        m_window.views.MakeStageContextCurrent();
        m_app.BuildProjectTextures();
        // The library is rebuilt only if this object freed it and nothing has rebuilt it since;
        // the ownership flag is then set back to 1.
        if (m_libraryTexturesFreed && !m_app.m_previewOwnsTextures)
        {
            m_app.BuildLibraryTextures();
            m_app.m_previewOwnsTextures = 1;
        }
        m_window.views.ReleaseStageContext();
        // Only layers whose image is loaded get background textures again; this step runs after
        // the context is released.
        if (UsesBackgroundTiles())
            for (auto& layer : view.Content().m_layers)
                if (layer->m_imageLoaded)
                    view.BuildBackgroundTextures(*layer);
    }
    void SetStageFillOnly(bool fillOnly) override { m_window.view->State().m_openingStartupFile = fillOnly; }
    void ShowFrameNumber(int frame) override { m_window.frame->SetFrameNumber(frame); }
    void RedrawStage() override { m_window.panes.RedrawFully(); }
    void RebuildTree() override { m_window.panes.ProjectReplaced(); }
    void RenameDeflectorItem(const std::string& name) override { m_window.panes.Hierarchy().RenameDeflectorItem(name); }
    void RenameBlockerItem(const std::string& name) override { m_window.panes.Hierarchy().RenameBlockerItem(name); }
    void MarkModified() override { m_window.document.SetModified(true); }

private:
    bool UsesBackgroundTiles() const { return m_window.view->HardwareGL() && m_app.m_hwBgUseTextureRAM != 0; }

    CMainWindow& m_window;
    CGlintmoteApp& m_app;
    bool m_libraryTexturesFreed = false;
};
}

// Each of these three overrides forwards to the frame, the panes or the view of the window.
void CMainWindowCommandViews::ShowFrameNumber(int frame)
{
    m_window.frame->SetFrameNumber(frame);
}

void CMainWindowCommandViews::RedrawStage()
{
    m_window.panes.RedrawFully();
}

void CMainWindowCommandViews::WarpCursor(CStagePoint client)
{
    m_window.view->WarpCursor(client);
}

// Members are built in the order the header declares them, and each initializer uses earlier ones.
// For example, views needs *view, document needs doc, and stage needs view, frame and document.
// Reordering the declarations would hand out references to members not yet built.
CMainWindow::CMainWindow(CGlintmoteApp& app, CSettingsStore& settings, std::unique_ptr<CMainFrame> createdFrame)
    : frame(std::move(createdFrame)),
      view(new CGlintmoteView(app)),
      views(*view),
      doc(app),
      document(doc, &settings, app.m_recentFileCount),
      stage(*view, *frame, &document),
      panes(app, *frame, *view, document),
      layers(app, *frame, *view, document, panes),
      snapshots(doc),
      objectDialogs(frame.get(), [this] { panes.RedrawFully(); }),
      m_app(app),
      m_commandViews(*this)
{
    panes.SetLayersView(&layers.Layers());
    panes.SetCommands([this] { frame->OnAddDeflector(); }, [this] { frame->OnAddBlocker(); });
    panes.SetPropertiesCommand([this] { frame->OnEmitterProperties(); });
    panes.SetPlaybackCommand([this] { stage.TogglePlayback(); });
    // The document is attached to the stage's content and views before DeleteContents runs on it.
    doc.AttachStage(&view->Content(), &views);
    doc.DeleteContents();
    views.SetProjectReplaced([this] {
        panes.ProjectReplaced();
        // The frame box and the particle count show the new project's; what they showed before
        // belongs to the old one.
        frame->SetFrameNumber(m_app.m_currentFrame);
        frame->ShowParticleCount();
    });
    stage.SetPanes(&panes);
    // The stage shows the project as every edit leaves it.
    document.SetEditedCallback([this] { view->ProjectChanged(); });
    frame->SetDocumentController(&document);
    // The hooks go in last, once every member they capture exists.
    frame->SetHooks(Hooks());
}

CMainFrameHooks CMainWindow::Hooks()
{
    CMainFrameHooks hooks;
    CGraphModel& graph = panes.Graph().Model();
    hooks.redrawGraph = [this] { panes.RepaintGraph(); };
    // The graph is captured by reference from the panes; the destructor resets the frame first, so
    // these hooks are not left holding it.
    hooks.rememberGraphPlayOrigin = [&graph] { graph.RememberPlayStartOrigin(); };
    hooks.rewindGraph = [&graph](bool toPlayStart) { graph.RewindFrameOrigin(toPlayStart); };
    hooks.deleteSelection = [this] { panes.OnDeleteCommand(); };
    hooks.showPreferences = [this] { ShowPreferences(m_app, *view, frame->m_useHWOpenGL, frame.get()); };
    hooks.undo = [this] { panes.Undo().Undo(); };
    hooks.redo = [this] { panes.Undo().Redo(); };
    hooks.readStageState = [this](CFrameCommandState& state) { ReadStageState(state); };
    hooks.stageCommand = [this](FrameStageCommand command) { RunStageCommand(command); };
    hooks.nudge = [this](int dx, int dy, bool wholePath) { ObjectCommands().Nudge(dx, dy, wholePath); };
    hooks.enterGraphValue = [this] { panes.Graph().OnEnterValue(); };
    hooks.enterGraphFrame = [this] { panes.Graph().OnEnterFrame(); };
    hooks.showProjectNotes = [this] {
        // Edits doc.m_notes in place and marks the document modified through the callback.
        CProjectNotesDlg dialog(doc.m_notes, [this] { document.SetModified(true); }, frame.get());
        dialog.exec();
    };
    hooks.editProjectSettings = [this] {
        // The adapter and the context live only for this one call.
        CMainWindowSettingsViews settingsViews(*this);
        CProjectSettingsContext context{m_app, view->Content(), doc.m_notes, settingsViews, frame.get()};
        EditProjectSettings(context, [](CProjectSettingsDlg& dialog) { return dialog.exec() == QDialog::Accepted; });
    };
    hooks.editProperties = [this] { EditProperties(); };
    hooks.showContact = [this] {
        CContactDlg dialog(frame.get());
        dialog.exec();
    };
    hooks.showAbout = [this] {
        CAboutDlg dialog(frame.get());
        dialog.exec();
    };
    hooks.saveOutput = [this] { view->SaveOutput(true); };
    hooks.toggleSelectMode = [this] { view->State().m_selectMode = !view->State().m_selectMode; };
    hooks.toggleShowParticles = [this] { view->ToggleShowParticles(); };
    hooks.showParticles = [this] { return view->State().m_paint.showParticles; };
    hooks.saveLibrary = [this] { return SaveLibrary(); };
    hooks.stopSimulationWork = [this](std::function<void()> closeAgain) {
        return view->StopSimulationWork(std::move(closeAgain));
    };
    hooks.releaseGraphics = [this] { ReleaseGraphics(); };
    hooks.cancelMouseEdit = [this] { view->Editor().CancelMouseEdit(); };
    return hooks;
}

// Fills the state that the frame's command enables read. An emitter counts as selected only at or
// above the layer's FirstStageEmitter; a deflector or blocker counts at any index from 0. With no
// current layer, both selection and layerHasObjects are false.
void CMainWindow::ReadStageState(CFrameCommandState& state)
{
    const CStageViewState& stage = view->State();
    const CStageContent& content = stage.m_content;
    const CObjectEditModes& modes = stage.m_editModes;
    const CLayer* layer = ElementAt(content.m_layers, content.m_currentLayer);
    state.selection = layer && (content.m_selEmitter >= static_cast<int>(layer->FirstStageEmitter()) ||
                                content.m_selDeflector >= 0 || content.m_selBlocker >= 0);
    state.layerOffsetMode = stage.m_paint.layerOffsetMode;
    state.selectMode = stage.m_selectMode;
    state.addingPoints = modes.addingPoints;
    state.movingPoint = modes.movingPoint;
    state.insertingPoint = modes.insertingPoint;
    // Sizing on either axis counts as sizing.
    state.sizingRadius = modes.sizingRadiusX || modes.sizingRadiusY;
    state.moveMode = modes.moveMode;
    state.stageButtonHeld = stage.m_mouseDown;
    state.graphButtonHeld = panes.Graph().Model().m_buttonDown != 0;
    state.clipboardHolds = view->Clipboard().HoldsEmitters() || view->Clipboard().HoldsDeflectors() || view->Clipboard().HoldsBlockers();
    state.layerHasObjects =
        layer && !(layer->m_emitters.empty() && layer->m_deflectors.empty() && layer->m_blockers.empty());
    // The undo position and the entry count are copied as they stand.
    state.undoPos = m_app.m_undoHistory.m_undoPos;
    state.undoCount = m_app.m_undoHistory.EntryCount();
}

// A fresh command object is made on each call, over the current state, editor and panes.
CFrameObjectCommands CMainWindow::ObjectCommands()
{
    return CFrameObjectCommands(m_app, view->State(), view->Editor(), panes, m_commandViews);
}

// Each stage command goes to one view or object call; a value with no case does nothing.
void CMainWindow::RunStageCommand(FrameStageCommand command)
{
    switch (command)
    {
    case FrameStageCommand::Copy:
        view->OnEditCopy();
        break;
    case FrameStageCommand::Cut:
        view->OnEditCut();
        break;
    case FrameStageCommand::Paste:
        view->OnEditPaste();
        break;
    case FrameStageCommand::SelectAll:
        view->Editor().SelectAllOnLayer();
        break;
    case FrameStageCommand::Zoom:
        view->OnZoom();
        break;
    case FrameStageCommand::Scroll:
        view->OnScroll();
        break;
    case FrameStageCommand::SelectNext:
        // The argument is the step: 1 selects the next object and -1 the previous.
        ObjectCommands().SelectNext(1);
        break;
    case FrameStageCommand::SelectPrevious:
        ObjectCommands().SelectNext(-1);
        break;
    case FrameStageCommand::NextKey:
        // true jumps to the next key and false to the previous one.
        ObjectCommands().JumpToKey(true);
        break;
    case FrameStageCommand::PreviousKey:
        ObjectCommands().JumpToKey(false);
        break;
    case FrameStageCommand::DeleteKey:
        ObjectCommands().DeleteKey();
        break;
    case FrameStageCommand::Move:
        ObjectCommands().Move();
        break;
    }
}

// The adapter lives only for this call; m_emitterDialog may still be null here.
void CMainWindow::EditProperties()
{
    CMainWindowPropertiesViews propertiesViews(*this, m_app);
    CPropertiesContext context{m_app, view->Content(), panes.Undo(), snapshots, propertiesViews, m_emitterDialog.get(),
                               objectDialogs};
    EditStageObjectProperties(context);
}

// Each call gives a new adapter, with its own record of freed library textures.
std::unique_ptr<CPropertiesViews> CMainWindow::MakePropertiesViews()
{
    return std::make_unique<CMainWindowPropertiesViews>(*this, m_app);
}

bool CMainWindow::SaveLibrary()
{
    // Passes the library-modified flag and the Save As callback, which may be empty if none was
    // set.
    return SaveLibraryBeforeClose(m_app, frame->m_libraryModified, m_saveLibraryAs);
}

// Unlike FreeStageTextures, this frees the library textures without checking who owns them. It
// also frees every layer's background textures, whatever the tile setting.
void CMainWindow::ReleaseGraphics()
{
    // Without a context nothing was ever built.
    if (!view->context())
        return;
    views.MakeStageContextCurrent();
    // The library's textures belong to the share group that the stage's context is part of.
    m_app.FreeLibraryTextures();
    m_app.FreeProjectTextures();
    for (auto& layer : view->Content().m_layers)
        view->FreeBackgroundTextures(*layer);
    views.ReleaseStageContext();
}
