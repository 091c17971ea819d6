// A second start of the program binary while it runs, on an X server of the test's own with a
// window manager: it hands its project file to the running window, which opens it and comes to
// the front from where it was minimised, and ends; without a file the window only comes to the
// front. A file handed over while the window re-simulates its project waits for the work's end. When the instance that holds the lock does not answer, the second start says so and
// the file is not opened later; while the first closes, the second waits and runs in its place.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "platform/settings/SingleInstance.h"

namespace
{

class SecondStartTest : public ProgramTest
{
protected:
    // Starts the program a second time, from the test's folder, and waits for it to end.
    void StartAgain(const QStringList& arguments, int& exitCode)
    {
        QProcess again;
        again.setProcessEnvironment(ProgramEnvironment());
        again.setWorkingDirectory(m_root.path());
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QString(SPARVANE_PROGRAM), arguments);
        ASSERT_TRUE(again.waitForFinished(kStepMs)) << "the second start does not end";
        exitCode = again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
    }

    // Starts the program a second time, from the test's folder, without waiting for it.
    void StartAgainAside(QProcess& again, const QStringList& arguments)
    {
        again.setProcessEnvironment(ProgramEnvironment());
        again.setWorkingDirectory(m_root.path());
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QString(SPARVANE_PROGRAM), arguments);
        ASSERT_TRUE(again.waitForStarted(kStepMs));
    }

    // A viewable window titled `title` other than `except`.
    std::optional<xcb_window_t> OtherWindowTitled(const std::string& title, xcb_window_t except)
    {
        for (const xcb_window_t window : m_x.ViewableTopLevels())
            if (window != except && m_x.Title(window) == title)
                return window;
        return std::nullopt;
    }

    // Minimises the window as its minimise button does; false when it stays on the screen.
    bool Minimise(xcb_window_t window)
    {
        m_x.Minimise(window);
        return WaitFor([&] { return !m_x.IsViewable(window); }, kStepMs);
    }
};

} // namespace

TEST_F(SecondStartTest, ASecondStartHandsItsFileToTheRunningWindowWhichComesToTheFront)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("Second.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("First.spf"));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow("First.spf - Sparvane");
    ASSERT_TRUE(frame);

    ASSERT_TRUE(Minimise(*frame));
    int exitCode = -1;
    // A path relative to the second start's folder.
    ASSERT_NO_FATAL_FAILURE(StartAgain({"Second.spf"}, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return m_x.Title(*frame) == "Second.spf - Sparvane"; }, kStepMs))
        << m_x.Title(*frame) << "\n" << Output();
    EXPECT_TRUE(WaitFor([&] { return m_x.IsViewable(*frame) && m_x.ActiveWindow() == frame; }, kStepMs));

    ASSERT_TRUE(Minimise(*frame));
    ASSERT_NO_FATAL_FAILURE(StartAgain({}, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return m_x.IsViewable(*frame) && m_x.ActiveWindow() == frame; }, kStepMs));
    EXPECT_EQ(m_x.Title(*frame), "Second.spf - Sparvane");
    EXPECT_TRUE(Running());
}

