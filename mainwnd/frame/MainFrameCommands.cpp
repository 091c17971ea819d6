// The main frame's toolbars, the frame-number edit and the commands they carry, with the rules
// that enable, tick and picture their buttons.
#include "mainwnd/frame/MainFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <algorithm>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwnd/frame/CommandPrompts.h"
#include "mainwnd/frame/FrameBoxWidth.h"
#include "mainwnd/frame/StageViewLink.h"
#include "mainwnd/playback/FrameNumberText.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/KeyboardToWindow.h"

namespace
{
// Both sizes are picked by the same flag, which every caller reads as m_app.m_smallButtons being
// nonzero, so icons and buttons always switch size together.
int ImageSize(bool small) { return small ? kSmallImageSize : kLargeImageSize; }
int ButtonSize(bool small) { return small ? kSmallButtonSize : kLargeButtonSize; }

// Maps each stage command to the enable flag that rules it; paired commands share one flag
// (SelectNext and SelectPrevious use selectNext, NextKey and PreviousKey use keyJumps).
// UpdateCommandStates uses it to grey the actions and RunStageCommand uses it to refuse late
// clicks, so both follow the same rule.
bool IsStageCommandEnabled(FrameStageCommand command, const CFrameCommandEnables& enables)
{
    switch (command)
    {
    case FrameStageCommand::Copy:
        return enables.copy;
    case FrameStageCommand::Cut:
        return enables.cut;
    case FrameStageCommand::Paste:
        return enables.paste;
    case FrameStageCommand::SelectAll:
        return enables.selectAll;
    case FrameStageCommand::SelectNext:
    case FrameStageCommand::SelectPrevious:
        return enables.selectNext;
    case FrameStageCommand::NextKey:
    case FrameStageCommand::PreviousKey:
        return enables.keyJumps;
    case FrameStageCommand::Move:
        return enables.move;
    // They arm a drag of the view, which the held button or the edit's closing click would start,
    // ending the edit without its records.
    case FrameStageCommand::Zoom:
    case FrameStageCommand::Scroll:
        return enables.others;
    case FrameStageCommand::DeleteKey:
        return enables.deleteKey;
    }
    // A value outside the listed enumerators falls out of the switch and counts as disabled.
    return false;
}

// The object name is what QMainWindow::saveState and restoreState use to tell the bars apart. Each
// bar starts hidden and is shown later, either on a first run or when its saved state is restored.
QToolBar* NewToolBar(QMainWindow* frame, const QString& title)
{
    auto* bar = new QToolBar(title, frame);
    bar->setObjectName(title);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
    return bar;
}
}

// Records the action with its picture in m_buttons. ApplyButtonSize can then redraw every such
// icon at a new size, and SetButtonPicture can swap one; an action made any other way keeps the
// icon it was made with.
QAction* CMainFrame::AddButton(QToolBar* bar, ButtonPicture picture, const QString& text)
{
    QAction* action = bar->addAction(ButtonIcon(picture, ImageSize(m_app.m_smallButtons != 0)), text);
    m_buttons.emplace_back(action, picture);
    return action;
}

