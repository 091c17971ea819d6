// The Playback bar's frame-number box typed into through the window while the library preview
// plays: the whole number arrives and moves to its frame once, Enter hands the keyboard back to
// the stage, whose keys then act on the project, and Space plays and stops from the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <optional>
#include <utility>

#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

class FrameBoxKeyboardTest : public CShownMainWindowTest
{
protected:
    void SetUp() override
    {
        CShownMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // A preview that plays until it is paused, as after a click on a library emitter.
        m_frame->SetPreviewHooks([this] { return std::exchange(m_previewRunning, false); },
                                 [] { return std::optional<unsigned>(); }, [] {});
        CLayer& layer = *m_view->Content().m_layers.front();
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, -40.0f, 0.0f);
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, 40.0f, 0.0f);
        m_window->panes.ProjectReplaced();
        layer.SelectEmitter(2, 1);
        m_view->Content().m_selEmitter = 2;
        layer.m_selectedEmitter = 2;
        m_window->panes.SelectObjectItem(0, -1);
        m_frame->UpdateCommandStates();
    }

    std::size_t EmitterCount() const { return m_view->Content().m_layers.front()->m_emitters.size(); }

    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(m_frame->windowHandle(), key, modifiers);
    }

    bool m_previewRunning = true;
};

} // namespace

TEST_F(FrameBoxKeyboardTest, TheWholeNumberArrivesAndEnterGivesTheKeysBackToTheStage)
{
    QLineEdit* box = m_frame->FrameEdit();
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, box->mapTo(m_frame, box->rect().center()));
    ASSERT_EQ(QApplication::focusWidget(), box);
    ASSERT_TRUE(m_previewRunning);
    Type(Qt::Key_End);
    Type(Qt::Key_Home, Qt::ShiftModifier);
    Type(Qt::Key_7);
    Type(Qt::Key_5);
    EXPECT_EQ(box->text(), "75");
    // One move for the number, once the typing pauses; none for each digit.
    EXPECT_EQ(m_app.m_currentFrame, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.m_currentFrame == 74; }, kWindowWaitMs));
    EXPECT_FALSE(m_previewRunning);
    EXPECT_EQ(QApplication::focusWidget(), box);

    Type(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_view);
    EXPECT_EQ(m_app.m_currentFrame, 74);

    // Del deletes the chosen emitter, Ctrl+Z brings it back; the frame stays.
    Type(Qt::Key_Delete);
    EXPECT_EQ(EmitterCount(), 2u);
    EXPECT_EQ(box->text(), "75");
    Type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EmitterCount(), 3u);
    EXPECT_EQ(box->text(), "75");
    EXPECT_EQ(m_app.m_currentFrame, 74);
}

// Space plays and stops from the box as from anywhere in the window, from the frame typed there.
TEST_F(FrameBoxKeyboardTest, SpaceInTheBoxPlaysFromTheFrameTypedAndStops)
{
    QLineEdit* box = m_frame->FrameEdit();
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, box->mapTo(m_frame, box->rect().center()));
    ASSERT_EQ(QApplication::focusWidget(), box);
    Type(Qt::Key_End);
    Type(Qt::Key_Home, Qt::ShiftModifier);
    Type(Qt::Key_1);
    Type(Qt::Key_2);
    Type(Qt::Key_Space);
    EXPECT_NE(m_app.m_playing, 0) << "Space does not play from the box";
    EXPECT_EQ(m_view->State().m_playStartFrame, 11);
    EXPECT_FALSE(box->text().contains(' ')) << box->text().toStdString();

    Type(Qt::Key_Space);
    EXPECT_EQ(m_app.m_playing, 0) << "Space does not stop from the box";
    EXPECT_FALSE(box->text().contains(' ')) << box->text().toStdString();
}
