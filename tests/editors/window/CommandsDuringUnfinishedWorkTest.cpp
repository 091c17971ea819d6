// The window's commands while work the user has not finished runs: a mouse edit waiting for its
// closing click, a drag with a button held on the stage or in the graph, the catch-up. Every
// command of the menus, the toolbars (docked and floating), the keys and the context menus is grey
// and refused, but the few on a written list; the work goes on untouched, and once it is cancelled
// Undo is as it was before it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ProgramWindowTest.h"
#include "editors/library/LibraryTreeCtrl.h"
#include "mainwnd/frame/FloatingBarWindow.h"
#include "mainwnd/frame/HandedOverFiles.h"
#include "mainwnd/graph/GraphAxes.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/emitters/SimulationWork.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/UndoHistory.h"
#include "platform/clock/Clock.h"
#include "stage/editing/StageMouseMapping.h"
#include "tests/support/LibraryEmitters.h"
#include "tests/support/MouseEditObjects.h"

namespace
{

enum class Work
{
    Move,
    MovePoint,
    AddPoint,
    Sizing,
    DrawDeflector,
    DrawBlocker,
    StageDrag,
    GraphDrag,
    CatchUp,
};

const char* const kWorkNames[] = {"Move",       "MovePoint", "AddPoint",  "Sizing", "DrawDeflector",
                                  "DrawBlocker", "StageDrag", "GraphDrag", "CatchUp"};

bool IsMouseEdit(Work work)
{
    return work != Work::StageDrag && work != Work::GraphDrag && work != Work::CatchUp;
}

// The commands that may run meanwhile: those that change nothing but the window's look, and Exit,
// whose close ends the work first.
const QStringList kOpenCommands = {
    "&View > &Toolbars > &Main", "&View > &Toolbars > &Playback", "&View > &Toolbars > &Nudge",
    "&View > &Status Bar",       "&View > &Button Size > &Small", "&View > &Button Size > &Large",
    "&File > E&xit",
};

constexpr int kFrame = 5;

// What a command that ran would have changed.
struct CProjectMark
{
    std::vector<std::uint8_t> project;
    int undoPos = 0;
    int undoEntries = 0;
    int frame = 0;
    bool modified = false;
    bool playing = false;
    std::size_t asked = 0;
    std::size_t fileDialogs = 0;

    bool operator==(const CProjectMark&) const = default;
};

class CommandsDuringUnfinishedWorkTest : public CProgramWindowTest, public ::testing::WithParamInterface<Work>
{
protected:
    void TearDown() override { SetCurrentClock(nullptr); }

