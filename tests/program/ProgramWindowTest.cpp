// The program binary as a user meets it, on an X server of the test's own: started with a
// project file it shows the file's name in its title, plays the project when Play on the
// Playback bar is clicked, shows the particles on its stage, and exits cleanly when its window
// is closed while it plays, and when its files cannot grow past the file-size limit; a library
// that cannot be written stops the close until the user lets it go.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/settings/SettingsStore.h"

namespace
{
constexpr const char* kDuskProjectFileName = "Campfire at dusk.spf";
// A few dozen flame particles a few pixels across each cover far more than this.
constexpr int kParticlePixels = 300;
// A row's selection is wider than this; a toolbar picture is not.
constexpr int kSelectionWidth = 40;
// Long enough for a program that is to end to have ended.
constexpr int kEndMs = 1000;

class ProgramWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // The library preview plays on black, so that only the stage shows the project's
        // background colour.
        CSettingsStore settings(SettingsFile());
        settings.WriteInt("Settings", "PreviewColorSel", 1);
        settings.Sync();
        ASSERT_NO_FATAL_FAILURE(WriteCampfireProject(kDuskProjectFileName));
    }
};

// Whether the process ignores the signal, from the mask of ignored signals in its status.
bool IgnoresSignal(qint64 processId, int signal)
{
    QFile status(QString("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The most memory the process has held in RAM so far, in kilobytes; -1 when unknown.
long PeakResidentKilobytesOf(qint64 processId)
{
    QFile status(QString("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

} // namespace

TEST_F(ProgramWindowTest, StartedWithAProjectItPlaysItsParticlesAndClosesCleanlyWhilePlaying)
{
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kDuskProjectFileName) + " - Sparvane");
    ASSERT_TRUE(frame);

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
    const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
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

// Under `ulimit -f` a write past the limit raises SIGXFSZ, which would end the program with its
// unsaved work; ignored, the write fails with "File too large" and is reported. Closed, the
// program writes its settings, more than the limit lets it, and still exits cleanly.
TEST_F(ProgramWindowTest, UnderAFileSizeLimitItIgnoresTheSignalAndExitsCleanly)
{
    constexpr rlim_t kFileSizeLimit = 512;
    m_program.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kFileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kDuskProjectFileName) + " - Sparvane");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(IgnoresSignal(m_program.processId(), SIGXFSZ));

    m_x.RequestClose(*frame);
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << Output();
    EXPECT_EQ(m_program.exitCode(), 0) << Output();
    // The settings did not fit: the one the test wrote is all there is.
    EXPECT_LE(QFileInfo(QString::fromStdString(SettingsFile())).size(), static_cast<qint64>(kFileSizeLimit));
}

// The click that closes the splash leaves the keyboard with the main window: keys typed at once
// open the Help menu and choose About from it, and the menu stays up to be chosen from.
TEST_F(ProgramWindowTest, KeysTypedAsTheSplashClosesReachTheMainWindowAndItsMenus)
{
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kDuskProjectFileName) + " - Sparvane");
    ASSERT_TRUE(frame);

    ASSERT_TRUE(m_x.Key(XK_h, {XK_Alt_L}));
    ASSERT_TRUE(m_x.Key(XK_a));
    std::optional<xcb_window_t> about;
    ASSERT_TRUE(WaitFor([&] { return (about = WindowTitled("About Sparvane")).has_value(); }, kStepMs))
        << "Alt+H, A shows no About box\n" << Output();
    // Keys typed before the window manager has given the box the keyboard would go to the window
    // it blocks.
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == about; }, kStepMs)) << "the About box has no focus";
    ASSERT_TRUE(m_x.Key(XK_Return));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*about); }, kStepMs)) << Output();
    EXPECT_TRUE(m_x.IsViewable(*frame));
}

namespace
{
// The emitter folders of the library file.
std::size_t LibraryFolderCount(const QString& path)
{
    CGlintmoteApp library;
    CArchive ar = OpenArchiveFile(path.toStdString());
    library.SerializeLibrary(ar);
    return library.m_emitterFolders.size();
}
} // namespace