// While the first re-simulates its project under the progress dialog, a second start hands its
// file over and ends; the first opens nothing under the work, which would pull the project from
// under it, and opens the file once the work has been cancelled.
TEST_F(SecondStartTest, AFileHandedOverDuringACatchUpOpensOnceTheCatchUpHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("Second.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteSlowCatchUpProject("Slow.spf"));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow("Slow.spf - Sparvane");
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    std::optional<QPoint> showParticles;
    ASSERT_TRUE(WaitFor(
        [&] { return (showParticles = FindButtonPicture(m_x.Grab(window), ButtonPicture::ParticlesHidden)).has_value(); },
        kStepMs))
        << "no Show Particles button on the screen\n" << Output();
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == frame; }, kStepMs)) << Output();
    std::optional<xcb_window_t> progress;
    for (int attempt = 0; attempt < 3 && !progress; ++attempt) {
        m_x.Click(window.x() + showParticles->x(), window.y() + showParticles->y());
        WaitFor([&] { return (progress = OtherWindowTitled("Sparvane", *frame)).has_value(); }, 5000);
    }
    ASSERT_TRUE(progress) << "no progress dialog\n" << Output();

    int exitCode = -1;
    ASSERT_NO_FATAL_FAILURE(StartAgain({"Second.spf"}, exitCode));
    EXPECT_EQ(exitCode, 0);
    // Long enough for the first to have opened the file, had it not waited.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Running()) << Output();
    EXPECT_EQ(m_x.Title(*frame), "Slow.spf - Sparvane");
    EXPECT_TRUE(m_x.IsViewable(*progress)) << "the work ended by itself";

    // Cancel, by its key in the dialog; a click first gives the dialog the focus, should the
    // window manager have given it to the main window that came to the front.
    const QRect dialog = m_x.ScreenRect(*progress);
    m_x.Click(dialog.x() + dialog.width() / 2, dialog.y() + 10);
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == progress; }, kStepMs)) << Output();
    ASSERT_TRUE(m_x.Key(XK_Escape));
    EXPECT_TRUE(WaitFor([&] { return m_x.Title(*frame) == "Second.spf - Sparvane"; }, kStepMs))
        << m_x.Title(*frame) << "\n" << Output();
    EXPECT_TRUE(Running()) << Output();
}

// Here the test holds the lock, as a stranded instance would, and answers nothing.
TEST_F(SecondStartTest, ASecondStartThatFindsNoAnswerSaysSo)
{
    CSingleInstanceLock stranded(m_root.filePath("runtime").toStdString());
    ASSERT_EQ(stranded.TryAcquire(), CSingleInstanceLock::Result::Acquired);
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("Campfire.spf"));
    StartProgram({m_projectFile});
    std::optional<xcb_window_t> message;
    ASSERT_TRUE(WaitFor([&] { return (message = WindowTitled("Sparvane")).has_value() || !Running(); }, kStartUpMs))
        << Output();
    ASSERT_TRUE(message) << "the second start ended without a word\n" << Output();
    EXPECT_TRUE(Running());
    EXPECT_FALSE(WindowTitled("Campfire.spf - Sparvane"));
    ASSERT_TRUE(m_x.Key(XK_Return));
    EXPECT_TRUE(WaitFor([&] { return !Running(); }, kExitMs)) << "the second start stays after its message";
    EXPECT_EQ(m_program.exitCode(), 1) << "a second start that gave up ends as if it succeeded";
}

namespace
{
// Lets a stopped program run again however the test ends.
struct CContinueAtEnd
{
    pid_t pid;
    ~CContinueAtEnd() { kill(pid, SIGCONT); }
};
} // namespace

// The first instance stops answering while its splash is still up (kill -STOP): the second
// start's message shows above the splash, and the second start ends with a failure. Once the
// first runs again (kill -CONT) it does not open the file the user was told it could not open.
TEST_F(SecondStartTest, AFileGivenUpOnIsNotOpenedLaterAndTheMessageShowsAboveTheSplash)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("Late.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("First.spf"));
    StartProgram({m_projectFile});
    std::optional<xcb_window_t> frame;
    std::optional<xcb_window_t> splash;
    ASSERT_TRUE(WaitFor(
        [&] {
            frame = WindowTitled("First.spf - Sparvane");
            splash = WindowTitled("Sparvane");
            return frame && splash;
        },
        kStartUpMs))
        << "no main window with its splash\n" << Output();

    ASSERT_EQ(kill(m_program.processId(), SIGSTOP), 0);
    CContinueAtEnd continueAtEnd{pid_t(m_program.processId())};
    QProcess again;
    ASSERT_NO_FATAL_FAILURE(StartAgainAside(again, {"Late.spf"}));
    std::optional<xcb_window_t> message;
    ASSERT_TRUE(WaitFor([&] { return (message = OtherWindowTitled("Sparvane", *splash)).has_value(); }, kStepMs))
        << "the second start says nothing\n" << again.readAll().toStdString();
    // Once the window manager has placed it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<xcb_window_t> stack = m_x.ViewableTopLevels();
    const auto height = [&](xcb_window_t window) { return std::find(stack.begin(), stack.end(), window) - stack.begin(); };
    EXPECT_GT(height(*message), height(*splash)) << "the message lies under the splash";

    m_x.RequestClose(*message);
    ASSERT_TRUE(again.waitForFinished(kStepMs)) << "the second start stays after its message";
    EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again.exitCode(), 1) << "a second start that gave up ends as if it succeeded";

    ASSERT_EQ(kill(m_program.processId(), SIGCONT), 0);
    EXPECT_FALSE(WaitFor([&] { return m_x.Title(*frame) == "Late.spf - Sparvane"; }, 3000))
        << "the file given up on opened after all";
    EXPECT_TRUE(Running());
}

