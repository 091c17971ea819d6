// The Playback bar's frame box typed into through the window: the project moves to the frame the
// text means, held to the box's range, and once the entry ends the box shows that frame; Next
// Frame stops at the last one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "mainwnd/xvfb/ShownMainWindowTest.h"

namespace
{

class FrameBoxRangeTest : public CShownMainWindowTest
{
protected:
    void TypeIntoBox(const QString& text)
    {
        QLineEdit* box = m_frame->FrameEdit();
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, box->mapTo(m_frame, box->rect().center()));
        ASSERT_EQ(QApplication::focusWidget(), box);
        Key(Qt::Key_End);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        for (QChar ch : text)
            QTest::keyClick(m_frame->windowHandle(), ch.toLatin1());
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_frame->windowHandle(), key, modifiers); }

    QString Shown() const { return m_frame->FrameEdit()->text(); }
};

TEST_F(FrameBoxRangeTest, TypedTextMovesToAFrameInRangeAndTheBoxShowsItOnceEntered)
{
    struct Case
    {
        const char* typed;
        int frame;
        const char* shown;
    };
    // The box shows frame + 1, from 1 to 32767.
    const Case cases[] = {
        {"85", 84, "85"},
        {"99999999999", 32766, "32767"},
        {"32768", 32766, "32767"},
        {"12.5", 11, "12"},
        {"-4", 0, "1"},
        {"0", 0, "1"},
        {"abc", 0, "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(TypeIntoBox(c.typed));
        EXPECT_EQ(Shown(), c.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(m_app.m_currentFrame, c.frame);
    }
}

TEST_F(FrameBoxRangeTest, NextFrameStopsAtTheLastFrameOfTheBox)
{
    ASSERT_NO_FATAL_FAILURE(TypeIntoBox("99999999999"));
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), m_view);
    EXPECT_FALSE(m_frame->NextFrameAction()->isEnabled());
    Key(Qt::Key_Right);
    EXPECT_EQ(Shown(), "32767");
    EXPECT_EQ(m_app.m_currentFrame, 32766);

    Key(Qt::Key_Left);
    EXPECT_EQ(Shown(), "32766");
    EXPECT_EQ(m_app.m_currentFrame, 32765);
    EXPECT_TRUE(m_frame->NextFrameAction()->isEnabled());
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(Shown(), "32767");
    EXPECT_EQ(m_app.m_currentFrame, 32766);
}

} // namespace
