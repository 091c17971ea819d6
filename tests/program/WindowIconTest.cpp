// The program's icon as the window manager shows it in title bars and the task list: on the
// main window and on its dialogs, the picture the desktop entry names.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <optional>
#include <string>

#include "ProgramTest.h"

namespace
{
constexpr const char* kIconProjectFileName = "Campfire icon.spf";

// Points of the icon's drawing, as fractions of its side: the emitter's white-hot centre, the
// night sky below the sparks and the rounded corner outside the tile.
void ExpectTheProgramIcon(const QImage& icon, const std::string& window)
{
    ASSERT_FALSE(icon.isNull()) << window << " has no icon";
    ASSERT_GE(icon.width(), 16) << window;
    const auto at = [&](double x, double y) {
        return icon.pixel(static_cast<int>(x * icon.width()), static_cast<int>(y * icon.height()));
    };
    const QRgb emitter = at(70.0 / 256, 186.0 / 256);
    EXPECT_GT(qRed(emitter), 230) << window;
    EXPECT_GT(qGreen(emitter), 220) << window;
    EXPECT_GT(qBlue(emitter), 180) << window;
    const QRgb sky = at(200.0 / 256, 220.0 / 256);
    EXPECT_EQ(qAlpha(sky), 255) << window;
    EXPECT_GT(qBlue(sky), 60) << window;
    EXPECT_LT(qRed(sky), 80) << window;
    EXPECT_LT(qGreen(sky), 60) << window;
    EXPECT_LT(qAlpha(at(1.0 / 256, 1.0 / 256)), 16) << window;
}
} // namespace

using WindowIconTest = ProgramTest;

TEST_F(WindowIconTest, TheMainWindowAndItsDialogsShowTheProgramIcon)
{
    ASSERT_NO_FATAL_FAILURE(WriteCampfireProject(kIconProjectFileName));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kIconProjectFileName) + " - Sparvane");
    ASSERT_TRUE(frame);
    ExpectTheProgramIcon(m_x.Icon(*frame), "the main window");

    ASSERT_TRUE(m_x.Key(XK_h, {XK_Alt_L}));
    ASSERT_TRUE(m_x.Key(XK_a));
    std::optional<xcb_window_t> about;
    ASSERT_TRUE(WaitFor([&] { return (about = WindowTitled("About Sparvane")).has_value(); }, kStepMs))
        << "no About box\n" << Output();
    ExpectTheProgramIcon(m_x.Icon(*about), "the About box");

    m_x.RequestClose(*about);
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*about); }, kStepMs));
    m_x.RequestClose(*frame);
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << Output();
}
