/*
 * Builds and runs the main window's frame. The constructor wires the timers; Create then builds
 * the toolbars, the frame edit, the status bar, the placeholder panes and the menus, in that
 * order. Each pane starts as an empty widget in one of three vertical splitters inside a
 * horizontal one. SetStageView and SetPaneWidget later swap the real views into those slots. The
 * document controller drives the title and the Recent Files menu through its change callback. A
 * dropped file waits on a retry timer until Open is enabled.
 */
#include "mainwnd/frame/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>

#include "mainwnd/frame/CommandPrompts.h"
#include "mainwnd/frame/FloatingToolBars.h"
#include "mainwnd/frame/SplashScreen.h"
#include "mainwnd/frame/StageViewLink.h"
#include "mainwnd/playback/FrameNumberText.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/GreyMenuEntries.h"
#include "platform/settings/SettingsStore.h"

namespace
{
constexpr int kFrameRatePeriodMs = 2000;
constexpr int kCommandStatePeriodMs = 250;
// While Open is grey, a dropped file is tried again at this interval.
constexpr int kDroppedFileRetryMs = 200;
// A number typed into the frame box moves to its frame once the typing has paused this long.
constexpr int kFrameTypingPauseMs = 600;
constexpr int kParticleCountPaneWidth = 40;
constexpr int kFrameRatePaneWidth = 60;
// Indexed in step with m_lockKeyPanes: Caps, Num, Scroll.
const char* const kLockKeyTexts[] = {"CAP", "NUM", "SCRL"};
// No pane is laid out smaller, whatever sizes were saved and however the user drags; none
// collapses.
constexpr QSize kMinPaneSize(10, 10);

// A placeholder that paints its own background until SetPaneWidget replaces it.
QWidget* EmptyPane(QWidget* parent)
{
    auto* pane = new QWidget(parent);
    pane->setAutoFillBackground(true);
    pane->setMinimumSize(kMinPaneSize);
    return pane;
}
}

CMainFrame::CMainFrame(CGlintmoteApp& app, CSettingsStore& settings, QWidget* parent)
    : QMainWindow(parent),
      m_app(app),
      m_settings(settings),
      m_playback([this] { return m_app.m_frameRate; }, [this] { return m_app.m_currentFrame > kMaxFrameNumber; })
{
    setAcceptDrops(true);
    setWindowTitle("Untitled - Sparvane");
    m_frameRateTimer.setInterval(kFrameRatePeriodMs);
    connect(&m_frameRateTimer, &QTimer::timeout, this, &CMainFrame::OnFrameRateTimer);
    // Edits in the panes change what Undo, Redo and the other commands may do; their buttons
    // follow a moment later.
    m_commandStateTimer.setInterval(kCommandStatePeriodMs);
    connect(&m_commandStateTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    // One shot per start: OpenDroppedFile starts it again for as long as Open stays blocked.
    m_droppedFileRetry.setSingleShot(true);
    m_droppedFileRetry.setInterval(kDroppedFileRetryMs);
    connect(&m_droppedFileRetry, &QTimer::timeout, this, &CMainFrame::OpenDroppedFile);
    m_frameTypingPause.setSingleShot(true);
    m_frameTypingPause.setInterval(kFrameTypingPauseMs);
    connect(&m_frameTypingPause, &QTimer::timeout, this, &CMainFrame::MoveToTypedFrame);
    // Playback ends at the last frame that the frame box can show, as Stop ends it.
    connect(&m_playback, &CPlaybackTimer::LastFrameReached, this, [this] {
        // Emits only while playing, so reaching the last frame never starts playback.
        if (m_app.m_playing)
            emit PlayToggled();
    });
}

CMainFrame::~CMainFrame()
{
    // The frame box loses the focus while the children go, after this frame is gone: its end of
    // editing must not reach the frame then.
    if (m_frameEdit)
        m_frameEdit->disconnect(this);
    // Every timer stops here, so none can fire into a frame that is being destroyed.
    m_playback.Stop();
    m_frameRateTimer.stop();
    m_commandStateTimer.stop();
    m_droppedFileRetry.stop();
    m_frameTypingPause.stop();
}

bool CMainFrame::Create(bool showSplash)
{
    // A grey command's prompt shows from its menu entry as from its toolbar button.
    LetGreyMenuEntriesBeHighlighted();
    // The bars must exist before CFloatingToolBars receives their pointers.
    CreateToolBars();
    CreateFrameEdit();
    m_floatingBars = new CFloatingToolBars(*this, {m_mainToolBar, m_playbackBar, m_nudgeBar});
    CreateStatusBar();
    CreatePanes();
    CreateFileMenu();
    CreateEditMenu();
    CreateViewMenu();
    CreatePlaybackMenu();
    CreateObjectMenu();
    CreateHelpMenu();
    // A menu that opens is a command begun: the library preview stands still meanwhile.
    for (QAction* entry : menuBar()->actions())
        if (QMenu* menu = entry->menu())
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::SuspendPreview);
    SetMainFramePrompts(*this);
    qApp->installEventFilter(this);
    // Sets the enables once before the first show; the periodic timer keeps them current
    // afterwards.
    UpdateCommandStates();
    // The library pane's selection starts at the first emitter of the first folder.
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 0;
    if (showSplash)
        ShowSplash();
    // Defaults to 1 when nothing is saved; m_hardwareGL starts with the same value.
    m_useHWOpenGL = m_settings.GetInt("Settings", "useHWOpenGL", 1);
    m_hardwareGL = m_useHWOpenGL;
    m_app.m_openGLReady = 1;
    return true;
}

