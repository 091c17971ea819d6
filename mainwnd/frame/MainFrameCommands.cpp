// The main frame's toolbars, the frame-number edit and the commands they carry, with the rules
// that enable, tick and picture their buttons.
#include "mainwnd/frame/MainFrame.h"

#include <QAction>
#include <algorithm>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwnd/frame/PlaybackCommandRules.h"
#include "mainwnd/frame/StageViewLink.h"
#include "mainwnd/playback/FrameNumberText.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"

namespace
{
int ImageSize(bool small) { return small ? kSmallImageSize : kLargeImageSize; }
int ButtonSize(bool small) { return small ? kSmallButtonSize : kLargeButtonSize; }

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

QAction* CMainFrame::AddButton(QToolBar* bar, ButtonPicture picture, const QString& text)
{
    QAction* action = bar->addAction(ButtonIcon(picture, ImageSize(m_app.m_smallButtons != 0)), text);
    m_buttons.emplace_back(action, picture);
    return action;
}

void CMainFrame::CreateToolBars()
{
    m_mainToolBar = NewToolBar(this, "Main Toolbar");
    m_nudgeBar = NewToolBar(this, "Nudge");
    m_playbackBar = NewToolBar(this, "Playback");

    QAction* newAction = AddButton(m_mainToolBar, ButtonPicture::New, "New");
    QAction* openAction = AddButton(m_mainToolBar, ButtonPicture::Open, "Open");
    QAction* saveAction = AddButton(m_mainToolBar, ButtonPicture::Save, "Save");
    m_newOrOpenActions = {newAction, openAction};
    m_saveActions = {saveAction};
    connect(newAction, &QAction::triggered, this, [this] { if (m_document) m_document->New(); });
    connect(openAction, &QAction::triggered, this, [this] { if (m_document) m_document->OpenWithDialog(); });
    connect(saveAction, &QAction::triggered, this, [this] { if (m_document) m_document->Save(); });
    AddButton(m_mainToolBar, ButtonPicture::Cut, "Cut");
    AddButton(m_mainToolBar, ButtonPicture::Copy, "Copy");
    AddButton(m_mainToolBar, ButtonPicture::Paste, "Paste");
    m_mainToolBar->addSeparator();
    m_undoAction = AddButton(m_mainToolBar, ButtonPicture::Undo, "Undo");
    m_redoAction = AddButton(m_mainToolBar, ButtonPicture::Redo, "Redo");
    m_undoAction->setShortcuts({QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")});
    m_redoAction->setShortcut(QKeySequence("Ctrl+Y"));
    connect(m_undoAction, &QAction::triggered, this, [this] { RunHook(m_hooks.undo); });
    connect(m_redoAction, &QAction::triggered, this, [this] { RunHook(m_hooks.redo); });
    m_mainToolBar->addSeparator();
    QAction* projectSettings = AddButton(m_mainToolBar, ButtonPicture::ProjectSettings, "Project Settings");
    m_projectSettingsActions.push_back(projectSettings);
    connect(projectSettings, &QAction::triggered, this, &CMainFrame::OnProjectSettings);
    m_selectAction = AddButton(m_mainToolBar, ButtonPicture::Select, "Select");
    m_addDeflectorAction = AddButton(m_mainToolBar, ButtonPicture::AddDeflector, "Add Deflector");
    m_addBlockerAction = AddButton(m_mainToolBar, ButtonPicture::AddBlocker, "Add Blocker");
    m_selectAction->setShortcut(QKeySequence(Qt::Key_A));
    for (QAction* mode : {m_selectAction, m_addDeflectorAction, m_addBlockerAction})
        mode->setCheckable(true);
    connect(m_selectAction, &QAction::triggered, this, [this] {
        RunHook(m_hooks.toggleSelectMode);
        UpdateCommandStates();
    });
    connect(m_addDeflectorAction, &QAction::triggered, this, &CMainFrame::OnAddDeflector);
    connect(m_addBlockerAction, &QAction::triggered, this, &CMainFrame::OnAddBlocker);
    m_showParticlesAction = AddButton(m_mainToolBar, ButtonPicture::ParticlesHidden, "Show Particles");
    m_showParticlesAction->setCheckable(true);
    connect(m_showParticlesAction, &QAction::triggered, this, [this] {
        SuspendPreview();
        RunHook(m_hooks.toggleShowParticles);
        UpdateCommandStates();
    });
    AddButton(m_mainToolBar, ButtonPicture::Move, "Move");

    m_rewindAction = AddButton(m_playbackBar, ButtonPicture::Rewind, "Rewind");
    m_playAction = AddButton(m_playbackBar, ButtonPicture::Play, "Play");
    m_rewindAction->setShortcut(QKeySequence("Ctrl+R"));
    connect(m_rewindAction, &QAction::triggered, this, &CMainFrame::OnRewind);
    m_nextFrameAction = new QAction("Next Frame", this);
    m_nextFrameAction->setShortcut(Qt::Key_Right);
    connect(m_nextFrameAction, &QAction::triggered, this, [this] {
        if (!m_app.m_playing)
            SetFrameNumber(m_app.m_currentFrame + 1);
    });
    m_previousFrameAction = new QAction("Previous Frame", this);
    m_previousFrameAction->setShortcut(Qt::Key_Left);
    connect(m_previousFrameAction, &QAction::triggered, this, [this] {
        if (!m_app.m_playing && m_app.m_currentFrame > 0)
            SetFrameNumber(m_app.m_currentFrame - 1);
    });
    addAction(m_nextFrameAction);
    addAction(m_previousFrameAction);
    AddKeyCommand("Delete", QKeySequence::Delete, [this] { RunHook(m_hooks.deleteSelection); });
    AddKeyCommand("Enter Value", QKeySequence(Qt::Key_N), [this] { RunHook(m_hooks.enterGraphValue); });
    AddKeyCommand("Enter Frame", QKeySequence(Qt::Key_F), [this] { RunHook(m_hooks.enterGraphFrame); });
    m_propertiesAction = new QAction("&Properties", this);
    m_propertiesAction->setShortcuts({QKeySequence("Alt+Return"), QKeySequence("Alt+Enter")});
    connect(m_propertiesAction, &QAction::triggered, this, &CMainFrame::OnEmitterProperties);
    addAction(m_propertiesAction);
    connect(m_playAction, &QAction::triggered, this, &CMainFrame::OnPlay);
    m_playbackBar->addSeparator();

    AddButton(m_nudgeBar, ButtonPicture::NudgeLeft, "Nudge Left");
    AddButton(m_nudgeBar, ButtonPicture::NudgeUp, "Nudge Up");
    AddButton(m_nudgeBar, ButtonPicture::NudgeDown, "Nudge Down");
    AddButton(m_nudgeBar, ButtonPicture::NudgeRight, "Nudge Right");
    ApplyButtonSize();
}

void CMainFrame::CreateFrameEdit()
{
    m_frameEdit = new QLineEdit(m_playbackBar);
    m_frameEdit->setObjectName("frameNumber");
    m_frameEdit->setText(QString::fromStdString(TextFromFrame(m_app.m_currentFrame)));
    // Typing moves to the frame; SetFrameNumber makes the move itself.
    connect(m_frameEdit, &QLineEdit::textEdited, this, &CMainFrame::OnFrameNumberChange);
    m_playbackBar->addWidget(m_frameEdit);

    auto* spin = new QWidget(m_playbackBar);
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    m_frameUp = new QToolButton(spin);
    m_frameDown = new QToolButton(spin);
    for (QToolButton* button : {m_frameUp, m_frameDown}) {
        button->setAutoRepeat(true);
        connect(button, &QToolButton::pressed, this, [this] { m_spinHeld.start(); });
        spinLayout->addWidget(button);
    }
    m_frameUp->setArrowType(Qt::UpArrow);
    m_frameDown->setArrowType(Qt::DownArrow);
    connect(m_frameUp, &QToolButton::clicked, this, [this] { StepFrame(1); });
    connect(m_frameDown, &QToolButton::clicked, this, [this] { StepFrame(-1); });
    m_playbackBar->addWidget(spin);

    m_saveOutputAction = AddButton(m_playbackBar, ButtonPicture::SaveOutput, "Save Output");
    connect(m_saveOutputAction, &QAction::triggered, this, [this] {
        SuspendPreview();
        RunHook(m_hooks.saveOutput);
        UpdateCommandStates();
    });
    ApplyButtonSize();
}

void CMainFrame::OnProjectSettings()
{
    if (m_app.m_playing)
        return;
    RunHook(m_hooks.editProjectSettings);
}

void CMainFrame::OnEmitterProperties()
{
    if (m_app.m_playing)
        return;
    RunHook(m_hooks.editProperties);
}

void CMainFrame::OnAddDeflector()
{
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

void CMainFrame::AddKeyCommand(const QString& text, const QKeySequence& key, const std::function<void()>& hook)
{
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, hook);
    addAction(action);
}

void CMainFrame::StepFrame(int direction)
{
    const int held = m_spinHeld.isValid() ? static_cast<int>(m_spinHeld.elapsed()) : 0;
    const int frame = std::clamp(GetFrameNumber() + direction * FrameSpinStep(held), 0, kMaxFrameNumber);
    if (frame != GetFrameNumber())
        SetFrameNumber(frame);
}

void CMainFrame::OnPlay()
{
    if (!m_app.m_playing)
        RunHook(m_hooks.rememberGraphPlayOrigin);
    emit PlayToggled();
}

void CMainFrame::OnRewind()
{
    if (m_app.m_playing)
        return;
    const int playStartFrame = m_stage ? m_stage->PlayStartFrame() : 0;
    const int target = RewindTarget(m_app.m_currentFrame, playStartFrame);
    if (m_hooks.rewindGraph)
        m_hooks.rewindGraph(m_app.m_currentFrame != playStartFrame);
    RunHook(m_hooks.redrawGraph);
    SetFrameNumber(target);
}

void CMainFrame::UpdateCommandStates()
{
    CPlaybackCommandState state;
    state.playing = m_app.m_playing != 0;
    state.recording = m_stage && m_stage->IsRecording();
    state.writingOutput = m_stage && m_stage->IsWritingOutput();
    state.currentFrame = m_app.m_currentFrame;
    const CPlaybackCommandEnables enables = PlaybackCommandEnables(state);
    m_playAction->setEnabled(enables.play);
    m_rewindAction->setEnabled(enables.rewind);
    m_nextFrameAction->setEnabled(enables.nextFrame);
    m_saveOutputAction->setEnabled(enables.saveOutput);
    m_previousFrameAction->setEnabled(enables.previousFrame);
    for (QAction* action : m_newOrOpenActions)
        action->setEnabled(enables.newOrOpen);
    for (QAction* action : m_saveActions)
        action->setEnabled(enables.save);
    m_recentMenu->setEnabled(enables.newOrOpen && m_document && !m_document->RecentFiles().empty());
    m_undoAction->setEnabled(m_hooks.canUndo && m_hooks.canUndo());
    m_redoAction->setEnabled(m_hooks.canRedo && m_hooks.canRedo());
    m_selectAction->setChecked(m_hooks.selectMode && m_hooks.selectMode());
    const bool placingAllowed =
        !state.playing && !state.recording && !(m_hooks.objectEditing && m_hooks.objectEditing());
    m_addDeflectorAction->setEnabled(placingAllowed);
    m_addBlockerAction->setEnabled(placingAllowed);
    m_addDeflectorAction->setChecked(m_app.m_addDeflectorMode != 0);
    m_addBlockerAction->setChecked(m_app.m_addBlockerMode != 0);
    const bool showParticles = m_hooks.showParticles && m_hooks.showParticles();
    m_showParticlesAction->setEnabled(!state.playing);
    for (QAction* action : m_projectSettingsActions)
        action->setEnabled(!state.playing);
    m_propertiesAction->setEnabled(!state.playing);
    m_showParticlesAction->setChecked(showParticles);
    SetButtonPicture(m_showParticlesAction,
                     showParticles ? ButtonPicture::ParticlesShown : ButtonPicture::ParticlesHidden);
}

void CMainFrame::RunHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void CMainFrame::SetPlayButtonStopImage(bool stop)
{
    SetButtonPicture(m_playAction, stop ? ButtonPicture::Stop : ButtonPicture::Play);
}

void CMainFrame::SetSaveOutputButtonStopImage(bool stop)
{
    SetButtonPicture(m_saveOutputAction, stop ? ButtonPicture::Stop : ButtonPicture::SaveOutput);
    m_saveOutputAction->setToolTip(stop ? "Stop Output" : "Save Output");
    if (!stop)
        statusBar()->clearMessage();
    UpdateCommandStates();
}

void CMainFrame::ShowOutputProgress(int frame, int startFrame, int endFrame)
{
    statusBar()->showMessage(
        QString("Writing frame %1 of %2").arg(frame - startFrame + 1).arg(endFrame - startFrame + 1));
}

void CMainFrame::SetButtonPicture(QAction* button, ButtonPicture picture)
{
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
    for (QToolBar* bar : {m_mainToolBar, m_playbackBar, m_nudgeBar})
        bar->setIconSize(QSize(imageSize, imageSize));
    for (auto& [action, picture] : m_buttons)
        action->setIcon(ButtonIcon(picture, imageSize));
    if (m_frameEdit) {
        m_frameEdit->setFixedSize(small ? 35 : 46, 23);
        for (QToolButton* button : {m_frameUp, m_frameDown})
            button->setFixedSize(16, ButtonSize(small) / 2);
    }
}

void CMainFrame::OnButtonSize(bool small)
{
    const int smallButtons = small ? 1 : 0;
    if (m_app.m_smallButtons == smallButtons)
        return;
    m_app.m_smallButtons = smallButtons;
    ApplyButtonSize();
}
