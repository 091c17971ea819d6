// The program binary as a user meets it, on an X server of the test's own: started with a
// project file it shows the file's name in its title, plays the project when Play on the
// Playback bar is clicked, shows the particles on its stage, and exits cleanly when its window
// is closed while it plays. The program runs with a data folder, settings and a runtime folder
// of the test's own, so no other program started on the machine is taken for it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "ScreenPictures.h"
#include "X11Display.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/settings/SettingsStore.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "tests/support/LibraryEmitters.h"

namespace
{
// Generous: CI may have two cores, and the program draws with software OpenGL.
constexpr int kStartUpMs = 60000;
constexpr int kStepMs = 20000;
constexpr int kExitMs = 20000;

constexpr const char* kProjectFileName = "Campfire at dusk.spf";
// A colour that nothing of the window's own has: the stage's area is where it shows.
constexpr CRgbColor kStageBackground{20, 40, 110};
// A few dozen flame particles a few pixels across each cover far more than this.
constexpr int kParticlePixels = 300;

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

// A project of one layer with the default library's Fire emitter at the stage's centre.
std::vector<std::uint8_t> CampfireProject()
{
    CGlintmoteApp app;
    BuildDefaultLibrary(app);
    CStageContent stage;
    CGlintmoteDoc doc(app);
    doc.AttachStage(&stage, nullptr);
    doc.DeleteContents();
    app.m_bgColor = kStageBackground;
    app.m_frameRate = 30;
    const auto [folder, index] = FindLibraryEmitter(app, "Fire");
    if (!folder)
        return {};
    AddLibraryEmitter(app, *folder, index, *stage.m_layers.front(), 0.0f, 0.0f);
    return doc.SaveToBytes();
}

class ProgramWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.ConnectionError().empty()) << m_x.ConnectionError();
        ASSERT_TRUE(m_root.isValid());
        for (const char* folder : {"runtime", "config", "data"})
            ASSERT_TRUE(QDir(m_root.path()).mkdir(folder));
        // The library preview plays on black, so that only the stage shows the project's
        // background colour.
        CSettingsStore settings(m_root.filePath("config/Corvath/Sparvane.ini").toStdString());
        settings.WriteInt("Settings", "PreviewColorSel", 1);
        settings.Sync();
        ASSERT_TRUE(QFile::setPermissions(m_root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const std::vector<std::uint8_t> project = CampfireProject();
        ASSERT_FALSE(project.empty()) << "the default library has no Fire emitter";
        QFile file(m_root.filePath(kProjectFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(project.data()), static_cast<qint64>(project.size())),
                  static_cast<qint64>(project.size()));
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kExitMs);
        }
    }

    void StartProgram(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", m_root.filePath("runtime"));
        environment.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        environment.insert("XDG_DATA_HOME", m_root.filePath("data"));
        environment.remove("QT_QPA_PLATFORM");
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.setStandardOutputFile(m_root.filePath("program.log"));
        m_program.start(SPARVANE_PROGRAM, arguments);
        ASSERT_TRUE(m_program.waitForStarted(kStepMs)) << m_program.errorString().toStdString();
    }

    // What the program printed so far, for failure messages.
    std::string Output()
    {
        QFile log(m_root.filePath("program.log"));
        return "program output:\n" + (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string());
    }

    // With no event loop in the test, the process's end is noticed only on asking.
    bool Running()
    {
        if (m_program.state() != QProcess::NotRunning)
            m_program.waitForFinished(0);
        return m_program.state() != QProcess::NotRunning;
    }

    // The viewable top-level window whose title is `title`.
    std::optional<xcb_window_t> WindowTitled(const std::string& title)
    {
        for (const xcb_window_t window : m_x.ViewableTopLevels())
            if (m_x.Title(window) == title)
                return window;
        return std::nullopt;
    }

    CX11Display m_x;
    QTemporaryDir m_root;
    QProcess m_program;
};

} // namespace

TEST_F(ProgramWindowTest, StartedWithAProjectItPlaysItsParticlesAndClosesCleanlyWhilePlaying)
{
    StartProgram({m_root.filePath(kProjectFileName)});

    // The start-up file opens once the stage has painted: its name in the title says so.
    const std::string title = std::string(kProjectFileName) + " - Sparvane";
    std::optional<xcb_window_t> frame;
    ASSERT_TRUE(WaitFor([&] { return !Running() || (frame = WindowTitled(title)).has_value(); }, kStartUpMs) && frame)
        << "no window titled \"" << title << "\"\n" << Output();

    // The splash holds the mouse until a click, which the stage's first paint allows.
    if (const std::optional<xcb_window_t> splash = WindowTitled("Sparvane")) {
        const QRect at = m_x.ScreenRect(*splash);
        m_x.Click(at.center().x(), at.center().y());
        ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*splash); }, kStepMs)) << "the splash stays up\n" << Output();
    }

    const QRect window = m_x.ScreenRect(*frame);
    QImage stopped;
    std::optional<QPoint> play;
    ASSERT_TRUE(WaitFor(
        [&] {
            stopped = m_x.Grab(window);
            return (play = FindButtonPicture(stopped, ButtonPicture::Play)).has_value();
        },
        kStepMs))
        << "no Play button on the screen\n" << Output();
    const QRgb background = qRgb(kStageBackground.red, kStageBackground.green, kStageBackground.blue);
    const QRect stage = StageCoverage(stopped, background).stage;
    ASSERT_GT(stage.width(), 100);
    ASSERT_GT(stage.height(), 100);
    // Stopped at frame 0, the stage shows the emitter's marker and no flames yet.
    EXPECT_LT(StageCoverage(stopped, background).covered, kParticlePixels);

    m_x.Click(window.x() + play->x(), window.y() + play->y());

    // Playing: the button shows the stop picture where Play was, and flames rise on the stage.
    QImage playing;
    ASSERT_TRUE(WaitFor(
        [&] {
            playing = m_x.Grab(window);
            return StageCoverage(playing, background).covered >= kParticlePixels;
        },
        kStepMs))
        << "the stage shows " << StageCoverage(playing, background).covered << " particle pixels\n" << Output();
    const QRect playButton(*play - QPoint(kLargeImageSize, kLargeImageSize) / 2, QSize(kLargeImageSize, kLargeImageSize));
    EXPECT_EQ(FindButtonPicture(playing, ButtonPicture::Stop, playButton), play);
    EXPECT_EQ(StageCoverage(playing, background).stage, stage);
    // Later frames move the flames.
    EXPECT_TRUE(WaitFor([&] { return ChangedPixels(playing, m_x.Grab(window), stage) >= kParticlePixels / 3; },
                        kStepMs));

    m_x.RequestClose(*frame);
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << Output();
    EXPECT_EQ(m_program.exitCode(), 0) << Output();
}