    void SetUp() override
    {
        CProgramWindowTest::SetUp();
        // A dialog that a command opened would wait for the user: it is noted and closed.
        QObject::connect(&m_dialogWatch, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != static_cast<QWidget*>(m_view->CatchUpDialog()))
            {
                m_dialogsOpened.push_back(dialog->windowTitle().toStdString());
                dialog->close();
            }
        });
        m_dialogWatch.start(50);
    }

    CLayer& Layer() { return *m_view->Content().m_layers.front(); }

    // The project read back from its file, its Fountain recorded as added (Undo can run, Redo
    // not), at frame 5 in select mode, the stage with the keyboard.
    void OpenProject()
    {
        // The Fountain stands still from frame 0 to frame 10, where it has a second key.
        CEmitter& fountain = AddMouseEditObjects(m_app, Layer());
        fountain.SetPositionKey(10, kFountain.x(), kFountain.y());
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
        CEmitter& loaded = *Layer().m_emitters[1];
        m_window->panes.Undo().PushEmitterUndo(loaded, UNDO_EMITTER_ADDED, 1, 1);
        ChooseInTree("Fountain");
        m_frame->SetFrameNumber(kFrame);
        m_view->setFocus();
        Key(Qt::Key_A);
        ASSERT_TRUE(m_view->State().m_selectMode);
        ASSERT_NO_FATAL_FAILURE(FloatBars());
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame, kWindowWaitMs));
        m_frame->UpdateCommandStates();
        ASSERT_TRUE(m_frame->UndoAction()->isEnabled());
        ASSERT_FALSE(m_frame->RedoAction()->isEnabled());
    }

    void StartWork(Work work)
    {
        const QPointF pointOne = kWall + QPointF(kWallHalfLength, 0.0);
        m_before = m_window->doc.SaveToBytes();
        switch (work)
        {
        case Work::Move:
            Click(At(kFountain));
            m_before = m_window->doc.SaveToBytes();
            Key(Qt::Key_M);
            break;
        case Work::MovePoint:
        case Work::AddPoint:
            Click(At(pointOne));
            m_before = m_window->doc.SaveToBytes();
            ChooseFromStageMenu(At(pointOne), work == Work::MovePoint ? "&Move Point" : "&Add Point");
            break;
        case Work::Sizing:
            Click(At(kGlow));
            m_before = m_window->doc.SaveToBytes();
            Click(At(kGlow + QPointF(kGlowRadiusX, 0.0)));
            break;
        case Work::DrawDeflector:
        case Work::DrawBlocker:
        {
            Key(Qt::Key_A);
            QAction* add = work == Work::DrawDeflector ? m_frame->AddDeflectorAction() : m_frame->AddBlockerAction();
            QWidget* button = m_frame->MainToolBar()->widgetForAction(add);
            ASSERT_TRUE(button && button->isVisible());
            Click(button->mapTo(m_frame, button->rect().center()));
            Click(At(QPointF(-60.0, 120.0)));
            break;
        }
        case Work::StageDrag:
            QTest::mousePress(m_frame->windowHandle(), Qt::LeftButton, {}, At(kFountain));
            MoveMouse(At(kFountain + QPointF(10.0, 5.0)));
            MoveMouse(At(kFountain + QPointF(30.0, 20.0)));
            ASSERT_TRUE(m_view->State().m_mouseDown);
            ASSERT_NE(m_window->doc.SaveToBytes(), m_before) << "the drag did not move the emitter";
            break;
        case Work::GraphDrag:
        {
            CGraphCtrl& graph = m_window->panes.Graph();
            const CGraphAxes& axes = graph.Model().m_axes;
            const QPoint keyAtFrame10(axes.FramePositionToX(CGraphAxes::FramePositionOf(10)), axes.m_baseline);
            const QPoint frame12(axes.FramePositionToX(CGraphAxes::FramePositionOf(12)), axes.m_baseline);
            QTest::mousePress(m_frame->windowHandle(), Qt::LeftButton, {}, graph.mapTo(m_frame, keyAtFrame10));
            MoveMouse(graph.mapTo(m_frame, frame12));
            ASSERT_TRUE(graph.Model().DraggingKey()) << "no key of the graph follows the mouse";
            break;
        }
        case Work::CatchUp:
            // Work long enough to show its dialog, from which on it lets the events through.
            SetCurrentClock(&m_clock);
            m_app.m_simulationWatcher->BeginWork();
            m_clock.Advance(2000);
            ASSERT_TRUE(m_app.m_simulationWatcher->ContinueWork(0));
            ASSERT_NE(m_view->CatchUpDialog(), nullptr);
            break;
        }
        if (IsMouseEdit(work))
        {
            MoveMouse(At(QPointF(-20.0, 100.0)));
            ASSERT_TRUE(m_frame->MouseEditInProgress()) << "the edit did not start";
        }
        ASSERT_TRUE(m_frame->UnfinishedWorkRuns());
    }

    // The right-click cancel of a mouse edit, the release that ends a drag, the end of the catch-up.
    void EndWork(Work work)
    {
        switch (work)
        {
        case Work::StageDrag:
        case Work::GraphDrag:
            QTest::mouseRelease(m_frame->windowHandle(), Qt::LeftButton, {}, m_lastMouse);
            break;
        case Work::CatchUp:
            m_app.m_simulationWatcher->EndWork();
            break;
        default:
        {
            const QPoint end = At(QPointF(-40.0, 110.0));
            MoveMouse(end);
            QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, end);
            break;
        }
        }
        ASSERT_FALSE(m_frame->UnfinishedWorkRuns());
    }

    CProjectMark Mark()
    {
        return {m_window->doc.SaveToBytes(),
                m_app.m_undoHistory.m_undoPos,
                m_app.m_undoHistory.EntryCount(),
                m_app.m_currentFrame,
                m_window->document.IsModified(),
                m_app.m_playing != 0,
                m_ui.Shown().size(),
                m_ui.FileDialogs().size()};
    }

    // The buttons of the toolbars docked in the window and of the same bars floating in windows
    // of their own.
    std::vector<QToolButton*> ToolbarButtons()
    {
        std::vector<QToolButton*> buttons;
        for (QToolBar* bar : {m_frame->MainToolBar(), m_frame->PlaybackBar(), m_frame->NudgeBar()})
            for (QAction* action : bar->actions())
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)); button && button->isVisible())
                    buttons.push_back(button);
        for (CFloatingBarWindow* floating : m_floatingBars)
            for (QToolButton* button : floating->findChildren<QToolButton*>())
                buttons.push_back(button);
        return buttons;
    }

    // The Main and Nudge bars float besides, below the main window, in the windows the program
    // gives a floating bar.
    void FloatBars()
    {
        int top = m_frame->frameGeometry().bottom() + 10;
        for (QToolBar* bar : {m_frame->MainToolBar(), m_frame->NudgeBar()})
        {
            auto* floating = new CFloatingBarWindow(*bar, m_frame);
            floating->Place(QRect(10, top, 600, 40));
            floating->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(floating, kWindowWaitMs));
            top = floating->frameGeometry().bottom() + 10;
            m_floatingBars.push_back(floating);
        }
    }

    // Every key of every command of the window, pressed through the window; Tab and Shift+Tab
    // last, since a grey one moves the keyboard to the next control.
    std::vector<QKeySequence> CommandKeys()
    {
        std::vector<QKeySequence> keys;
        for (const CCommandEntry& entry : WindowCommands(*m_frame))
            for (const QKeySequence& key : entry.action->shortcuts())
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
        std::stable_partition(keys.begin(), keys.end(), [](const QKeySequence& key) {
            return key[0].key() != Qt::Key_Tab;
        });
        return keys;
    }

    void ChooseInTree(const QString& label)
    {
        QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
        QTreeWidgetItem* layerItem = tree.topLevelItem(0);
        for (int i = 0; layerItem && i < layerItem->childCount(); ++i)
            if (layerItem->child(i)->text(0) == label)
                Click(tree.viewport()->mapTo(m_frame, tree.visualItemRect(layerItem->child(i)).center()));
    }
    // The frame's window point of the layer point.
    QPoint At(QPointF layerPoint)
    {
        const CStagePoint client = LayerToClient(m_view->State().m_paint, static_cast<float>(layerPoint.x()),
                                                 static_cast<float>(layerPoint.y()), Layer());
        return m_view->mapTo(m_frame, QPoint(client.x, client.y) / m_view->devicePixelRatio());
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    void Click(QPoint inFrame)
    {
        m_lastMouse = inFrame;
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, inFrame);
    }
    void MoveMouse(QPoint inFrame)
    {
        m_lastMouse = inFrame;
        QTest::mouseMove(m_frame->windowHandle(), inFrame);
    }
    // Right-clicks the stage and chooses the entry of the menu that opens.
    void ChooseFromStageMenu(QPoint inFrame, const QString& text)
    {
        bool chosen = false;
        QTimer::singleShot(300, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == text && action->isEnabled())
                {
                    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    chosen = true;
                    return;
                }
            menu->close();
        });
        QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, inFrame);
        QTest::qWait(400);
        ASSERT_TRUE(chosen) << "no " << text.toStdString() << " in the stage's menu";
    }

    // The context menus of the panes, as a right click opens them; during a drag the click goes
    // where the button is held.
    std::vector<CCommandEntry> ContextMenuEntries(Work work)
    {
        std::vector<CCommandEntry> entries;
        QWindow* window = m_frame->windowHandle();
        if (work == Work::StageDrag || work == Work::GraphDrag)
        {
            RightClickAndCollect(window, m_lastMouse, "where the button is held", entries);
            return entries;
        }
        // Only the catch-up's dialog takes input; a menu that opened anyway counts.
        const bool opens = work != Work::CatchUp;
        // On the stage a right click cancels the edit.
        if (work == Work::CatchUp)
            RightClickAndCollect(window, At(kFountain), "stage", entries);
        QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
        if (QTreeWidgetItem* current = tree.currentItem())
            RightClickAndCollect(window, InFrame(tree.viewport(), tree.visualItemRect(current).center()), "tree",
                                 entries);
        QWidget* layers = m_frame->PaneWidget(FramePane::Layers);
        EXPECT_EQ(RightClickAndCollect(window, InFrame(layers, QPoint(20, 10)), "layers", entries), opens);
        QTreeWidget& libraryTree = m_library->Tree();
        const QRect libraryItem = libraryTree.visualItemRect(libraryTree.topLevelItem(0));
        EXPECT_EQ(RightClickAndCollect(window, InFrame(libraryTree.viewport(), libraryItem.center()), "library",
                                       entries),
                  opens);
        QWidget* preview = m_frame->PaneWidget(FramePane::Preview);
        EXPECT_EQ(RightClickAndCollect(window, InFrame(preview, preview->rect().center()), "preview", entries), opens);
        QWidget* graph = m_frame->PaneWidget(FramePane::Graph);
        RightClickAndCollect(window, InFrame(graph, graph->rect().center()), "graph", entries);
        return entries;
    }

    CManualClock m_clock;
    // Owned by the main window.
    std::vector<CFloatingBarWindow*> m_floatingBars;
    QTimer m_dialogWatch;
    std::vector<std::string> m_dialogsOpened;
    std::vector<std::uint8_t> m_before;
    QPoint m_lastMouse;
};

