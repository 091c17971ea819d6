/*
 * Runs the built program as a child process against a private temporary directory and checks its
 * windows on the X screen for end-to-end tests. SetUp lays out runtime, config, data and library
 * folders there, copies the default library in and writes settings that point at it;
 * ProgramEnvironment sends the XDG folders to the same place, so the program reads what SetUp
 * wrote. A test writes a project, calls StartProgram and then WaitForMainWindow, which polls
 * through WaitFor and clicks away the splash. Merged program output lands in program.log for
 * failure messages, and TearDown keeps everything when a test failed.
 */
#include "ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "ScreenPictures.h"
#include "model/emitters/Emitter.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/settings/SettingsStore.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "tests/support/LibraryEmitters.h"

// Polls done every 50 ms and returns false once the deadline has passed. Done is always called at
// least once, so a timeout of 0 still checks the condition one time. Nothing else runs between
// polls.
bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

namespace
{
std::vector<std::uint8_t> CampfireProject()
{
    // Builds the project in memory with its own app, library and stage, so nothing here touches
    // the settings or files the program will read.
    CGlintmoteApp app;
    BuildDefaultLibrary(app);
    CStageContent stage;
    CGlintmoteDoc doc(app);
    doc.AttachStage(&stage, nullptr);
    // Clears the document so the saved project holds only the emitter added below.
    doc.DeleteContents();
    app.m_bgColor = kCampfireBackground;
    app.m_frameRate = 30;
    const auto [folder, index] = FindLibraryEmitter(app, "Fire");
    // An empty result tells the callers that the Fire emitter is missing; they assert on it.
    if (!folder)
        return {};
    AddLibraryEmitter(app, *folder, index, *stage.m_layers.front(), 0.0f, 0.0f);
    return doc.SaveToBytes();
}

// A Fire emitter at the stage's centre that fills the particle cap and preloads `preloadFrames`
// frames: every preload step moves a quarter of a million particles.
std::vector<std::uint8_t> SlowCatchUpProject(int preloadFrames)
{
    CGlintmoteApp app;
    BuildDefaultLibrary(app);
    CStageContent stage;
    CGlintmoteDoc doc(app);
    doc.AttachStage(&stage, nullptr);
    doc.DeleteContents();
    app.m_bgColor = kCampfireBackground;
    const auto [folder, index] = FindLibraryEmitter(app, "Fire");
    if (!folder)
        return {};
    CEmitter& emitter = AddLibraryEmitter(app, *folder, index, *stage.m_layers.front(), 0.0f, 0.0f);
    emitter.m_preloadFrames = preloadFrames;
    // The track is cleared so the single key at frame 0 is its only value. A request for 1e9
    // particles is far above any cap.
    CDataTrack& number = emitter.m_tracks[PROP_NUMBER];
    number.clear();
    SetValueKey(number, 0, 1.0e9f);
    return doc.SaveToBytes();
}
} // namespace

void ProgramTest::SetUp()
{
    // The screen must be reachable before any folder is made, or every later grab and click would
    // fail with less clear messages.
    ASSERT_TRUE(m_x.ConnectionError().empty()) << m_x.ConnectionError();
    ASSERT_TRUE(m_root.isValid());
    for (const char* folder : {"runtime", "config", "data", "library"})
        ASSERT_TRUE(QDir(m_root.path()).mkdir(folder));
    // The runtime folder gets owner-only permissions (0700), as the XDG base directory rules
    // require of XDG_RUNTIME_DIR.
    ASSERT_TRUE(
        QFile::setPermissions(m_root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Default.sel is looked up in the folder that holds the program binary.
    const QString defaultLibrary = QFileInfo(QString(SPARVANE_PROGRAM)).dir().filePath("Default.sel");
    ASSERT_TRUE(QFile::copy(defaultLibrary, QString::fromStdString(LibraryFile())))
        << "no default library at " << defaultLibrary.toStdString();
    // The copy keeps the source file's permissions, so owner read and write are set explicitly to
    // let the program save to its library.
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(LibraryFile()), QFile::ReadOwner | QFile::WriteOwner));
    CSettingsStore settings(SettingsFile());
    settings.WriteString("Settings", "LibraryPath", m_root.filePath("library").toStdString());
    settings.WriteString("Settings", "LibraryName", kLibraryName);
    // Sync flushes the settings to disk before any program can be started to read them.
    settings.Sync();
}

void ProgramTest::TearDown()
{
    // The screen is grabbed before the program is killed, while it still shows the program's
    // windows.
    if (HasFailure())
        SaveScreen("at-failure");
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(kExitMs);
    }
    if (HasFailure()) {
        // On failure the temporary root is not deleted, so the log, project and screenshots can be
        // inspected.
        m_root.setAutoRemove(false);
        std::cout << "The program's files, output and screenshots are kept in " << m_root.path().toStdString()
                  << std::endl;
    }
}

void ProgramTest::SaveScreen(const std::string& name)
{
    // A rectangle 32768 pixels on a side covers the whole of any ordinary screen.
    const QImage screen = m_x.Grab(QRect(0, 0, 1 << 15, 1 << 15));
    // A failed save is only printed, so TearDown still goes on to kill the program.
    if (!screen.save(m_root.filePath(QString::fromStdString(name) + ".png")))
        std::cout << "The screen could not be saved as " << name << ".png" << std::endl;
}