// A library edit whose file cannot be written any more (its folder has become a file) stops the
// close: Cancel keeps the program running with the edit; No ends it, the edit kept in a backup.
TEST_F(ProgramWindowTest, ALibraryEditThatCannotBeWrittenStopsTheCloseUntilTheUserLetsItGo)
{
    const std::size_t folders = LibraryFolderCount(QString::fromStdString(LibraryFile()));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kDuskProjectFileName) + " - Sparvane");
    ASSERT_TRUE(frame);
    // A window of the program's beside the main window; the window manager's own is 1 x 1.
    const auto otherWindow = [&]() -> std::optional<xcb_window_t> {
        for (const xcb_window_t window : m_x.ViewableTopLevels())
            if (window != *frame && m_x.ScreenRect(window).width() > 1)
                return window;
        return std::nullopt;
    };

    // The library pane's menu, on its selected row: New Folder makes a folder under the name
    // offered.
    const QRect window = m_x.ScreenRect(*frame);
    std::optional<QRect> libraryRow;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QRect& bar : SelectionBars(m_x.Grab(window), kSelectionWidth))
                if (bar.left() > window.width() / 2)
                    libraryRow = bar;
            return libraryRow.has_value();
        },
        kStepMs))
        << "the library pane shows no selected row\n" << Output();
    m_x.RightClick(window.x() + libraryRow->center().x(), window.y() + libraryRow->center().y());
    std::optional<xcb_window_t> menu;
    ASSERT_TRUE(WaitFor([&] { return (menu = otherWindow()).has_value(); }, kStepMs))
        << "the library pane shows no menu\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_n));
    std::optional<xcb_window_t> nameDialog;
    ASSERT_TRUE(WaitFor([&] { return (nameDialog = otherWindow()).has_value() && *nameDialog != *menu; }, kStepMs))
        << "New Folder asks no name\n" << Output();
    // Keys go where the window manager has put the focus, which follows the dialog's showing.
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == nameDialog; }, kStepMs))
        << "the name has no focus\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_Return));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*nameDialog); }, kStepMs)) << Output();

    ASSERT_TRUE(QDir(m_root.path()).rename("library", "library-moved"));
    WriteFile("library", {1});

    for (const xcb_keysym_t answer : {XK_Escape, XK_n})
    {
        m_x.RequestClose(*frame);
        std::optional<xcb_window_t> question;
        ASSERT_TRUE(WaitFor([&] { return (question = otherWindow()).has_value(); }, kStepMs))
            << "the close asks nothing\n" << Output();
        EXPECT_EQ(m_x.Title(*question), "Sparvane");
        ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == question; }, kStepMs))
            << "the question has no focus\n" << Output();
        ASSERT_TRUE(m_x.Key(answer));
        ASSERT_TRUE(WaitFor([&] { return !Running() || !m_x.IsViewable(*question); }, kStepMs)) << Output();
        if (answer == XK_Escape)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kEndMs));
            ASSERT_TRUE(Running()) << "Cancel ended the program\n" << Output();
            EXPECT_TRUE(m_x.IsViewable(*frame));
        }
    }
    // The wait above may already have seen the end, after which waitForFinished reports false.
    ASSERT_TRUE(WaitFor([&] { return !Running(); }, kExitMs)) << "No does not end the program\n" << Output();
    EXPECT_EQ(m_program.exitCode(), 0) << Output();
    QDirIterator backups(m_root.filePath("data"), {QString(kLibraryName) + "_00000.bak"}, QDir::Files,
                         QDirIterator::Subdirectories);
    ASSERT_TRUE(backups.hasNext()) << "no backup of the library";
    EXPECT_EQ(LibraryFolderCount(backups.next()), folders + 1);
}

// A library of 3 GiB of zeros (sparse: it takes no disk) reads as an empty library, so the
// program says it has no emitter types and ends when the message is closed; it reads the few
// bytes that the library's records take, not the file.
TEST_F(ProgramWindowTest, ALibraryOfZerosIsTakenAsEmptyWithoutBeingReadWhole)
{
    constexpr qint64 kZerosSize = qint64(3) << 30;
    constexpr long kFarBelowTheFileKilobytes = 1 << 20;
    QFile library(QString::fromStdString(LibraryFile()));
    ASSERT_TRUE(library.resize(0));
    ASSERT_TRUE(library.resize(kZerosSize));

    StartProgram({});
    std::optional<xcb_window_t> message;
    ASSERT_TRUE(WaitFor([&] { return (message = WindowTitled("Sparvane")).has_value() || !Running(); }, kStartUpMs))
        << Output();
    ASSERT_TRUE(message) << "the program ended without a word\n" << Output();
    const long peak = PeakResidentKilobytesOf(m_program.processId());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kFarBelowTheFileKilobytes) << "kilobytes at the peak while the message shows";

    ASSERT_TRUE(m_x.Key(XK_Return));
    EXPECT_TRUE(WaitFor([&] { return !Running(); }, kExitMs)) << "the program stays after its message";
}
