// A second start of the program binary while it runs, on an X server of the test's own with a
// window manager: it hands its project file to the running window, which opens it and comes to
// the front from where it was minimised, and ends; without a file the window only comes to the
// front. When the instance that holds the lock does not answer, the second start says so.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <optional>
#include <string>

#include "ProgramTest.h"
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
    EXPECT_EQ(m_program.exitCode(), 0);
}