std::string WorkName(const ::testing::TestParamInfo<Work>& info)
{
    return kWorkNames[static_cast<int>(info.param)];
}

} // namespace

TEST_P(CommandsDuringUnfinishedWorkTest, EveryCommandButAFewOpenOnesIsGreyAndRefused)
{
    const Work work = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const int undoPos = m_app.m_undoHistory.m_undoPos;
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    ASSERT_NO_FATAL_FAILURE(StartWork(work));
    const CProjectMark started = Mark();

    // At once, before the buttons follow the state on their timer.
    for (const QKeySequence& key : CommandKeys())
    {
        QTest::keySequence(m_frame->windowHandle(), key);
        EXPECT_TRUE(Mark() == started) << key.toString().toStdString() << " ran";
        EXPECT_TRUE(m_frame->UnfinishedWorkRuns()) << key.toString().toStdString() << " ended the work";
    }

    std::vector<CCommandEntry> entries = WindowCommands(*m_frame);
    // A button held elsewhere keeps the pointer from the toolbars.
    if (work != Work::StageDrag && work != Work::GraphDrag)
        for (QToolButton* button : ToolbarButtons())
        {
            QWidget* window = button->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              button->mapTo(window, button->rect().center()));
            EXPECT_TRUE(Mark() == started) << button->defaultAction()->text().toStdString() << " ran from its button in "
                                           << window->windowTitle().toStdString();
        }
    for (const CCommandEntry& entry : entries)
        if (!kOpenCommands.contains(entry.where))
        {
            EXPECT_FALSE(entry.action->isEnabled()) << entry.where.toStdString() << " is not grey";
            entry.action->trigger();
        }
    // A context menu's entries go with the menu: what they showed is what counts.
    for (const CCommandEntry& entry : ContextMenuEntries(work))
        EXPECT_FALSE(entry.enabled) << entry.where.toStdString() << " is not grey";
    EXPECT_TRUE(Mark() == started) << "a command ran";
    EXPECT_TRUE(m_frame->UnfinishedWorkRuns()) << "the work ended";
    EXPECT_TRUE(m_dialogsOpened.empty()) << "opened " << m_dialogsOpened.front();

    ASSERT_NO_FATAL_FAILURE(EndWork(work));
    m_frame->UpdateCommandStates();
    if (IsMouseEdit(work) || work == Work::CatchUp)
    {
        EXPECT_EQ(m_app.m_undoHistory.m_undoPos, undoPos);
        EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries);
        EXPECT_TRUE(m_frame->UndoAction()->isEnabled());
        EXPECT_FALSE(m_frame->RedoAction()->isEnabled());
    }
    if (work != Work::DrawDeflector && work != Work::DrawBlocker && work != Work::StageDrag && work != Work::GraphDrag)
    {
        EXPECT_EQ(m_window->doc.SaveToBytes(), m_before) << "the cancel left the project changed";
    }
    for (const CCommandEntry& entry : WindowCommands(*m_frame))
        if (entry.where.startsWith("&File") || entry.where.startsWith("&Help > Contact") ||
            entry.where.startsWith("&View > P"))
        {
            EXPECT_TRUE(entry.action->isEnabled()) << entry.where.toStdString() << " stayed grey";
        }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfWork, CommandsDuringUnfinishedWorkTest,
                         ::testing::Values(Work::Move, Work::MovePoint, Work::AddPoint, Work::Sizing,
                                           Work::DrawDeflector, Work::DrawBlocker, Work::StageDrag, Work::GraphDrag,
                                           Work::CatchUp),
                         WorkName);

