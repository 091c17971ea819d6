// The main window's place and panes from one start to the next, under a window manager: a window
// closed maximised opens maximised, with its panes at the sizes it was closed with, and closes
// with them again, start after start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProgramTest.h"
#include "platform/settings/SettingsStore.h"

namespace
{
constexpr const char* kLayoutProjectFileName = "Campfire.spf";

// A session closed maximised: its normal window is 800 x 600, which none of the pane sizes fit;
// the maximised window on the test's screen holds them all.
const std::vector<std::pair<const char*, int>> kMaximisedSession = {
    {"showCmd", 3},
    {"x1", 60},
    {"y1", 40},
    {"x2", 860},
    {"y2", 640},
    {"leftPanesWidth", 230},
    {"upperMiddlePaneWidth", 690},
    {"upperLeftPaneHeight", 530},
    {"upperMiddlePaneHeight", 610},
    {"upperRightPaneHeight", 380},
};

class WindowLayoutTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        CSettingsStore settings(SettingsFile());
        for (const auto& [key, value] : kMaximisedSession)
            settings.WriteInt("Settings", key, value);
        settings.Sync();
        ASSERT_NO_FATAL_FAILURE(WriteCampfireProject(kLayoutProjectFileName));
    }
};
} // namespace

TEST_F(WindowLayoutTest, AWindowClosedMaximisedOpensMaximisedWithThePaneSizesItWasClosedWith)
{
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE(start);
        StartProgram({m_projectFile});
        const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kLayoutProjectFileName) + " - Sparvane");
        ASSERT_TRUE(frame);
        EXPECT_TRUE(WaitFor([&] { return m_x.IsMaximised(*frame); }, kStepMs)) << "the window is not maximised";

        m_x.RequestClose(*frame);
        ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
        // The close saves the panes as the window showed them and the normal place it kept.
        CSettingsStore saved(SettingsFile());
        for (const auto& [key, value] : kMaximisedSession)
            EXPECT_EQ(saved.GetInt("Settings", key, -1), value) << key;
    }
}