// Must run before the first UpdateCommandStates, which dereferences m_playAction, m_undoAction and
// the other actions made here without checking them. CreateFrameEdit adds to m_playbackBar
// afterwards, so it must also run after this.
void CMainFrame::CreateToolBars()
{
    m_mainToolBar = NewToolBar(this, "Main Toolbar");
    m_nudgeBar = NewToolBar(this, "Nudge");
    m_playbackBar = NewToolBar(this, "Playback");

    QAction* newAction = AddButton(m_mainToolBar, ButtonPicture::New, "New");
    QAction* openAction = AddButton(m_mainToolBar, ButtonPicture::Open, "Open");
    QAction* saveAction = AddButton(m_mainToolBar, ButtonPicture::Save, "Save");
    // UpdateCommandStates enables whatever these lists hold by one flag each (newOrOpen and save);
    // here they hold only the toolbar buttons.
    m_newOrOpenActions = {newAction, openAction};
    m_saveActions = {saveAction};
    // The buttons follow the state on a timer: a click may come before a button turned grey.
    connect(newAction, &QAction::triggered, this, [this] {
        if (m_document && CommandEnables().newOrOpen)
            m_document->New();
    });
    connect(openAction, &QAction::triggered, this, [this] {
        if (m_document && CommandEnables().newOrOpen)
            m_document->OpenWithDialog();
    });
    connect(saveAction, &QAction::triggered, this, [this] {
        if (m_document && CommandEnables().save)
            m_document->Save();
    });
    // Each clipboard command gets two shortcuts and is recorded in m_stageCommands, so
    // UpdateCommandStates greys it and CommandAction can find it.
    const std::tuple<FrameStageCommand, ButtonPicture, const char*, QList<QKeySequence>> clipboard[] = {
        {FrameStageCommand::Cut, ButtonPicture::Cut, "Cu&t", {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {FrameStageCommand::Copy, ButtonPicture::Copy, "&Copy", {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {FrameStageCommand::Paste, ButtonPicture::Paste, "&Paste",
         {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
    };
    for (const auto& [command, picture, text, keys] : clipboard) {
        QAction* action = AddButton(m_mainToolBar, picture, text);
        action->setShortcuts(keys);
        // The init-capture is needed because a lambda cannot capture a structured binding directly
        // in C++17.
        connect(action, &QAction::triggered, this, [this, command = command] { RunStageCommand(command); });
        m_stageCommands.emplace_back(command, action);
    }
    m_mainToolBar->addSeparator();
    m_undoAction = AddButton(m_mainToolBar, ButtonPicture::Undo, "&Undo");
    m_redoAction = AddButton(m_mainToolBar, ButtonPicture::Redo, "&Redo");
    m_undoAction->setShortcuts({QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")});
    m_redoAction->setShortcut(QKeySequence("Ctrl+Y"));
    // The buttons follow the state on a timer: a key may come before they turned grey.
    connect(m_undoAction, &QAction::triggered, this, [this] {
        // The enables are read fresh at trigger time; UpdateCommandStates afterwards shows the new
        // undo/redo state at once instead of at the next timer tick.
        if (!CommandEnables().undo)
            return;
        SuspendPreview();
        RunHook(m_hooks.undo);
        UpdateCommandStates();
    });
    connect(m_redoAction, &QAction::triggered, this, [this] {
        if (!CommandEnables().redo)
            return;
        SuspendPreview();
        RunHook(m_hooks.redo);
        UpdateCommandStates();
    });
    m_mainToolBar->addSeparator();
    QAction* projectSettings = AddButton(m_mainToolBar, ButtonPicture::ProjectSettings, "Project Settings");
    m_projectSettingsActions.push_back(projectSettings);
    connect(projectSettings, &QAction::triggered, this, &CMainFrame::OnProjectSettings);
    m_selectAction = AddButton(m_mainToolBar, ButtonPicture::Select, "&Select Mode");
    m_addDeflectorAction = AddButton(m_mainToolBar, ButtonPicture::AddDeflector, "Add Deflector");
    m_addBlockerAction = AddButton(m_mainToolBar, ButtonPicture::AddBlocker, "Add Blocker");
    m_selectAction->setShortcut(QKeySequence(Qt::Key_A));
    // Qt toggles a checkable action's tick on click, but the tick shown is reset by
    // UpdateCommandStates from state.selectMode and the two app mode flags.
    for (QAction* mode : {m_selectAction, m_addDeflectorAction, m_addBlockerAction})
        mode->setCheckable(true);
    connect(m_selectAction, &QAction::triggered, this, [this] {
        if (!CommandEnables().others)
            return;
        SuspendPreview();
        RunHook(m_hooks.toggleSelectMode);
        UpdateCommandStates();
    });
    connect(m_addDeflectorAction, &QAction::triggered, this, &CMainFrame::OnAddDeflector);
    connect(m_addBlockerAction, &QAction::triggered, this, &CMainFrame::OnAddBlocker);
    // It starts with the hidden picture; UpdateCommandStates swaps both picture and tick from the
    // showParticles hook.
    m_showParticlesAction = AddButton(m_mainToolBar, ButtonPicture::ParticlesHidden, "S&how Particles");
    m_showParticlesAction->setCheckable(true);
    connect(m_showParticlesAction, &QAction::triggered, this, [this] {
        if (!CommandEnables().stoppedOnly)
            return;
        SuspendPreview();
        RunHook(m_hooks.toggleShowParticles);
        UpdateCommandStates();
    });
    // Move is recorded like the clipboard commands, so IsStageCommandEnabled rules it through
    // enables.move.
    QAction* move = AddButton(m_mainToolBar, ButtonPicture::Move, "&Move");
    move->setShortcut(QKeySequence(Qt::Key_M));
    connect(move, &QAction::triggered, this, [this] { RunStageCommand(FrameStageCommand::Move); });
    m_stageCommands.emplace_back(FrameStageCommand::Move, move);

    m_rewindAction = AddButton(m_playbackBar, ButtonPicture::Rewind, "&Rewind");
    m_playAction = AddButton(m_playbackBar, ButtonPicture::Play, "&Play");
    m_playAction->setShortcuts({QKeySequence(Qt::Key_Space), QKeySequence("Ctrl+Space")});
    m_rewindAction->setShortcut(QKeySequence("Ctrl+R"));
    connect(m_rewindAction, &QAction::triggered, this, &CMainFrame::OnRewind);
    // Next and Previous Frame sit on no toolbar; adding them to the frame with addAction is what
    // makes their arrow-key shortcuts live.
    m_nextFrameAction = new QAction("&Next Frame", this);
    m_nextFrameAction->setShortcut(Qt::Key_Right);
    connect(m_nextFrameAction, &QAction::triggered, this, [this] {
        // No clamp is applied here; the move relies on the nextFrame or previousFrame flag checked
        // at trigger time.
        if (CommandEnables().nextFrame)
            SetFrameNumber(m_app.m_currentFrame + 1);
    });
    m_previousFrameAction = new QAction("Pre&vious Frame", this);
    m_previousFrameAction->setShortcut(Qt::Key_Left);
    connect(m_previousFrameAction, &QAction::triggered, this, [this] {
        if (CommandEnables().previousFrame)
            SetFrameNumber(m_app.m_currentFrame - 1);
    });
    addAction(m_nextFrameAction);
    addAction(m_previousFrameAction);
    // Only the Delete action is kept, so it can be greyed by deleteSelection. Enter Value and
    // Enter Frame get no rule in UpdateCommandStates; they reach the gate only through
    // WindowActions.
    m_deleteAction = AddKeyCommand("&Delete", QKeySequence(Qt::Key_Delete), [this] { RunHook(m_hooks.deleteSelection); });
    AddKeyCommand("Enter &Value", QKeySequence(Qt::Key_N), [this] { RunHook(m_hooks.enterGraphValue); });
    AddKeyCommand("Enter &Frame", QKeySequence(Qt::Key_F), [this] { RunHook(m_hooks.enterGraphFrame); });
    const std::tuple<FrameStageCommand, const char*, QKeySequence> keyCommands[] = {
        {FrameStageCommand::SelectAll, "Select &All", QKeySequence("Ctrl+A")},
        {FrameStageCommand::Zoom, "&Zoom", QKeySequence(Qt::Key_Z)},
        {FrameStageCommand::Scroll, "S&croll", QKeySequence(Qt::Key_S)},
        {FrameStageCommand::SelectNext, "Select &Next", QKeySequence(Qt::Key_Tab)},
        {FrameStageCommand::SelectPrevious, "Select Pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_Tab)},
        {FrameStageCommand::NextKey, "Next &Key", QKeySequence(Qt::Key_Down)},
        {FrameStageCommand::PreviousKey, "Previous K&ey", QKeySequence(Qt::Key_Up)},
        {FrameStageCommand::DeleteKey, "Delete &Key", QKeySequence("Ctrl+D")},
    };
    // Each key command is recorded with the action AddKeyCommand returns, giving it the same
    // enable rule and lookup as the toolbar stage commands.
    for (const auto& [command, text, key] : keyCommands)
        m_stageCommands.emplace_back(command,
                                     AddKeyCommand(text, key, [this, command = command] { RunStageCommand(command); }));
    // Return is the main keyboard key and Enter the keypad one, so both combinations open the
    // properties.
    m_propertiesAction = new QAction("&Properties", this);
    m_propertiesAction->setShortcuts({QKeySequence("Alt+Return"), QKeySequence("Alt+Enter")});
    connect(m_propertiesAction, &QAction::triggered, this, &CMainFrame::OnEmitterProperties);
    addAction(m_propertiesAction);
    connect(m_playAction, &QAction::triggered, this, &CMainFrame::OnPlay);
    m_playbackBar->addSeparator();

    // The last column places each action in m_nudgeActions by slot, not by table order: left goes
    // to 0, up to 1, right to 2 and down to 3. The bar still shows left, up, down, right.
    const std::tuple<ButtonPicture, const char*, int, int, std::size_t> nudges[] = {
        {ButtonPicture::NudgeLeft, "Nudge &Left", -1, 0, 0},
        {ButtonPicture::NudgeUp, "Nudge &Up", 0, -1, 1},
        {ButtonPicture::NudgeDown, "Nudge &Down", 0, 1, 3},
        {ButtonPicture::NudgeRight, "Nudge &Right", 1, 0, 2},
    };
    for (const auto& [picture, text, dx, dy, slot] : nudges) {
        QAction* action = AddButton(m_nudgeBar, picture, text);
        // For example, Nudge Left calls OnNudge(-1, 0) and Nudge Down calls OnNudge(0, 1).
        connect(action, &QAction::triggered, this, [this, dx = dx, dy = dy] { OnNudge(dx, dy); });
        m_nudgeActions[slot] = action;
    }
    // On this call m_frameEdit may not exist yet; ApplyButtonSize checks for it and sizes only the
    // icons.
    ApplyButtonSize();
}

void CMainFrame::CreateFrameEdit()
{
    // The edit follows the separator on the playback bar, and the spin arrows and the Save Output
    // button come after it.
    m_frameEdit = new QLineEdit(m_playbackBar);
    m_frameEdit->setObjectName("frameNumber");
    m_frameEdit->setText(QString::fromStdString(TextFromFrame(m_app.m_currentFrame)));
    // A number typed moves to its frame once (MoveToTypedFrame); SetFrameNumber makes the move
    // itself.
    connect(m_frameEdit, &QLineEdit::textEdited, this, &CMainFrame::OnFrameNumberTyped);
    // Return moves to the frame at once and hands the keyboard to the stage
    // (OnFrameNumberEntered).
    connect(m_frameEdit, &QLineEdit::returnPressed, this, &CMainFrame::OnFrameNumberEntered);
    // Typed text past the range, or no number at all, went to the nearest frame; once the entry
    // ends the box shows that frame, as every number box shows the number it took.
    connect(m_frameEdit, &QLineEdit::editingFinished, this, [this] {
        // The move comes first so GetFrameNumber gives the frame just taken. setText does not emit
        // textEdited, so rewriting the text does not mark a new typed frame.
        MoveToTypedFrame();
        const QString shown = QString::fromStdString(TextFromFrame(GetFrameNumber()));
        if (m_frameEdit->text() != shown)
            m_frameEdit->setText(shown);
    });
    m_playbackBar->addWidget(m_frameEdit);

    // The two arrows stack with no margin or spacing; ApplyButtonSize makes each half a button
    // tall, so together they match one button.
    auto* spin = new QWidget(m_playbackBar);
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    m_frameUp = new QToolButton(spin);
    m_frameDown = new QToolButton(spin);
    for (QToolButton* button : {m_frameUp, m_frameDown}) {
        // Arrows for the mouse: the keyboard stays where it was.
        button->setFocusPolicy(Qt::NoFocus);
        // With auto-repeat a held arrow keeps emitting clicked, and StepFrame uses the time since
        // m_spinHeld started to pick a larger step.
        button->setAutoRepeat(true);
        connect(button, &QToolButton::pressed, this, [this] { m_spinHeld.start(); });
        spinLayout->addWidget(button);
    }
    m_frameUp->setArrowType(Qt::UpArrow);
    m_frameDown->setArrowType(Qt::DownArrow);
    m_frameUp->setStatusTip(MainFramePrompt("Next Frame"));
    m_frameDown->setStatusTip(MainFramePrompt("Previous Frame"));
    // Up moves forward one step and down moves back one; both go through StepFrame and its clamp.
    connect(m_frameUp, &QToolButton::clicked, this, [this] { StepFrame(1); });
    connect(m_frameDown, &QToolButton::clicked, this, [this] { StepFrame(-1); });
    m_playbackBar->addWidget(spin);

    m_saveOutputAction = AddButton(m_playbackBar, ButtonPicture::SaveOutput, "Save Output");
    connect(m_saveOutputAction, &QAction::triggered, this, [this] {
        if (!CommandEnables().saveOutput)
            return;
        SuspendPreview();
        RunHook(m_hooks.saveOutput);
        UpdateCommandStates();
    });
    // Sized again now that m_frameEdit and the arrows exist, so they get their fixed sizes.
    ApplyButtonSize();
}

void CMainFrame::OnProjectSettings()
{
    // This uses the same stoppedOnly flag that enables the button in UpdateCommandStates, so a
    // late click is refused by the same rule.
    if (!CommandEnables().stoppedOnly)
        return;
    SuspendPreview();
    RunHook(m_hooks.editProjectSettings);
}

void CMainFrame::OnEmitterProperties()
{
    // Properties runs its hook without SuspendPreview, unlike the project settings command above.
    if (!CommandEnables().properties)
        return;
    RunHook(m_hooks.editProperties);
}

void CMainFrame::OnAddDeflector()
{
    // The mode toggles between 0 and 1, and turning one placing mode on turns the other off. For
    // example, with deflector 0 and blocker 1, a click here gives deflector 1 and blocker 0;
    // turning a mode off leaves the other unchanged.
    m_app.m_addDeflectorMode = m_app.m_addDeflectorMode ? 0 : 1;
    if (m_app.m_addDeflectorMode)
        m_app.m_addBlockerMode = 0;
    UpdateCommandStates();
}

void CMainFrame::OnAddBlocker()
{
    m_app.m_addBlockerMode = m_app.m_addBlockerMode ? 0 : 1;
    if (m_app.m_addBlockerMode)
        m_app.m_addDeflectorMode = 0;
    UpdateCommandStates();
}

QAction* CMainFrame::AddKeyCommand(const QString& text, const QKeySequence& key, const std::function<void()>& hook)
{
    // The action sits on no toolbar or menu; adding it to the frame is what makes its shortcut
    // work. It is returned so the caller can keep it for enabling.
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, hook);
    addAction(action);
    return action;
}

QAction* CMainFrame::CommandAction(FrameStageCommand command) const
{
    // Each command in IsStageCommandEnabled's switch is registered once in CreateToolBars, so the
    // first match is the only one. A command that was never registered gives nullptr.
    for (const auto& [each, action] : m_stageCommands)
        if (each == command)
            return action;
    return nullptr;
}

void CMainFrame::RunStageCommand(FrameStageCommand command)
{
    // The buttons follow the state on a timer: a click may come before a button turned grey.
    if (!IsStageCommandEnabled(command, CommandEnables()))
        return;
    // Zoom and Scroll only arm a drag of the view.
    if (command != FrameStageCommand::Zoom && command != FrameStageCommand::Scroll)
        SuspendPreview();
    // With no stageCommand hook nothing runs, but the states are still refreshed.
    if (m_hooks.stageCommand)
        m_hooks.stageCommand(command);
    UpdateCommandStates();
}

void CMainFrame::OnNudge(int dx, int dy)
{
    // The nudge flag is checked at trigger time, as the same flag greys all four nudge buttons.
    if (!CommandEnables().nudge)
        return;
    SuspendPreview();
    // Ctrl held with the click or the key that triggered the command moves the whole path.
    const bool wholePath = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    if (m_hooks.nudge)
        m_hooks.nudge(dx, dy, wholePath);
    UpdateCommandStates();
}

// A refused keystroke is undone by writing the current frame back into the box.
void CMainFrame::OnFrameNumberTyped()
{
    // The buttons follow the state on a timer: typing may come before the edit turned grey.
    if (!CommandEnables().frameNumber)
    {
        m_frameEdit->setText(QString::fromStdString(TextFromFrame(m_app.m_currentFrame)));
        return;
    }
    // Every keystroke raises the flag and restarts the pause timer, so a run of keystrokes leaves
    // one pending move.
    m_typedFrameWaits = true;
    m_frameTypingPause.start();
}

void CMainFrame::MoveToTypedFrame()
{
    // Return and editingFinished both call this; whichever comes first moves and clears the flag,
    // so the second returns here.
    if (!m_typedFrameWaits)
        return;
    // Unfinished work keeps the frame where it is: the move waits for its end.
    if (!CommandEnables().frameNumber)
    {
        // The timer is restarted so the move is tried again later instead of being dropped.
        m_frameTypingPause.start();
        return;
    }
    m_frameTypingPause.stop();
    m_typedFrameWaits = false;
    MoveToEditFrame(true);
}

void CMainFrame::OnFrameNumberEntered()
{
    // Without a stage widget the keyboard stays in the box after the move.
    MoveToTypedFrame();
    if (!m_stage || !m_stage->Widget())
        return;
    // From the box of a floating bar the keyboard goes back to the main window as well.
    if (m_frameEdit->window() != this && windowHandle()) {
        m_frameEdit->clearFocus();
        GiveKeyboardTo(*windowHandle());
    }
    m_stage->Widget()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::StepFrame(int direction)
{
    if (!CommandEnables().frameNumber)
        return;
    // Milliseconds since the last press of an arrow, or 0 if the timer was never started.
    const int held = m_spinHeld.isValid() ? static_cast<int>(m_spinHeld.elapsed()) : 0;
    // For example, at frame 0 a press of the down arrow clamps 0 - step to 0. That equals the
    // current frame, so SetFrameNumber is not called.
    const int frame = std::clamp(GetFrameNumber() + direction * FrameSpinStep(held), 0, kMaxFrameNumber);
    if (frame != GetFrameNumber())
        SetFrameNumber(frame);
}

void CMainFrame::OnPlay()
{
    if (!CommandEnables().play)
        return;
    // The stage frees the library textures as it starts: the preview must not draw on without them.
    SuspendPreview();
    // The graph origin is remembered only when play starts; the same action stops play when it is
    // already running.
    if (!m_app.m_playing)
        RunHook(m_hooks.rememberGraphPlayOrigin);
    emit PlayToggled();
}

void CMainFrame::OnRewind()
{
    if (!CommandEnables().rewind)
        return;
    // Without a stage the play start counts as frame 0.
    const int playStartFrame = m_stage ? m_stage->PlayStartFrame() : 0;
    const int target = RewindTarget(m_app.m_currentFrame, playStartFrame);
    if (m_hooks.rewindGraph)
        m_hooks.rewindGraph(m_app.m_currentFrame != playStartFrame);
    RunHook(m_hooks.redrawGraph);
    SetFrameNumber(target);
}

CFrameCommandState CMainFrame::CommandState() const
{
    // The playing flag and frame come from the app; the three stage fields stay false without a
    // stage. The readStageState hook may then fill or overwrite fields after them.
    CFrameCommandState state;
    state.playing = m_app.m_playing != 0;
    state.recording = m_stage && m_stage->IsRecording();
    state.writingOutput = m_stage && m_stage->IsWritingOutput();
    state.currentFrame = m_app.m_currentFrame;
    state.catchingUp = m_stage && m_stage->IsCatchingUp();
    if (m_hooks.readStageState)
        m_hooks.readStageState(state);
    return state;
}

bool CMainFrame::MouseEditInProgress() const
{
    // The :: prefix calls the free function; without it name lookup would find this member and
    // recurse.
    return ::MouseEditInProgress(CommandState());
}

bool CMainFrame::UnfinishedWorkRuns() const
{
    return ::UnfinishedWorkRuns(CommandState());
}

std::vector<QAction*> CMainFrame::WindowActions() const
{
    // The list holds menu entries, then the three toolbars' actions (their separators and widget
    // actions included), then the frame's own. An action reachable in more than one place appears
    // once per place.
    std::vector<QAction*> actions;
    for (QAction* top : menuBar()->actions())
        if (const QMenu* menu = top->menu())
            for (QAction* entry : MenuActions(*menu))
                actions.push_back(entry);
    for (const QToolBar* bar : {m_mainToolBar, m_playbackBar, m_nudgeBar})
        for (QAction* action : bar->actions())
            actions.push_back(action);
    for (QAction* action : this->actions())
        actions.push_back(action);
    return actions;
}

bool CMainFrame::StaysOpen(const QAction* action) const
{
    // True only for an action listed in m_openActions.
    return std::find(m_openActions.begin(), m_openActions.end(), action) != m_openActions.end();
}

CFrameCommandEnables CMainFrame::CommandEnables() const
{
    // Computed fresh on every call, which is what lets the handlers judge a click by the state at
    // that moment rather than by the button's colour.
    return FrameCommandEnables(CommandState());
}

bool CMainFrame::IsNewOrOpenEnabled() const
{
    // From the state now: the entries follow it on a timer.
    return !m_newOrOpenActions.empty() && CommandEnables().newOrOpen;
}

void CMainFrame::UpdateCommandStates()
{
    // One snapshot feeds every rule below, so all buttons are judged by the same state.
    const CFrameCommandState state = CommandState();
    const CFrameCommandEnables enables = FrameCommandEnables(state);
    const bool unfinished = ::UnfinishedWorkRuns(state);
    // The gate gives back what it greyed before the rules below decide again.
    if (!unfinished)
        m_gate.Open();
    m_playAction->setEnabled(enables.play);
    m_rewindAction->setEnabled(enables.rewind);
    m_nextFrameAction->setEnabled(enables.nextFrame);
    m_saveOutputAction->setEnabled(enables.saveOutput);
    m_previousFrameAction->setEnabled(enables.previousFrame);
    m_frameEdit->setEnabled(enables.frameNumber);
    for (QToolButton* button : {m_frameUp, m_frameDown})
        button->setEnabled(enables.frameNumber);
    for (QAction* action : m_newOrOpenActions)
        action->setEnabled(enables.newOrOpen);
    for (QAction* action : m_saveActions)
        action->setEnabled(enables.save);
    // m_saveAsAction and m_recentMenu are used without a check, so they must exist before the
    // first call.
    m_saveAsAction->setEnabled(enables.saveAs);
    // The recent-files menu needs New/Open allowed, a document controller and at least one recent
    // file.
    m_recentMenu->setEnabled(enables.newOrOpen && m_document && !m_document->RecentFiles().empty());
    m_undoAction->setEnabled(enables.undo);
    m_redoAction->setEnabled(enables.redo);
    // Select Mode gets only its tick from this method; no rule here greys it.
    m_selectAction->setChecked(state.selectMode);
    m_addDeflectorAction->setEnabled(enables.placing);
    m_addBlockerAction->setEnabled(enables.placing);
    m_addDeflectorAction->setChecked(m_app.m_addDeflectorMode != 0);
    m_addBlockerAction->setChecked(m_app.m_addBlockerMode != 0);
    for (const auto& [command, action] : m_stageCommands)
        action->setEnabled(IsStageCommandEnabled(command, enables));
    m_deleteAction->setEnabled(enables.deleteSelection);
    for (QAction* action : m_nudgeActions)
        action->setEnabled(enables.nudge);
    // Without the hook, particles count as hidden.
    const bool showParticles = m_hooks.showParticles && m_hooks.showParticles();
    m_showParticlesAction->setEnabled(enables.stoppedOnly);
    for (QAction* action : m_projectSettingsActions)
        action->setEnabled(enables.stoppedOnly);
    m_propertiesAction->setEnabled(enables.properties);
    m_showParticlesAction->setChecked(showParticles);
    // SetButtonPicture changes the icon only when the picture differs, so repeated timer calls do
    // not rebuild it.
    SetButtonPicture(m_showParticlesAction,
                     showParticles ? ButtonPicture::ParticlesShown : ButtonPicture::ParticlesHidden);
    if (m_preferencesAction)
        m_preferencesAction->setEnabled(static_cast<bool>(m_hooks.showPreferences) && enables.others);
    if (m_smallButtonsAction) {
        // The two size entries are ticked as a pair, exactly one at a time; m_largeButtonsAction
        // is used whenever the small entry exists.
        m_smallButtonsAction->setChecked(m_app.m_smallButtons != 0);
        m_largeButtonsAction->setChecked(m_app.m_smallButtons == 0);
    }
    // The gate closes last, over every action in the window, after the rules above have set them.
    if (unfinished)
        m_gate.Close(WindowActions());
}

void CMainFrame::RunHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void CMainFrame::SetPlayButtonStopImage(bool stop)
{
    // Only picture and tooltip change here; the states refresh on their timer.
    SetButtonPicture(m_playAction, stop ? ButtonPicture::Stop : ButtonPicture::Play);
    m_playAction->setToolTip(stop ? "Stop (Ctrl+Space)" : "Play");
}

void CMainFrame::SetSaveOutputButtonStopImage(bool stop)
{
    SetButtonPicture(m_saveOutputAction, stop ? ButtonPicture::Stop : ButtonPicture::SaveOutput);
    m_saveOutputAction->setToolTip(stop ? "Stop Output" : "Save Output");
    // Clearing the status removes the last "Writing frame" message once output stops.
    if (!stop)
        ShowStatusMessage(QString());
    UpdateCommandStates();
}

void CMainFrame::ShowOutputProgress(int frame, int startFrame, int endFrame)
{
    // The count is 1-based: with start 10, end 19 and frame 12 the text is "Writing frame 3 of
    // 10".
    ShowStatusMessage(
        QString("Writing frame %1 of %2").arg(frame - startFrame + 1).arg(endFrame - startFrame + 1));
}

void CMainFrame::SetButtonPicture(QAction* button, ButtonPicture picture)
{
    // An action not made by AddButton is not in m_buttons and is left unchanged.
    for (auto& [action, shown] : m_buttons)
        if (action == button && shown != picture) {
            shown = picture;
            action->setIcon(ButtonIcon(picture, ImageSize(m_app.m_smallButtons != 0)));
        }
}

void CMainFrame::ApplyButtonSize()
{
    const bool small = m_app.m_smallButtons != 0;
    const int imageSize = ImageSize(small);
    // The bars' icon size is set as well as each icon's picture, so both follow the same size.
    for (QToolBar* bar : {m_mainToolBar, m_playbackBar, m_nudgeBar})
        bar->setIconSize(QSize(imageSize, imageSize));
    for (auto& [action, picture] : m_buttons)
        action->setIcon(ButtonIcon(picture, imageSize));
    if (m_frameEdit) {
        m_frameEdit->setFixedSize(FrameBoxWidth(*m_frameEdit, small ? 35 : 46), 23);
        for (QToolButton* button : {m_frameUp, m_frameDown})
            button->setFixedSize(16, ButtonSize(small) / 2);
    }
}

void CMainFrame::OnButtonSize(bool small)
{
    // The app keeps the choice as 1 or 0; an unchanged choice returns early without redrawing
    // anything.
    const int smallButtons = small ? 1 : 0;
    if (m_app.m_smallButtons == smallButtons)
        return;
    m_app.m_smallButtons = smallButtons;
    ApplyButtonSize();
    // The redraw comes first, then the refresh that moves the small and large ticks.
    UpdateCommandStates();
}
