#pragma once

// The main window: the Main, Playback and Nudge toolbars, the frame-number edit, the status
// bar, the six panes in nested splitters, the saved layout, playback pacing and the frame
// counter through which every move to another frame passes.

#include <QMainWindow>
#include <QRect>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <tuple>
#include <functional>
#include <optional>
#include <string>

#include "mainwnd/frame/CommandGate.h"
#include "mainwnd/frame/FrameCommandRules.h"
#include "mainwnd/frame/PaneLayout.h"
#include "mainwnd/frame/StatusMessagePane.h"
#include "mainwnd/frame/ToolbarImages.h"
#include "mainwnd/playback/FrameRateMeter.h"
#include "mainwnd/playback/PlaybackTimer.h"
#include "platform/ui/LockKeys.h"

class CDocumentController;
class CFloatingToolBars;
class CGlintmoteApp;
class CSettingsStore;
class CSplashScreen;
class CStageViewLink;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

// The panes, by the view each holds.
enum class FramePane { Layers, Hierarchy, Stage, Graph, Preview, Library };

// The commands that the frame hands to the stage and its panes.
enum class FrameStageCommand
{
    Copy,
    Cut,
    Paste,
    SelectAll,
    Zoom,
    Scroll,
    SelectNext,
    SelectPrevious,
    NextKey,
    PreviousKey,
    DeleteKey,
    Move,
};

// What the frame asks of parts that are not built into it.
struct CMainFrameHooks
{
    // The library preview pauses its redraws before a command changes the frame; true when it
    // did pause.
    std::function<bool()> suspendPreview;
    // Frames the library preview drew since the last call, when there is a preview.
    std::function<std::optional<unsigned>()> takePreviewFramesDrawn;
    std::function<void()> redrawGraph;
    // Play remembers the graph's first shown frame; Rewind takes it back there (true) or to
    // frame 0.
    std::function<void()> rememberGraphPlayOrigin;
    std::function<void(bool toPlayStart)> rewindGraph;
    // The Delete command on the stage's selection.
    std::function<void()> deleteSelection;
    // The undo history's Undo and Redo.
    std::function<void()> undo;
    std::function<void()> redo;
    // The stage's and the undo history's part of the command state: the selection, the modes,
    // the clipboard, the undo position.
    std::function<void(CFrameCommandState&)> readStageState;
    std::function<void(FrameStageCommand)> stageCommand;
    // Nudge by (dx, dy) stage pixels; `wholePath` moves every key.
    std::function<void(int dx, int dy, bool wholePath)> nudge;
    // The graph's N and F keys.
    std::function<void()> enterGraphValue;
    std::function<void()> enterGraphFrame;
    // The Project Notes, Project Settings, contact and About dialogs.
    std::function<void()> showProjectNotes;
    std::function<void()> editProjectSettings;
    // The Properties command on the stage's selection.
    std::function<void()> editProperties;
    std::function<void()> showContact;
    std::function<void()> showAbout;
    // The Preferences dialog; until it is set the menu entry stays grey.
    std::function<void()> showPreferences;
    // The stage's select mode (A).
    std::function<void()> toggleSelectMode;
    // Save Output starts or stops writing output.
    std::function<void()> saveOutput;
    // The stage's Show Particles switch and its state.
    std::function<void()> toggleShowParticles;
    std::function<bool()> showParticles;
    // Stops the library preview for good; called at close before releaseGraphics.
    std::function<void()> shutDownPreview;
    // Playback has stopped: the library preview may play again.
    std::function<void()> playbackStopped;
    // Writes the emitter library; called at close when it was modified, before the settings are
    // saved. False when the close is to stop.
    std::function<bool()> saveLibrary;
    // Stops long simulation work that the close came in during, as its Cancel does, and runs
    // the given close again once the stage has stopped; false when none runs.
    std::function<bool(std::function<void()> closeAgain)> stopSimulationWork;
    // Frees the OpenGL resources of the stage and the preview while their contexts still
    // exist; called at close after playback stops, before the views are destroyed.
    std::function<void()> releaseGraphics;
    // Ends a mouse edit of the stage as its right-click cancel does; called first at close.
    std::function<void()> cancelMouseEdit;
};