// A later start hands its file over while the catch-up lets the events through: the file waits
// for the catch-up's end, and only then replaces the project.
TEST_F(CommandsDuringUnfinishedWorkTest, AFileHandedOverDuringTheCatchUpWaitsForItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const std::string other = m_dir.filePath("other.spf").toStdString();
    m_ui.QueueFile(other);
    ASSERT_TRUE(m_window->document.SaveAs());
    m_ui.QueueFile(m_dir.filePath("project.spf").toStdString());
    ASSERT_TRUE(m_window->document.SaveAs());
    CHandedOverFiles handedOver(*m_frame, m_window->document);
    Layer().m_emitters[1]->m_name = "Renamed";
    const std::vector<std::uint8_t> project = m_window->doc.SaveToBytes();
    ASSERT_NO_FATAL_FAILURE(StartWork(Work::CatchUp));

    handedOver.Take(other);
    QTest::qWait(600);
    EXPECT_EQ(m_window->doc.SaveToBytes(), project) << "the handed-over file replaced the project";
    ASSERT_NO_FATAL_FAILURE(EndWork(Work::CatchUp));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->doc.SaveToBytes() != project; }, 3000))
        << "the waiting file did not open once the catch-up ended";
    EXPECT_EQ(m_window->document.PathName(), other);
}
