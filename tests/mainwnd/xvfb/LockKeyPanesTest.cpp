// The status bar's lock panes in the shown main window, read from the X server: each shows its
// text while its lock is on and follows the keyboard as the lock keys are pressed. The server's
// standard keyboard map ties no modifier to Scroll Lock, so its key lights nothing: that lock is
// set on the server as a keyboard-settings tool sets it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <X11/keysym.h>

#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "program/X11Display.h"

#include <X11/XKBlib.h>

namespace
{

using LockKeyPanesTest = CShownMainWindowTest;

using PaneTexts = std::array<std::string, 3>;

// Turns the server's Scroll Lock indicator on or off.
void SetScrollLock(bool on)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(XkbSetNamedIndicator(display, XInternAtom(display, "Scroll Lock", False), True, on ? True : False,
                                     False, nullptr));
    XCloseDisplay(display);
}

} // namespace

TEST_F(LockKeyPanesTest, EachPaneShowsItsLockWhileItIsOnAndFollowsTheKeyboard)
{
    CX11Display x11;
    ASSERT_EQ(x11.ConnectionError(), "");
    const std::array<QLabel*, 3>& panes = m_frame->LockKeyPanes();
    // The panes follow the frame rate's, in this order.
    EXPECT_LT(m_frame->FrameRatePane()->x(), panes[0]->x());
    EXPECT_LT(panes[0]->x(), panes[1]->x());
    EXPECT_LT(panes[1]->x(), panes[2]->x());
    const auto texts = [&] {
        return PaneTexts{panes[0]->text().toStdString(), panes[1]->text().toStdString(),
                         panes[2]->text().toStdString()};
    };
    // A new X server starts with every lock off.
    ASSERT_EQ(texts(), (PaneTexts{"", "", ""}));
    const std::pair<xcb_keysym_t, PaneTexts> keys[] = {{XK_Caps_Lock, {"CAP", "", ""}}, {XK_Num_Lock, {"", "NUM", ""}}};
    for (const auto& [key, on] : keys)
    {
        ASSERT_TRUE(x11.Key(key));
        EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == on; }, kWindowWaitMs)) << texts()[0] << texts()[1];
        ASSERT_TRUE(x11.Key(key));
        EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == PaneTexts{"", "", ""}; }, kWindowWaitMs));
    }
    ASSERT_NO_FATAL_FAILURE(SetScrollLock(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == PaneTexts{"", "", "SCRL"}; }, kWindowWaitMs));
    ASSERT_TRUE(x11.Key(XK_Caps_Lock));
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == PaneTexts{"CAP", "", "SCRL"}; }, kWindowWaitMs));
    ASSERT_TRUE(x11.Key(XK_Caps_Lock));
    ASSERT_NO_FATAL_FAILURE(SetScrollLock(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == PaneTexts{"", "", ""}; }, kWindowWaitMs));
}