class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    CMainFrame(CGlintmoteApp& app, CSettingsStore& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the bars, the panes and the splash; every step runs. False when the window
    // cannot be used.
    bool Create(bool showSplash);
    // Shows the splash over the window, unless it is up. Showing it gives the window its native
    // window, after which the window can no longer be placed by its frame.
    void ShowSplash();
    // Applies the saved layout; true on the first run (nothing saved), when the caller keeps
    // the toolbars' default places instead of restoring their saved state.
    bool RestorePaneLayout(const CScreenLimits& screen);
    // Shows the window normal or maximised, as the restored layout says.
    void ShowRestored();
    void SavePaneLayout();
    // The toolbars' saved state; false when there is none that applies.
    bool RestoreToolbarState();
    // The toolbars as the last session left them, or in one row on the first run and when no
    // saved state applies. A bar restored floating gets a window of its own that belongs to the
    // frame's: call it once the stage's OpenGL view is in its pane, whose joining replaces the
    // frame's window.
    void RestoreToolbars();

    void SetHooks(CMainFrameHooks hooks) { m_hooks = std::move(hooks); }
    // The library preview's hooks, set once the preview pane exists.
    void SetPreviewHooks(std::function<bool()> suspendPreview,
                         std::function<std::optional<unsigned>()> takePreviewFramesDrawn,
                         std::function<void()> shutDownPreview, std::function<void()> playbackStopped = {});
    // The stage view, put into the stage pane in place of its placeholder.
    void SetStageView(CStageViewLink* stage);
    // A later view, put into its pane in place of the empty one.
    void SetPaneWidget(FramePane pane, QWidget* widget);
    QWidget* PaneWidget(FramePane pane) const;
    void SetDocumentController(CDocumentController* controller);

    // Playback pacing: the stage's Play starts it, Stop stops it; both may repeat.
    void StartPlayback();
    void StopPlayback();
    bool IsPlaybackRunning() const { return m_playback.IsRunning(); }

    // Shows the 0-based frame as frame + 1 and moves the project there (or, while playing,
    // refreshes the particle count), even when the edit already shows that number.
    void SetFrameNumber(int frame);
    // The live particles of the project on the stage, in the status bar's particle-count pane.
    void ShowParticleCount();
    bool MouseEditInProgress() const;
    // A mouse edit, a drag with a button held on the stage or in the graph, or the catch-up
    // runs: the window's commands are grey and refused, those that change only its look aside.
    bool UnfinishedWorkRuns() const;
    int GetFrameNumber() const;
    void OnFrameNumberChange();
    // Pauses the library preview before a command changes the frame, the selection or the
    // objects; when it did pause, the stage takes the keyboard focus.
    void SuspendPreview();
    // Pauses the library preview where a pane takes the focus, which stays there; true when
    // it did pause.
    bool PausePreview();
    // Playback has stopped, by Stop, at the end of an output or by a Cancel.
    void PlaybackStopped();

    // The stage's first paint: from now on a click closes the splash.
    void SetStageReady();
    bool IsStageReady() const { return m_stageReady != 0; }
    // The stage's long simulation work runs (CStageViewLink::IsCatchingUp).
    bool IsCatchingUp() const;
    // A close has begun (it may still ask about unsaved work) or has ended.
    bool IsClosing() const { return m_closing; }
    CSplashScreen* Splash() const { return m_splash; }

    // The status bar's frame-rate display, every 2000 ms from the first show.
    void OnFrameRateTimer();
    // The Add Deflector and Add Blocker modes: each switches the other off when it comes on.
    void OnAddDeflector();
    void OnAddBlocker();
    // Project Settings, while stopped.
    void OnProjectSettings();
    // Properties of the stage's selected object (Alt+Enter), while stopped.
    void OnEmitterProperties();
    // Small (true) or large toolbar buttons; nothing happens when the size does not change.
    void OnButtonSize(bool small);
    // The Play button shows the stop picture while playback runs.
    void SetPlayButtonStopImage(bool stop);
    // The Save Output button shows the stop picture while output is written.
    void SetSaveOutputButtonStopImage(bool stop);
    // The frame being written of the output's range, in the status bar.
    void ShowOutputProgress(int frame, int startFrame, int endFrame);
    // A message in the status bar's message pane that stays until the next one; a command's
    // prompt shows over it while the pointer rests on the command.
    void ShowStatusMessage(const QString& text);
    // The lock states come from `reader` from now on, in place of the window system's.
    void SetLockKeyReader(std::unique_ptr<CLockKeyReader> reader);
    // Enables the playback and document commands for the current state; run after playback
    // starts or stops and after every move to another frame.
    void UpdateCommandStates();
    QAction* NextFrameAction() const { return m_nextFrameAction; }
    QAction* PreviousFrameAction() const { return m_previousFrameAction; }

    QToolBar* MainToolBar() const { return m_mainToolBar; }
    QToolBar* PlaybackBar() const { return m_playbackBar; }
    QToolBar* NudgeBar() const { return m_nudgeBar; }
    QLineEdit* FrameEdit() const { return m_frameEdit; }
    QLabel* ParticleCountPane() const { return m_particleCountPane; }
    QLabel* FrameRatePane() const { return m_frameRatePane; }
    // Caps Lock, Num Lock, Scroll Lock.
    const std::array<QLabel*, 3>& LockKeyPanes() const { return m_lockKeyPanes; }
    QAction* PlayAction() const { return m_playAction; }
    QAction* UndoAction() const { return m_undoAction; }
    QAction* RedoAction() const { return m_redoAction; }
    QAction* ShowParticlesAction() const { return m_showParticlesAction; }
    QAction* SaveOutputAction() const { return m_saveOutputAction; }
    QAction* AddDeflectorAction() const { return m_addDeflectorAction; }
    QAction* AddBlockerAction() const { return m_addBlockerAction; }
    QAction* RewindAction() const { return m_rewindAction; }
    QAction* CommandAction(FrameStageCommand command) const;
    QAction* DeleteAction() const { return m_deleteAction; }
    QAction* HelpTopicsAction() const { return m_helpTopicsAction; }
    QAction* PreferencesAction() const { return m_preferencesAction; }
    // Left, Up, Right, Down.
    const std::array<QAction*, 4>& NudgeActions() const { return m_nudgeActions; }
    // F6 (+1) and Shift+F6 (-1): the keyboard focus goes to the next or previous pane.
    void FocusNextPane(int step);
    // The toolbar button and the View menu's entry.
    const std::vector<QAction*>& ProjectSettingsActions() const { return m_projectSettingsActions; }
    QAction* PropertiesAction() const { return m_propertiesAction; }
    // Whether New and Open may run now, as their entries show it.
    bool IsNewOrOpenEnabled() const;

    int m_hardwareGL = 0;
    int m_useHWOpenGL = 0;
    int m_libraryModified = 0;
    int m_modeChanged = 0;
    int m_allFloating = 0;

signals:
    // Play on the Playback bar; the stage starts or stops playing.
    void PlayToggled();
    // The window closed, everything saved: the program ends, whatever other windows are open.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateToolBars();
    QAction* AddButton(QToolBar* bar, ButtonPicture picture, const QString& text);
    void CreateFrameEdit();
    void CreateStatusBar();
    void ShowMessagePane();
    // The widget is part of the window: a child, a menu opened from one, or a floating
    // toolbar, but nothing of a dialog.
    bool IsPartOfWindow(const QWidget* widget) const;
    void UpdateLockKeyPanes();
    void CreatePanes();
    void CreateFileMenu();
    void CreateViewMenu();
    void CreateEditMenu();
    void CreatePlaybackMenu();
    void CreateObjectMenu();
    void CreateHelpMenu();
    // An action of the frame that hands the command on to the stage.
    QAction* NewStageCommand(FrameStageCommand command, const QString& text, const QKeySequence& key);
    // Carries the command out unless it is grey in the present state.
    void RunStageCommand(FrameStageCommand command);
    // The state the commands' enables follow, read now.
    CFrameCommandState CommandState() const;
    CFrameCommandEnables CommandEnables() const;
    // The key is a shortcut of a command that is grey now.
    bool IsGreyCommandKey(const QKeySequence& key) const;
    // The commands of the menu bar, the toolbars (docked or floating) and the keys.
    std::vector<QAction*> WindowActions() const;
    // An action of the window or of one of its panes.
    bool IsWindowCommand(const QObject* object) const;
    // The command runs while unfinished work does.
    bool StaysOpen(const QAction* action) const;
    void OnNudge(int dx, int dy);
    // A window-wide key that runs the hook.
    QAction* AddKeyCommand(const QString& text, const QKeySequence& key, const std::function<void()>& hook);
    void UpdateRecentFiles();
    void UpdateTitle();
    void ApplyButtonSize();
    // A number typed into the frame-number edit moves to its frame once: when the typing pauses,
    // at Enter, when the edit loses the keyboard, or before a command's key typed there acts.
    void OnFrameNumberTyped();
    void MoveToTypedFrame();
    // Enter in the frame-number edit: the keyboard goes back to the stage.
    void OnFrameNumberEntered();
    // Moves the project to the edit's frame. A number typed into the edit keeps the keyboard
    // there while the rest of it comes; any other move hands it to the stage.
    void MoveToEditFrame(bool typed);
    void StepFrame(int direction);
    void OnPlay();
    void OnRewind();
    void SetButtonPicture(QAction* button, ButtonPicture picture);
    static void RunHook(const std::function<void()>& hook);
    void SaveOnClose();
    // Opens the file dropped on the window once Open may run.
    void OpenDroppedFile();
    // Gives the restored widths and heights to the splitters' first panes.
    void ApplyPaneSizes();
    // At the first show: the restored sizes, kept for the window's next size when it opens
    // maximised.
    void ApplyRestoredPaneSizes();

    CGlintmoteApp& m_app;
    CSettingsStore& m_settings;
    CMainFrameHooks m_hooks;
    CStageViewLink* m_stage = nullptr;
    CDocumentController* m_document = nullptr;

    QToolBar* m_mainToolBar = nullptr;
    QToolBar* m_playbackBar = nullptr;
    QToolBar* m_nudgeBar = nullptr;
    CFloatingToolBars* m_floatingBars = nullptr;
    std::vector<std::pair<QAction*, ButtonPicture>> m_buttons;
    QAction* m_playAction = nullptr;
    QAction* m_rewindAction = nullptr;
    QAction* m_nextFrameAction = nullptr;
    QAction* m_previousFrameAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_showParticlesAction = nullptr;
    QAction* m_saveOutputAction = nullptr;
    QAction* m_selectAction = nullptr;
    QAction* m_addDeflectorAction = nullptr;
    QAction* m_addBlockerAction = nullptr;
    std::vector<QAction*> m_newOrOpenActions;
    std::vector<QAction*> m_saveActions;
    QAction* m_saveAsAction = nullptr;
    std::vector<QAction*> m_projectSettingsActions;
    QAction* m_propertiesAction = nullptr;
    std::vector<std::pair<FrameStageCommand, QAction*>> m_stageCommands;
    QAction* m_deleteAction = nullptr;
    QAction* m_helpTopicsAction = nullptr;
    QAction* m_preferencesAction = nullptr;
    QAction* m_smallButtonsAction = nullptr;
    QAction* m_largeButtonsAction = nullptr;
    std::array<QAction*, 4> m_nudgeActions{};
    // The commands that run while unfinished work does: the toolbar and status bar switches and
    // the button sizes, which change only the window's look, and Exit, whose close ends the work
    // first as its cancel does.
    std::vector<QAction*> m_openActions;
    CCommandGate m_gate{[this](const QAction* action) { return StaysOpen(action); }};
    QLineEdit* m_frameEdit = nullptr;
    QToolButton* m_frameUp = nullptr;
    QToolButton* m_frameDown = nullptr;
    // Time since an up/down button was pressed, for the held button's speed-up.
    QElapsedTimer m_spinHeld;
    QLabel* m_particleCountPane = nullptr;
    QLabel* m_frameRatePane = nullptr;
    std::array<QLabel*, 3> m_lockKeyPanes{};
    std::unique_ptr<CLockKeyReader> m_lockKeys;
    CStatusMessagePane m_messagePane;
    QMenu* m_recentMenu = nullptr;

    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_leftSplitter = nullptr;
    QSplitter* m_middleSplitter = nullptr;
    QSplitter* m_rightSplitter = nullptr;
    std::array<QWidget*, 6> m_panes{};

    // The layout read at start-up, applied again at the first show and, when the window opens
    // maximised, once more at its maximised size.
    std::optional<CPaneLayout> m_restoredPaneSizes;
    // The saved normal place (frame corner, client size) of a window that opened maximised and
    // has not been normal since.
    std::optional<QRect> m_unshownNormalPlace;
    CSplashScreen* m_splash = nullptr;
    // Nothing was saved: the toolbars keep their first places.
    bool m_firstRun = false;
    int m_stageReady = 0;
    bool m_shown = false;
    bool m_closing = false;

    CPlaybackTimer m_playback;
    QTimer m_frameRateTimer;
    QTimer m_commandStateTimer;
    // A file dropped while Open was grey, and the look whether it may open now.
    std::string m_droppedFile;
    QTimer m_droppedFileRetry;
    // Runs from each key typed into the frame-number edit to the move to the frame typed.
    QTimer m_frameTypingPause;
    bool m_typedFrameWaits = false;
    CFrameRateMeter m_frameRateMeter;
};
