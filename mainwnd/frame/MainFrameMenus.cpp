// The main menu: every command of the window under File, Edit, View, Playback, Object and
// Help, with its keys shown; the toolbar and status bar switches; the keys that a focused text
// box keeps; F6 and Shift+F6 between the panes.

#include "mainwnd/frame/MainFrame.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolBar>

#include "mainwnd/frame/FocusedEditKeys.h"
#include "mainwnd/frame/StageViewLink.h"
#include "platform/ui/DocumentController.h"

namespace
{

bool IsTextEditor(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
           qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object);
}

// The pane itself when it takes the focus, else its first child that does.
QWidget* FocusTarget(QWidget* pane)
{
    if (pane->focusPolicy() & Qt::TabFocus)
        return pane;
    for (QWidget* child : pane->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(pane) && child->isEnabled())
            return child;
    return pane;
}

// The keys pressed, as the commands are bound: Shift+Tab arrives as Backtab.
QKeySequence PressedKeys(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backtab)
        return QKeySequence(QKeyCombination(event.modifiers() | Qt::ShiftModifier, Qt::Key_Tab));
    return QKeySequence(event.keyCombination());
}

} // namespace

void CMainFrame::CreateFileMenu()
{
    QMenu* file = menuBar()->addMenu("&File");
    const auto add = [&](const QString& text, QKeySequence key, auto slot) {
        QAction* action = file->addAction(text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The entries follow the state on a timer: a key may come before they turned grey.
    m_newOrOpenActions.push_back(add("&New", QKeySequence::New, [this] {
        if (m_document && CommandEnables().newOrOpen)
            m_document->New();
    }));
    m_newOrOpenActions.push_back(add("&Open...", QKeySequence::Open, [this] {
        if (m_document && CommandEnables().newOrOpen)
            m_document->OpenWithDialog();
    }));
    m_saveActions.push_back(add("&Save", QKeySequence::Save, [this] {
        if (m_document && CommandEnables().save)
            m_document->Save();
    }));
    m_saveAsAction = add("Save &As...", QKeySequence(), [this] {
        if (m_document && CommandEnables().saveAs)
            m_document->SaveAs();
    });
    file->addSeparator();
    m_recentMenu = file->addMenu("Recent &Files");
    file->addSeparator();
    add("Project No&tes", QKeySequence(), [this] { RunHook(m_hooks.showProjectNotes); });
    file->addSeparator();
    m_openActions.push_back(add("E&xit", QKeySequence(), [this] { close(); }));
}

void CMainFrame::CreateEditMenu()
{
    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(m_undoAction);
    edit->addAction(m_redoAction);
    edit->addSeparator();
    for (FrameStageCommand command : {FrameStageCommand::Cut, FrameStageCommand::Copy, FrameStageCommand::Paste})
        edit->addAction(CommandAction(command));
    edit->addAction(m_deleteAction);
    edit->addAction(CommandAction(FrameStageCommand::SelectAll));
}

void CMainFrame::CreateViewMenu()
{
    QMenu* view = menuBar()->addMenu("&View");
    QMenu* toolbars = view->addMenu("&Toolbars");
    const std::pair<QToolBar*, const char*> bars[] = {
        {m_mainToolBar, "&Main"}, {m_playbackBar, "&Playback"}, {m_nudgeBar, "&Nudge"}};
    for (const auto& [bar, text] : bars) {
        QAction* toggle = bar->toggleViewAction();
        toggle->setText(text);
        connect(toggle, &QAction::triggered, this, [this] { SuspendPreview(); });
        toolbars->addAction(toggle);
        m_openActions.push_back(toggle);
    }
    QAction* statusBarShown = view->addAction("&Status Bar");
    statusBarShown->setCheckable(true);
    statusBarShown->setChecked(true);
    m_openActions.push_back(statusBarShown);
    connect(statusBarShown, &QAction::toggled, this, [this](bool shown) {
        SuspendPreview();
        statusBar()->setVisible(shown);
    });
    QMenu* buttonSize = view->addMenu("&Button Size");
    m_smallButtonsAction = buttonSize->addAction("&Small");
    m_largeButtonsAction = buttonSize->addAction("&Large");
    // One of the two is always ticked.
    auto* sizes = new QActionGroup(buttonSize);
    for (QAction* size : {m_smallButtonsAction, m_largeButtonsAction}) {
        size->setCheckable(true);
        sizes->addAction(size);
    }
    m_openActions.insert(m_openActions.end(), {m_smallButtonsAction, m_largeButtonsAction});
    connect(m_smallButtonsAction, &QAction::triggered, this, [this] { OnButtonSize(true); });
    connect(m_largeButtonsAction, &QAction::triggered, this, [this] { OnButtonSize(false); });
    view->addSeparator();
    QAction* projectSettings = view->addAction("&Project Settings");
    m_projectSettingsActions.push_back(projectSettings);
    connect(projectSettings, &QAction::triggered, this, &CMainFrame::OnProjectSettings);
    m_preferencesAction = view->addAction("P&references...");
    connect(m_preferencesAction, &QAction::triggered, this, [this] {
        SuspendPreview();
        RunHook(m_hooks.showPreferences);
    });
    view->addAction(m_showParticlesAction);
    view->addSeparator();
    view->addAction(CommandAction(FrameStageCommand::Zoom));
    view->addAction(CommandAction(FrameStageCommand::Scroll));
    view->addSeparator();
    QAction* nextPane = view->addAction("Ne&xt Pane");
    nextPane->setShortcut(QKeySequence(Qt::Key_F6));
    connect(nextPane, &QAction::triggered, this, [this] { FocusNextPane(1); });
    QAction* previousPane = view->addAction("Pre&vious Pane");
    previousPane->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(previousPane, &QAction::triggered, this, [this] { FocusNextPane(-1); });
}

void CMainFrame::CreatePlaybackMenu()
{
    QMenu* playback = menuBar()->addMenu("&Playback");
    for (QAction* action : {m_playAction, m_rewindAction, m_nextFrameAction, m_previousFrameAction})
        playback->addAction(action);
    playback->addAction(CommandAction(FrameStageCommand::NextKey));
    playback->addAction(CommandAction(FrameStageCommand::PreviousKey));
    playback->addSeparator();
    playback->addAction(m_saveOutputAction);
}

void CMainFrame::CreateObjectMenu()
{
    QMenu* object = menuBar()->addMenu("&Object");
    for (QAction* action : {m_selectAction, m_addDeflectorAction, m_addBlockerAction})
        object->addAction(action);
    object->addAction(CommandAction(FrameStageCommand::Move));
    object->addSeparator();
    object->addAction(CommandAction(FrameStageCommand::SelectNext));
    object->addAction(CommandAction(FrameStageCommand::SelectPrevious));
    object->addSeparator();
    for (QAction* nudge : m_nudgeActions)
        object->addAction(nudge);
    object->addSeparator();
    object->addAction(CommandAction(FrameStageCommand::DeleteKey));
    object->addAction(m_propertiesAction);
}

void CMainFrame::CreateHelpMenu()
{
    QMenu* help = menuBar()->addMenu("&Help");
    // There is no help content to show.
    m_helpTopicsAction = help->addAction("&Help Topics");
    m_helpTopicsAction->setShortcut(QKeySequence(Qt::Key_F1));
    m_helpTopicsAction->setEnabled(false);
    help->addSeparator();
    connect(help->addAction("Contact..."), &QAction::triggered, this, [this] { RunHook(m_hooks.showContact); });
    connect(help->addAction("&About Sparvane..."), &QAction::triggered, this, [this] { RunHook(m_hooks.showAbout); });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A prompt of a command of the window, from its button on a toolbar (docked or floating)
    // or its entry in a menu; an empty one ends it.
    if (event->type() == QEvent::StatusTip && watched->isWidgetType() &&
        IsPartOfWindow(static_cast<QWidget*>(watched)))
    {
        m_messagePane.ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        ShowMessagePane();
        return true;
    }
    // A key's command is refused while unfinished work runs, even when the key comes before its
    // command turned grey.
    if (event->type() == QEvent::Shortcut && IsWindowCommand(watched) && UnfinishedWorkRuns() &&
        !StaysOpen(static_cast<QAction*>(watched)))
    {
        UpdateCommandStates();
        return true;
    }
    // A key, a click or a menu finds its command enabled or grey as the state is now: between the
    // window's show and its close the buttons follow the state on a timer, and unfinished work may
    // have begun since. A menu of the window or of one of its panes opens with every command
    // that cannot run grey.
    if (m_commandStateTimer.isActive() && watched->isWidgetType())
    {
        auto* widget = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type == QEvent::ShortcutOverride && widget->window() == this) ||
            ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && IsPartOfWindow(widget)))
            UpdateCommandStates();
        if (type == QEvent::Show && qobject_cast<QMenu*>(widget) && IsPartOfWindow(widget))
        {
            UpdateCommandStates();
            if (UnfinishedWorkRuns())
                m_gate.Close(*static_cast<QMenu*>(widget));
        }
    }
    // A command's key typed into the frame box, docked or floating, acts on the frame typed
    // there. Space is one: a frame number holds no space.
    if (event->type() == QEvent::ShortcutOverride && watched == m_frameEdit)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!FrameBoxKeepsKey(key->key(), key->modifiers()))
            MoveToTypedFrame();
        if (key->key() == Qt::Key_Space)
        {
            key->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && IsTextEditor(watched) &&
        static_cast<QWidget*>(watched)->window() == this)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FocusedEditKeepsKey(key->key(), key->modifiers()))
            key->accept();
    }
    // The stage has keys of its own for some commands: a command that is grey does not run
    // from them either.
    if (event->type() == QEvent::KeyPress && m_stage && watched == m_stage->Widget() &&
        IsGreyCommandKey(PressedKeys(*static_cast<QKeyEvent*>(event))))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::IsWindowCommand(const QObject* object) const
{
    const auto* action = qobject_cast<const QAction*>(object);
    if (!action)
        return false;
    const QList<QObject*> users = action->associatedObjects();
    return std::any_of(users.begin(), users.end(), [this](const QObject* user) {
        return user->isWidgetType() && IsPartOfWindow(static_cast<const QWidget*>(user));
    });
}

bool CMainFrame::IsGreyCommandKey(const QKeySequence& key) const
{
    for (const auto& [command, action] : m_stageCommands)
        if (!action->isEnabled() && action->shortcuts().contains(key))
            return true;
    return false;
}

void CMainFrame::FocusNextPane(int step)
{
    const int count = static_cast<int>(m_panes.size());
    QWidget* focus = QApplication::focusWidget();
    int current = step > 0 ? count - 1 : 0;
    for (int i = 0; i < count; ++i)
    {
        QWidget* pane = m_panes[static_cast<std::size_t>(i)];
        if (focus && (focus == pane || pane->isAncestorOf(focus)))
            current = i;
    }
    for (int n = 1; n <= count; ++n)
    {
        QWidget* pane = m_panes[static_cast<std::size_t>(((current + step * n) % count + count) % count)];
        if (pane->isVisible())
        {
            FocusTarget(pane)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