std::string ProgramTest::SettingsFile() const
{
    // This sits under the folder passed as XDG_CONFIG_HOME, so it is the settings file the started
    // program reads.
    return m_root.filePath("config/Corvath/Sparvane.ini").toStdString();
}

std::string ProgramTest::LibraryFile() const
{
    // It matches the LibraryPath and LibraryName that SetUp writes, so the program opens the
    // copied library.
    return m_root.filePath(QString("library/") + kLibraryName + ".sel").toStdString();
}

QString ProgramTest::WriteFile(const QString& name, const std::vector<std::uint8_t>& bytes)
{
    QFile file(m_root.filePath(name));
    // EXPECT rather than ASSERT is used here, so the file name is still returned and the test goes
    // on after a failed write.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
    return file.fileName();
}

void ProgramTest::WriteCampfireProject(const QString& name)
{
    const std::vector<std::uint8_t> project = CampfireProject();
    // ASSERT returns early on an empty project, leaving m_projectFile unchanged.
    ASSERT_FALSE(project.empty()) << "the default library has no Fire emitter";
    m_projectFile = WriteFile(name, project);
}

void ProgramTest::WriteSlowCatchUpProject(const QString& name, int preloadFrames)
{
    const std::vector<std::uint8_t> project = SlowCatchUpProject(preloadFrames);
    ASSERT_FALSE(project.empty()) << "the default library has no Fire emitter";
    m_projectFile = WriteFile(name, project);
}

QProcessEnvironment ProgramTest::ProgramEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_root.filePath("runtime"));
    environment.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
    environment.insert("XDG_DATA_HOME", m_root.filePath("data"));
    // A QT_QPA_PLATFORM inherited from the test's environment is removed so it cannot choose the
    // program's platform plugin.
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}

void ProgramTest::StartProgram(const QStringList& arguments)
{
    m_program.setProcessEnvironment(ProgramEnvironment());
    // Stdout and stderr are merged into one log file, which Output reads back.
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(m_root.filePath("program.log"));
    m_program.start(QString(SPARVANE_PROGRAM), arguments);
    ASSERT_TRUE(m_program.waitForStarted(kStepMs)) << m_program.errorString().toStdString();
}

std::optional<xcb_window_t> ProgramTest::WaitForMainWindow(const std::string& title)
{
    // The start-up file opens once the stage has painted: its name in the title says so.
    std::optional<xcb_window_t> frame;
    // The lambda stores the window it finds in frame. If the program exits first, the wait ends
    // early with frame empty and the failure message shows the program's output.
    if (!WaitFor([&] { return !Running() || (frame = WindowTitled(title)).has_value(); }, kStartUpMs) || !frame) {
        ADD_FAILURE() << "no window titled \"" << title << "\"\n" << Output();
        return std::nullopt;
    }
    // The splash holds the mouse until a click, which the stage's first paint allows.
    if (const std::optional<xcb_window_t> splash = WindowTitled("Sparvane")) {
        // Until then it stays above the main window. The window manager may raise the main
        // window as it maps or activates it; the splash then comes back above it.
        const auto splashAbove = [&] {
            const std::vector<xcb_window_t> stack = m_x.ViewableTopLevels();
            const auto height = [&](xcb_window_t window) {
                // Stack positions run from bottom to top. A window that is missing counts as
                // size(), the top of the stack.
                return std::find(stack.begin(), stack.end(), window) - stack.begin();
            };
            return height(*splash) > height(*frame);
        };
        EXPECT_TRUE(WaitFor(splashAbove, kStepMs)) << "the splash lies behind the main window";
        const QRect at = m_x.ScreenRect(*splash);
        const int splashPixels = at.width() * at.height();
        const auto skyShown = [&] { return SplashSkyPixels(m_x.Grab(at), QRect(QPoint(0, 0), at.size())); };
        // Mapped, it may not have drawn its picture yet; it then draws it as it takes the click,
        // and the picture stays on the screen after it closed until the window under it draws
        // itself again. Seen first, the picture's going away is seen too.
        if (!WaitFor([&] { return skyShown() > splashPixels / 2; }, kStepMs)) {
            ADD_FAILURE() << "the splash does not show its picture\n" << Output();
            return std::nullopt;
        }
        m_x.Click(at.center().x(), at.center().y());
        if (!WaitFor([&] { return !m_x.IsViewable(*splash); }, kStepMs)) {
            ADD_FAILURE() << "the splash stays up\n" << Output();
            return std::nullopt;
        }
        // The window under it draws itself again where it was, all of it.
        if (!WaitFor([&] { return skyShown() < splashPixels / 100; }, kStepMs)) {
            ADD_FAILURE() << "the screen still shows the splash after it closed\n" << Output();
            return std::nullopt;
        }
    }
    return frame;
}

std::string ProgramTest::Output()
{
    QFile log(m_root.filePath("program.log"));
    // If the log cannot be opened, only the heading is returned.
    return "program output:\n" + (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string());
}

bool ProgramTest::Running()
{
    // A zero wait lets QProcess notice that the program has exited. WaitFor only sleeps, so
    // nothing else updates the state.
    if (m_program.state() != QProcess::NotRunning)
        m_program.waitForFinished(0);
    return m_program.state() != QProcess::NotRunning;
}

std::optional<xcb_window_t> ProgramTest::WindowTitled(const std::string& title)
{
    // The first viewable top-level window whose title matches exactly is returned.
    for (const xcb_window_t window : m_x.ViewableTopLevels())
        if (m_x.Title(window) == title)
            return window;
    return std::nullopt;
}