void CMainFrame::ShowSplash()
{
    if (m_splash)
        return;
    m_splash = new CSplashScreen(
        this, [this] { return IsStageReady(); },
        [this] {
            // Clearing the pointer lets ShowSplash build a new splash and makes Splash() return
            // null.
            m_splash = nullptr;
            update();
            if (QWidget* preview = PaneWidget(FramePane::Preview))
                preview->setFocus();
        });
    m_splash->show();
}

void CMainFrame::CreateStatusBar()
{
    m_particleCountPane = new QLabel(this);
    m_particleCountPane->setMinimumWidth(kParticleCountPaneWidth);
    m_frameRatePane = new QLabel(this);
    m_frameRatePane->setMinimumWidth(kFrameRatePaneWidth);
    statusBar()->addPermanentWidget(m_particleCountPane);
    statusBar()->addPermanentWidget(m_frameRatePane);
    for (QLabel*& pane : m_lockKeyPanes)
    {
        pane = new QLabel(this);
        pane->setAlignment(Qt::AlignCenter);
        // Wide enough for any of the texts, so that the panes keep their places.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(" SCRL "));
        statusBar()->addPermanentWidget(pane);
    }
    SetLockKeyReader(NewWindowSystemLockKeyReader());
}

void CMainFrame::SetLockKeyReader(std::unique_ptr<CLockKeyReader> reader)
{
    m_lockKeys = std::move(reader);
    // Reads once now, so the panes are right before the first change is reported.
    m_lockKeys->SetChangedCallback([this] { UpdateLockKeyPanes(); });
    UpdateLockKeyPanes();
}

void CMainFrame::UpdateLockKeyPanes()
{
    const std::optional<CLockKeyStates> states = m_lockKeys->Read();
    // When the state cannot be read, all three panes stay blank.
    const bool on[] = {states && states->capsLock, states && states->numLock, states && states->scrollLock};
    for (std::size_t i = 0; i < m_lockKeyPanes.size(); ++i)
        m_lockKeyPanes[i]->setText(on[i] ? kLockKeyTexts[i] : "");
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    m_messagePane.SetMessage(text);
    ShowMessagePane();
}

void CMainFrame::ShowMessagePane()
{
    statusBar()->showMessage(m_messagePane.Shown());
}

bool CMainFrame::IsPartOfWindow(const QWidget* widget) const
{
    // Walks up the parents. A dialog met before the frame excludes the widget, so an edit in a
    // dialog parented to the frame gives false. A chain that never reaches the frame also gives
    // false.
    for (; widget; widget = widget->parentWidget())
    {
        if (widget == this)
            return true;
        if (qobject_cast<const QDialog*>(widget))
            return false;
    }
    return false;
}