// A second start while the first asks a question at its close (here: its library edit cannot be
// written) waits, rather than handing its file to a window that goes away; once the first has
// ended it runs in its place and opens the file itself.
TEST_F(SecondStartTest, ASecondStartDuringACloseWaitsAndOpensItsFileOnceTheFirstHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("Second.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("First.spf"));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow("First.spf - Sparvane");
    ASSERT_TRUE(frame);
    // A new library folder, through the library pane's menu on its selected row.
    const QRect window = m_x.ScreenRect(*frame);
    std::optional<QRect> libraryRow;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QRect& bar : SelectionBars(m_x.Grab(window), 40))
                if (bar.left() > window.width() / 2)
                    libraryRow = bar;
            return libraryRow.has_value();
        },
        kStepMs))
        << "the library pane shows no selected row\n" << Output();
    m_x.RightClick(window.x() + libraryRow->center().x(), window.y() + libraryRow->center().y());
    std::optional<xcb_window_t> menu;
    ASSERT_TRUE(WaitFor([&] { return (menu = OtherWindowTitled("Sparvane", *frame)).has_value() ||
                                     (menu = OtherWindowTitled("", *frame)).has_value(); },
                        kStepMs))
        << "the library pane shows no menu\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_n));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*menu); }, kStepMs));
    std::optional<xcb_window_t> nameDialog;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const xcb_window_t other : m_x.ViewableTopLevels())
                if (other != *frame && m_x.ScreenRect(other).width() > 1)
                    nameDialog = other;
            return nameDialog.has_value();
        },
        kStepMs))
        << "New Folder asks no name\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_Return));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*nameDialog); }, kStepMs)) << Output();
    // Its file can no longer be written: the close asks what to do.
    ASSERT_TRUE(QDir(m_root.path()).rename("library", "library-moved"));
    WriteFile("library", {1});

    m_x.RequestClose(*frame);
    std::optional<xcb_window_t> question;
    ASSERT_TRUE(WaitFor([&] { return (question = OtherWindowTitled("Sparvane", *frame)).has_value(); }, kStepMs))
        << "the close asks nothing\n" << Output();
    QProcess again;
    ASSERT_NO_FATAL_FAILURE(StartAgainAside(again, {"Second.spf"}));
    EXPECT_FALSE(again.waitForFinished(2000))
        << "the second start ended while the first was closing: " << again.readAll().toStdString();

    // The library is back for the second start; No: the first ends without its edit.
    ASSERT_TRUE(QFile::remove(m_root.filePath("library")));
    ASSERT_TRUE(QDir(m_root.path()).rename("library-moved", "library"));
    ASSERT_TRUE(m_x.Key(XK_n));
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "No does not end the first\n" << Output();
    std::optional<xcb_window_t> second;
    ASSERT_TRUE(WaitFor([&] { return (second = WindowTitled("Second.spf - Sparvane")).has_value(); }, kStartUpMs))
        << "the second start does not open its file\n" << again.readAll().toStdString();
    m_x.RequestClose(*second);
    ASSERT_TRUE(again.waitForFinished(kExitMs)) << again.readAll().toStdString();
    EXPECT_EQ(again.exitCode(), 0);
}

