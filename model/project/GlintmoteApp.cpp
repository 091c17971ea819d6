#include "model/project/GlintmoteApp.h"

#include <cassert>
#include <csignal>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"

#include "platform/movie/MovieEncoders.h"
#include "platform/files/ProgramFolder.h"
#include "platform/settings/InstanceHandOver.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/SingleInstance.h"
#include "platform/ui/Ui.h"

namespace {

CGlintmoteApp* g_runningApp = nullptr;

// How long after its last "closing" answer a later start waits for the running instance to end:
// taking itself down, it answers nothing.
constexpr int kClosingGraceMs = 60000;

}  // namespace

CGlintmoteApp& GlintmoteApp()
{
    assert(g_runningApp != nullptr);
    return *g_runningApp;
}

CGlintmoteApp::CGlintmoteApp()
{
    assert(g_runningApp == nullptr);
    g_runningApp = this;
}

CGlintmoteApp::~CGlintmoteApp()
{
    g_runningApp = nullptr;
}

std::string CGlintmoteApp::StartupFileFromArguments(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front().empty())
        return "-";
    return arguments.front();
}

void CGlintmoteApp::ApplyPreviewColorSelection()
{
    switch (m_previewColorSel)
    {
    case 0: m_previewColor = m_defaultBgColor; break;
    case 1: m_previewColor = {0, 0, 0}; break;
    case 2: m_previewColor = {128, 128, 128}; break;
    case 3: m_previewColor = {255, 255, 255}; break;
    default: break;
    }
}

bool CGlintmoteApp::InitInstance(const CStartupContext& context)
{
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, which every save
    // reports and recovers from, instead of ending the program and the user's unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);

    if (!TakeInstanceLock(context))
        return false;

    m_settings = context.settings;
    if (m_settings)
        Read(*m_settings);
    ApplyPreviewColorSelection();
    if (!m_libraryPath.empty())
        m_libraryPath = JoinFolder(ToLocalPath(m_libraryPath), "");

    // The user's library and its backups live in the user's data folder, never beside the
    // executable, whose library a build or an update replaces.
    QDir().mkpath(QString::fromStdString(context.dataFolder));
    m_programFolder = JoinFolder(context.dataFolder, "");
    if (m_libraryPath.empty())
        m_libraryPath = m_programFolder;

    InstallDefaultLibrary(context.executablePath);
    if (!LoadLibraryAtStartup())
        return false;
    if (!LoadVideoForWindows())
    {
        CurrentUi().ShowMessage("AVI init failed.", MessageIcon::Stop);
        return false;
    }
    if (context.checkImageSupport && !context.checkImageSupport())
    {
        CurrentUi().ShowMessage("Error loading image file support!", MessageIcon::Stop);
        return false;
    }

    m_startupFile = StartupFileFromArguments(context.arguments);

    if (context.createMainWindow && !context.createMainWindow())
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        LoadCursors();
    return true;
}

bool CGlintmoteApp::TakeInstanceLock(const CStartupContext& context)
{
    m_instanceLock = context.lockFolder.empty() ? std::make_unique<CSingleInstanceLock>()
                                                : std::make_unique<CSingleInstanceLock>(context.lockFolder);
    const std::string file = StartupFileFromArguments(context.arguments);
    const std::string path =
        file == "-" ? std::string() : QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
    QDeadlineTimer closingEnds(0);
    for (;;)
    {
        switch (m_instanceLock->TryAcquire())
        {
        case CSingleInstanceLock::Result::Acquired:
            StartInstanceServer();
            return true;
        case CSingleInstanceLock::Result::Unavailable:
            // Only a running instance ends start-up; a lock folder that cannot be used must not
            // keep the program from running.
            CurrentUi().ShowMessage("The lock file " + m_instanceLock->FilePath() + " could not be used: " +
                                    m_instanceLock->FailureReason() +
                                    ".\nSparvane starts without it, so a second copy is not kept from running.");
            return true;
        case CSingleInstanceLock::Result::HeldByAnotherInstance:
            break;
        }
        // An instance that ends meanwhile leaves the lock to this start.
        const auto instanceRuns = [this] {
            return m_instanceLock->TryAcquire() == CSingleInstanceLock::Result::HeldByAnotherInstance;
        };
        switch (::HandOverToRunningInstance(m_instanceLock->Folder(), path, context.handOverTimeoutMs, instanceRuns))
        {
        case HandOverResult::Taken:
            return false;
        case HandOverResult::Closing:
            // Once it has ended, this start takes its place and opens the file itself.
            closingEnds.setRemainingTime(kClosingGraceMs);
            QThread::msleep(context.closingRetryMs);
            break;
        case HandOverResult::NoAnswer:
            if (!instanceRuns())
                break;
            if (!closingEnds.hasExpired())
            {
                QThread::msleep(context.closingRetryMs);
                break;
            }
            ReportNoAnswer(path);
            m_exitCode = 1;
            return false;
        }
    }
}

void CGlintmoteApp::StartInstanceServer()
{
    // Only a program with an event loop answers later starts.
    if (!QCoreApplication::instance())
        return;
    m_instanceServer = std::make_unique<CInstanceServer>(m_instanceLock->Folder());
    if (!m_instanceServer->Listen())
    {
        qWarning("Later starts of Sparvane cannot reach this one: %s", m_instanceServer->FailureReason().c_str());
        m_instanceServer.reset();
    }
}

void CGlintmoteApp::ReportNoAnswer(const std::string& path)
{
    std::string text = "Sparvane is already running (process " + std::to_string(m_instanceLock->HolderProcessId()) +
                       ") but does not answer";
    text += path.empty() ? "." : ", so it could not open " + path + ".";
    CurrentUi().ShowMessage(text);
}

void CGlintmoteApp::StopInstanceServer()
{
    m_instanceServer.reset();
}

void CGlintmoteApp::LoadCursors()
{
    m_cursors = LoadStageCursors();
    const QCursor& zoom = m_cursors[StageCursor::Zoom];
    if (m_labeledCursor.Init(zoom))
    {
        const QPoint hotSpot = zoom.hotSpot();
        m_labeledCursor.SetLabelArea(-hotSpot.x(), 32 - hotSpot.y() - m_labeledCursor.TextHeight(), 32,
                                     m_labeledCursor.TextHeight());
    }
}

void CGlintmoteApp::SaveSettings()
{
    if (!m_settings)
        return;
    Write(*m_settings);
    m_settings->Sync();
}

// --- Undo history ---
void CGlintmoteApp::ClearUndoHistory()
{
    m_undoHistory.Clear();
}
// --- end of undo history ---

void CGlintmoteApp::ExitInstance()
{
    ClearUndoHistory();
    ClearEmitterLibrary();
    m_projectEmitterTypes.clear();
    m_projectShapes.clear();
    for (CGraphFrameKeysCopy& keys : m_graphRefFrameKeys)
        keys = CDataTrack();
    for (COverLifeCurve& keys : m_graphRefLifeKeys)
        keys.clear();
    m_graphKeys = {};
    m_stageSizes.clear();
    m_gradientClipboard.clear();
    m_pointClipboard.reset();
    m_instanceServer.reset();
    m_instanceLock.reset();
}
