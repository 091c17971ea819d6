// The Playback bar's frame box after the project is replaced through the File menu's keys: it
// shows the new project's frame, and keys set next land on the frame it shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <vector>

#include "mainwnd/xvfb/PositionKeyPath.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "platform/archive/Archive.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

std::vector<int> KeyFrames(const CEmitter& emitter)
{
    std::vector<int> frames;
    for (const auto& [frame, x, y] : PositionKeys(emitter))
        frames.push_back(frame);
    return frames;
}

class FrameBoxProjectChangeTest : public CShownMainWindowTest
{
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_frame->windowHandle(), key, modifiers); }

    void ClickAt(QWidget& widget)
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, widget.mapTo(m_frame, widget.rect().center()));
    }

    // Frame 85 typed into the box and entered.
    void GoToFrame85()
    {
        QLineEdit* box = m_frame->FrameEdit();
        ClickAt(*box);
        ASSERT_EQ(QApplication::focusWidget(), box);
        Key(Qt::Key_End);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        Key(Qt::Key_8);
        Key(Qt::Key_5);
        Key(Qt::Key_Return);
        ASSERT_EQ(box->text(), "85");
        ASSERT_EQ(m_app.m_currentFrame, 84);
    }

    // An emitter of the library put into the project and chosen, then nudged to the right with
    // the Nudge bar's button: the nudge keys its position at the current frame.
    CEmitter& NudgeNewEmitter()
    {
        CLayer& layer = *m_view->Content().m_layers.front();
        CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, 30.0f, 20.0f);
        const int index = static_cast<int>(layer.m_emitters.size()) - 1;
        m_window->panes.ProjectReplaced();
        layer.SelectEmitter(index, 1);
        m_view->Content().m_selEmitter = index;
        layer.m_selectedEmitter = index;
        m_window->panes.SelectObjectItem(0, -1);
        m_frame->UpdateCommandStates();
        QAction* nudgeRight = m_frame->NudgeActions()[2];
        EXPECT_TRUE(nudgeRight->isEnabled());
        ClickAt(*m_frame->NudgeBar()->widgetForAction(nudgeRight));
        return emitter;
    }
};

TEST_F(FrameBoxProjectChangeTest, NewShowsFrameOneAndTheNextKeyLandsThere)
{
    ASSERT_NO_FATAL_FAILURE(GoToFrame85());
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_frame->FrameEdit()->text(), "1");
    EXPECT_EQ(m_app.m_currentFrame, 0);

    const CEmitter& emitter = NudgeNewEmitter();
    EXPECT_EQ(KeyFrames(emitter), std::vector<int>{0});
    EXPECT_EQ(m_frame->FrameEdit()->text(), "1");
}

TEST_F(FrameBoxProjectChangeTest, OpenShowsTheOpenedProjectsFrame)
{
    const std::string path = (m_dir.path() + "/opened.spf").toStdString();
    WriteArchiveFile(path, m_window->doc.SaveToBytes());
    ASSERT_NO_FATAL_FAILURE(GoToFrame85());
    m_ui.QueueFile(path);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(m_ui.ScriptUsedUp());
    EXPECT_EQ(m_window->document.PathName(), path);
    EXPECT_EQ(m_frame->FrameEdit()->text(), "1");
    EXPECT_EQ(m_app.m_currentFrame, 0);

    const CEmitter& emitter = NudgeNewEmitter();
    EXPECT_EQ(KeyFrames(emitter), std::vector<int>{0});
}

} // namespace