void CMainFrame::CreatePanes()
{
    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_leftSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    m_middleSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    m_rightSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    for (QSplitter* splitter : {m_mainSplitter, m_leftSplitter, m_middleSplitter, m_rightSplitter})
        splitter->setChildrenCollapsible(false);
    // Within each column the first pane goes on top and the second below, which also sets its
    // index in the splitter.
    const std::pair<QSplitter*, FramePane> rows[] = {
        {m_leftSplitter, FramePane::Layers},   {m_leftSplitter, FramePane::Hierarchy},
        {m_middleSplitter, FramePane::Stage},  {m_middleSplitter, FramePane::Graph},
        {m_rightSplitter, FramePane::Preview}, {m_rightSplitter, FramePane::Library},
    };
    for (const auto& [splitter, pane] : rows) {
        QWidget* widget = EmptyPane(splitter);
        splitter->addWidget(widget);
        // m_panes is indexed by the FramePane value, which PaneWidget and SetPaneWidget rely on.
        m_panes[static_cast<std::size_t>(pane)] = widget;
    }
    // QSplitter treats these as proportions of the space it has: the columns split 1:3:1, and each
    // column's top pane gets 200 parts for every 10 below it.
    m_mainSplitter->setSizes({100, 300, 100});
    for (QSplitter* column : {m_leftSplitter, m_middleSplitter, m_rightSplitter})
        column->setSizes({200, 10});
    // The right column keeps its width when the window grows; the stage takes the rest.
    m_mainSplitter->setStretchFactor(1, 1);
    m_middleSplitter->setStretchFactor(0, 1);
    setCentralWidget(m_mainSplitter);
}

void CMainFrame::SetPaneWidget(FramePane pane, QWidget* widget)
{
    QWidget*& slot = m_panes[static_cast<std::size_t>(pane)];
    // The slot's parent is always a splitter, because CreatePanes placed every pane in one and
    // replaceWidget keeps the new widget there.
    auto* splitter = static_cast<QSplitter*>(slot->parentWidget());
    // The sizes are saved and then restored, so the new widget takes over the old one's size.
    const QList<int> sizes = splitter->sizes();
    widget->setMinimumSize(kMinPaneSize);
    // replaceWidget returns the widget it removed, and that widget is deleted here.
    delete splitter->replaceWidget(splitter->indexOf(slot), widget);
    splitter->setSizes(sizes);
    slot = widget;
}

QWidget* CMainFrame::PaneWidget(FramePane pane) const
{
    return m_panes[static_cast<std::size_t>(pane)];
}

void CMainFrame::SetStageView(CStageViewLink* stage)
{
    m_stage = stage;
    m_playback.SetStage(stage);
    // With a null stage or no widget, the placeholder stays; the playback timer still receives the
    // pointer.
    if (stage && stage->Widget())
        SetPaneWidget(FramePane::Stage, stage->Widget());
}

void CMainFrame::SetDocumentController(CDocumentController* controller)
{
    m_document = controller;
    if (m_document)
        m_document->SetChangedCallback([this] {
            UpdateTitle();
            UpdateRecentFiles();
        });
    UpdateTitle();
    UpdateRecentFiles();
}

void CMainFrame::UpdateTitle()
{
    if (m_document)
        setWindowTitle(QString::fromStdString(m_document->WindowTitle()));
}

void CMainFrame::UpdateRecentFiles()
{
    // Cleared before the null check, so removing the controller empties the menu.
    m_recentMenu->clear();
    if (!m_document)
        return;
    const std::vector<std::string>& files = m_document->RecentFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Numbers are 1-based with a mnemonic: the third file shows as "&3 path".
        QAction* action = m_recentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i])));
        action->setStatusTip(RecentFilePrompt());
        // Captures the index, and checks the New/Open enable at click time, when the state may
        // differ from when the menu was built.
        connect(action, &QAction::triggered, this, [this, i] {
            if (CommandEnables().newOrOpen)
                m_document->OpenRecentFile(i);
        });
    }
    m_recentMenu->setEnabled(!files.empty());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL drag is accepted; the drop handler keeps only local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (!m_document)
        return;
    // Only the first local file is taken; the rest are ignored.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            m_droppedFile = url.toLocalFile().toStdString();
            OpenDroppedFile();
            break;
        }
}

void CMainFrame::OpenDroppedFile()
{
    // Returns without restarting the timer; the pending path stays for a later call.
    if (m_droppedFile.empty() || isHidden())
        return;
    // A mouse edit, playback, recording or the stage's simulation work ends first; the file
    // waits for it.
    if (!CommandEnables().newOrOpen || IsCatchingUp()) {
        // Tries again in 200 ms for as long as Open is grey or the catch-up runs.
        m_droppedFileRetry.start();
        return;
    }
    // The path is taken and the member emptied before Open, so a later call finds nothing pending.
    const std::string path = std::move(m_droppedFile);
    m_droppedFile.clear();
    m_document->Open(path);
}