// About a thousand connections held open, under the usual limit of 1024 open files, once made
// the running instance close its socket for good; it keeps listening, and a start after them
// hands its file over as usual.
TEST_F(SecondStartTest, AThousandConnectionsHeldOpenLeaveTheSocketAnswering)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("After.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("First.spf"));
    m_program.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 1024;
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow("First.spf - Sparvane");
    ASSERT_TRUE(frame);

    const std::string socketPath = m_root.filePath("runtime/sparvane.socket").toStdString();
    const pid_t clients = fork();
    if (clients == 0)
    {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
        setrlimit(RLIMIT_NOFILE, &limit);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
        // As many as a thousand connections, each tried again while the server lets it wait,
        // for a few seconds.
        int connected = 0;
        for (int tries = 0; connected < 1000 && tries < 20000; ++tries)
        {
            const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
                ++connected;
            else
                close(client);
            usleep(250);
        }
        sleep(3);
        _exit(0);
    }
    ASSERT_GT(clients, 0);
    int status = 0;
    ASSERT_EQ(waitpid(clients, &status, 0), clients);

    int exitCode = -1;
    ASSERT_NO_FATAL_FAILURE(StartAgain({"After.spf"}, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return m_x.Title(*frame) == "After.spf - Sparvane"; }, kStepMs))
        << m_x.Title(*frame) << "\n" << Output();
}

// With Show Particles on, a project handed over by a second start is simulated up to its frame
// under the progress dialog as it opens: the title names it meanwhile. Cancelled there, it is
// left unmodified: the file of a third start opens without a question.
TEST_F(SecondStartTest, WhileAHandedOverProjectCatchesUpTheTitleNamesItAndCancelLeavesItUnmodified)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("Third.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteSlowCatchUpProject("Slow.spf"));
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject("First.spf"));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow("First.spf - Sparvane");
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    std::optional<QPoint> showParticles;
    ASSERT_TRUE(WaitFor(
        [&] { return (showParticles = FindButtonPicture(m_x.Grab(window), ButtonPicture::ParticlesHidden)).has_value(); },
        kStepMs))
        << "no Show Particles button on the screen\n" << Output();
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == frame; }, kStepMs)) << Output();
    m_x.Click(window.x() + showParticles->x(), window.y() + showParticles->y());
    ASSERT_TRUE(WaitFor([&] { return FindButtonPicture(m_x.Grab(window), ButtonPicture::ParticlesShown).has_value(); },
                        kStepMs))
        << "Show Particles does not turn on\n" << Output();

    int exitCode = -1;
    ASSERT_NO_FATAL_FAILURE(StartAgain({"Slow.spf"}, exitCode));
    EXPECT_EQ(exitCode, 0);
    std::optional<xcb_window_t> progress;
    ASSERT_TRUE(WaitFor([&] { return (progress = OtherWindowTitled("Sparvane", *frame)).has_value(); }, kStepMs))
        << "no progress dialog\n" << Output();
    EXPECT_TRUE(WaitFor([&] { return m_x.Title(*frame) == "Slow.spf - Sparvane"; }, kStepMs))
        << "the title names " << m_x.Title(*frame) << " while the handed-over project catches up";
    ASSERT_TRUE(m_x.IsViewable(*progress)) << "the work ended by itself";

    const QRect dialog = m_x.ScreenRect(*progress);
    m_x.Click(dialog.x() + dialog.width() / 2, dialog.y() + 10);
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == progress; }, kStepMs)) << Output();
    ASSERT_TRUE(m_x.Key(XK_Escape));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*progress); }, kStepMs)) << "Cancel leaves the work running";

    ASSERT_NO_FATAL_FAILURE(StartAgain({"Third.spf"}, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return m_x.Title(*frame) == "Third.spf - Sparvane"; }, kStepMs))
        << m_x.Title(*frame) << "\n" << Output();
    EXPECT_FALSE(OtherWindowTitled("Sparvane", *frame)) << "the open of the third start asks a question";
    EXPECT_TRUE(Running()) << Output();
}
