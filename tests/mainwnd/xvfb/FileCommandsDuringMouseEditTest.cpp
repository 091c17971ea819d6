// Playback and the file commands while a mouse edit of the stage waits for the click that ends
// it: grey and refused, so that nothing writes the half-done edit to a file, moves it to another
// frame or carries it on into another project; a file dropped or handed over waits for the
// edit's end; closing the window cancels the edit first. All through the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/frame/HandedOverFiles.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/UndoHistory.h"
#include "stage/editing/StageMouseMapping.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibraryEmitters.h"
#include "tests/support/MouseEditObjects.h"

namespace
{

// The edits that wait for a closing click.
enum class MouseEdit
{
    Move,
    MovePoint,
    InsertPoint,
    Sizing,
    DrawDeflector,
    DrawBlocker,
};

const char* const kMouseEditNames[] = {"Move", "MovePoint", "InsertPoint", "Sizing", "DrawDeflector", "DrawBlocker"};

enum class Command
{
    SpaceKey,
    PlayButton,
    RewindKey,
    SaveKey,
    SaveAsMenu,
    NewKey,
    OpenKey,
    RecentFilesMenu,
    DroppedFile,
    HandedOverFile,
};

const char* const kCommandNames[] = {"SpaceKey",  "PlayButton",      "RewindKey",   "SaveKey",       "SaveAsMenu",
                                     "NewKey",    "OpenKey",         "RecentFiles", "DroppedFile",   "HandedOverFile"};

constexpr int kFrame = 5;

class MouseEditFileCommandsTest : public CShownMainWindowTest
{
protected:
    CLayer& Layer() { return *m_view->Content().m_layers.front(); }
    CDocumentController& Document() { return m_window->document; }

    // The project, read back from its file as Open reads it, saved first as other.spf and then
    // as project.spf (the recent files, newest first); frame 5, select mode on.
    void OpenProject()
    {
        AddMouseEditObjects(m_app, Layer());
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
        // The tree chose the layer's Offset, in which clicks on the stage key the layer.
        ChooseInTree("Fountain");
        ASSERT_FALSE(m_view->State().m_paint.layerOffsetMode);

        m_other = m_dir.filePath("other.spf").toStdString();
        m_project = m_dir.filePath("project.spf").toStdString();
        m_ui.QueueFile(m_other);
        ASSERT_TRUE(Document().SaveAs());
        m_ui.QueueFile(m_project);
        ASSERT_TRUE(Document().SaveAs());
        ASSERT_EQ(Document().RecentFiles(), (std::vector<std::string>{m_project, m_other}));
        m_saved = ReadBytes(m_project);
        m_handedOver = std::make_unique<CHandedOverFiles>(*m_frame, Document());
        m_fileDialogs = m_ui.FileDialogs().size();
        m_frame->SetFrameNumber(kFrame);
        m_view->setFocus();
        Key(Qt::Key_A);
        ASSERT_TRUE(m_view->State().m_selectMode);
    }

    // Starts the edit; m_before is the project as it was just before.
    void StartEdit(MouseEdit edit)
    {
        const QPointF pointOne = kWall + QPointF(kWallHalfLength, 0.0);
        switch (edit)
        {
        case MouseEdit::Move:
            Click(At(kFountain));
            m_before = m_window->doc.SaveToBytes();
            Key(Qt::Key_M);
            break;
        case MouseEdit::MovePoint:
        case MouseEdit::InsertPoint:
            Click(At(pointOne));
            m_before = m_window->doc.SaveToBytes();
            ChooseFromStageMenu(At(pointOne), edit == MouseEdit::MovePoint ? "&Move Point" : "&Add Point");
            break;
        case MouseEdit::Sizing:
            Click(At(kGlow));
            m_before = m_window->doc.SaveToBytes();
            Click(At(kGlow + QPointF(kGlowRadiusX, 0.0)));
            break;
        case MouseEdit::DrawDeflector:
        case MouseEdit::DrawBlocker:
        {
            m_before = m_window->doc.SaveToBytes();
            Key(Qt::Key_A);
            QAction* add = edit == MouseEdit::DrawDeflector ? m_frame->AddDeflectorAction() : m_frame->AddBlockerAction();
            QWidget* button = m_frame->MainToolBar()->widgetForAction(add);
            ASSERT_TRUE(button && button->isVisible());
            Click(button->mapTo(m_frame, button->rect().center()));
            Click(At(QPointF(-60.0, 120.0)));
            break;
        }
        }
        MoveMouse(At(QPointF(-20.0, 100.0)));
        ASSERT_TRUE(m_frame->MouseEditInProgress()) << "the edit did not start";
        m_undoEntries = m_app.m_undoHistory.EntryCount();
    }

    // The right-click cancel; the edit is over, and a Move, point edit or sizing left the project
    // as it was.
    void CancelEdit(MouseEdit edit)
    {
        const QPoint end = At(QPointF(-40.0, 110.0));
        MoveMouse(end);
        QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, end);
        ASSERT_FALSE(m_frame->MouseEditInProgress());
        // A file that waited for the edit's end may already have replaced the project.
        if (Document().PathName() != m_project)
            return;
        if (edit != MouseEdit::DrawDeflector && edit != MouseEdit::DrawBlocker)
        {
            EXPECT_EQ(m_window->doc.SaveToBytes(), m_before) << "the cancel left the project changed";
        }
        ExpectNoDrawnObject();
    }
    // A deflector or blocker drawn with one click has no length: its cancel takes it away.
    void ExpectNoDrawnObject()
    {
        EXPECT_EQ(Layer().m_deflectors.size(), 1u);
        EXPECT_TRUE(Layer().m_blockers.empty());
    }

    void RunCommand(Command command)
    {
        switch (command)
        {
        case Command::SpaceKey:
            Key(Qt::Key_Space);
            break;
        case Command::PlayButton:
        {
            QWidget* button = m_frame->PlaybackBar()->widgetForAction(m_frame->PlayAction());
            ASSERT_TRUE(button && button->isVisible());
            Click(button->mapTo(m_frame, button->rect().center()));
            break;
        }
        case Command::RewindKey:
            Key(Qt::Key_R, Qt::ControlModifier);
            break;
        case Command::SaveKey:
            Key(Qt::Key_S, Qt::ControlModifier);
            break;
        case Command::SaveAsMenu:
            m_ui.QueueFile(m_dir.filePath("third.spf").toStdString());
            ChooseFromFileMenu({"Save &As..."});
            break;
        case Command::NewKey:
            m_ui.QueueAnswer(Answer::No);
            Key(Qt::Key_N, Qt::ControlModifier);
            break;
        case Command::OpenKey:
            m_ui.QueueAnswer(Answer::No);
            m_ui.QueueFile(m_other);
            Key(Qt::Key_O, Qt::ControlModifier);
            break;
        case Command::RecentFilesMenu:
            m_ui.QueueAnswer(Answer::No);
            ChooseFromFileMenu({"Recent &Files", QString("&2 %1").arg(QString::fromStdString(m_other))});
            break;
        case Command::DroppedFile:
        {
            m_ui.QueueAnswer(Answer::No);
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_other))});
            const QPoint at = At(QPointF(-20.0, 100.0));
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_frame, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_frame, &drop);
            break;
        }
        case Command::HandedOverFile:
            m_ui.QueueAnswer(Answer::No);
            EXPECT_TRUE(m_handedOver->TakesRequests());
            m_handedOver->Take(m_other);
            break;
        }
        QTest::qWait(300);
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
    void Click(QPoint inFrame) { QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, inFrame); }
    void MoveMouse(QPoint inFrame) { QTest::mouseMove(m_frame->windowHandle(), inFrame); }

    // Right-clicks the stage and chooses the entry of the menu that opens, from the menu's window.
    void ChooseFromStageMenu(QPoint inFrame, const QString& text)
    {
        bool chosen = false;
        QTimer::singleShot(300, [&] { chosen = ClickMenuItem(text); });
        QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, inFrame);
        QTest::qWait(400);
        ASSERT_TRUE(chosen) << "no " << text.toStdString() << " in the stage's menu";
    }
    // Opens the File menu from the menu bar and clicks the entries of `path` in turn; an entry
    // that is grey or missing closes the menus. True when the last one was clicked.
    bool ChooseFromFileMenu(const std::vector<QString>& path)
    {
        QMenuBar* bar = m_frame->menuBar();
        for (QAction* action : bar->actions())
            if (action->text() == "&File")
                Click(bar->mapTo(m_frame, bar->actionGeometry(action).center()));
        bool clicked = false;
        for (const QString& text : path)
        {
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000))
                return false;
            QTest::qWait(100);
            clicked = ClickMenuItem(text);
            if (!clicked)
                break;
        }
        QTest::qWait(100);
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        return clicked;
    }
    // Clicks the enabled entry `text` of the open popup menu; else closes it.
    static bool ClickMenuItem(const QString& text)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (QAction* action : menu->actions())
            if (action->text() == text && action->isEnabled())
            {
                QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        menu->close();
        return false;
    }

    QAction* FileMenuAction(const QString& text)
    {
        for (QAction* top : m_frame->menuBar()->actions())
            if (top->text() == "&File")
                for (QAction* action : top->menu()->actions())
                    if (action->text() == text)
                        return action;
        ADD_FAILURE() << "no File > " << text.toStdString();
        return nullptr;
    }
    // Every command that would play, move to another frame, write the file or replace the
    // project, as the user sees it.
    std::vector<std::pair<const char*, bool>> CommandsEnabled()
    {
        m_frame->UpdateCommandStates();
        return {{"Play", m_frame->PlayAction()->isEnabled()},
                {"Rewind", m_frame->RewindAction()->isEnabled()},
                {"Save Output", m_frame->SaveOutputAction()->isEnabled()},
                {"New", FileMenuAction("&New")->isEnabled()},
                {"Open", FileMenuAction("&Open...")->isEnabled()},
                {"Save", FileMenuAction("&Save")->isEnabled()},
                {"Save As", FileMenuAction("Save &As...")->isEnabled()},
                {"Recent Files", FileMenuAction("Recent &Files")->isEnabled()}};
    }

    std::unique_ptr<CHandedOverFiles> m_handedOver;
    std::string m_project;
    std::string m_other;
    std::vector<std::uint8_t> m_saved;
    std::vector<std::uint8_t> m_before;
    std::size_t m_fileDialogs = 0;
    int m_undoEntries = 0;
};

using EditAndCommand = std::tuple<MouseEdit, Command>;

class CommandDuringMouseEditTest : public MouseEditFileCommandsTest,
                                   public ::testing::WithParamInterface<EditAndCommand>
{
};

std::string EditAndCommandName(const ::testing::TestParamInfo<EditAndCommand>& info)
{
    return std::string(kMouseEditNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
           kCommandNames[static_cast<int>(std::get<1>(info.param))];
}

} // namespace

TEST_P(CommandDuringMouseEditTest, IsGreyAndRefusedOrWaitsForTheEditsEnd)
{
    const auto [edit, command] = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    ASSERT_NO_FATAL_FAILURE(StartEdit(edit));
    for (const auto& [name, enabled] : CommandsEnabled())
        EXPECT_FALSE(enabled) << name << " is not grey";

    ASSERT_NO_FATAL_FAILURE(RunCommand(command));
    EXPECT_TRUE(m_frame->MouseEditInProgress()) << "the edit ended";
    EXPECT_FALSE(m_app.m_playing);
    EXPECT_EQ(m_app.m_currentFrame, kFrame);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), m_undoEntries);
    EXPECT_EQ(Document().PathName(), m_project);
    EXPECT_EQ(ReadBytes(m_project), m_saved) << "the file holds the half-done edit";
    EXPECT_FALSE(QFile::exists(m_dir.filePath("third.spf")));
    EXPECT_TRUE(m_ui.Shown().empty()) << "asked: " << (m_ui.Shown().empty() ? "" : m_ui.Shown().front().text);
    EXPECT_EQ(m_ui.FileDialogs().size(), m_fileDialogs);

    ASSERT_NO_FATAL_FAILURE(CancelEdit(edit));
    // The waiting file may open, at its own frame, as soon as the cancel lets events through.
    if (command == Command::DroppedFile || command == Command::HandedOverFile)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Document().PathName() == m_other; }, 2000))
            << "the waiting file did not open once the edit ended";
        return;
    }
    EXPECT_EQ(m_app.m_currentFrame, kFrame);
    for (const auto& [name, enabled] : CommandsEnabled())
        EXPECT_TRUE(enabled) << name << " is still grey";
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditAndCommand, CommandDuringMouseEditTest,
    ::testing::Combine(::testing::Values(MouseEdit::Move, MouseEdit::MovePoint, MouseEdit::InsertPoint,
                                         MouseEdit::Sizing, MouseEdit::DrawDeflector, MouseEdit::DrawBlocker),
                       ::testing::Values(Command::SpaceKey, Command::PlayButton, Command::RewindKey, Command::SaveKey,
                                         Command::SaveAsMenu, Command::NewKey, Command::OpenKey,
                                         Command::RecentFilesMenu, Command::DroppedFile, Command::HandedOverFile)),
    EditAndCommandName);

// Closing the window cancels the edit as a right click does, then asks about saving: Yes writes
// the project as the cancel left it.
class CloseDuringMouseEditTest : public MouseEditFileCommandsTest,
                                 public ::testing::WithParamInterface<std::tuple<MouseEdit, bool>>
{
};

TEST_P(CloseDuringMouseEditTest, CancelsTheEditThenAsksAndSavesWhatTheCancelLeft)
{
    const auto [edit, byExit] = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    // The project differs from its file, so that the close asks.
    Document().SetModified(true);
    ASSERT_NO_FATAL_FAILURE(StartEdit(edit));

    m_ui.QueueAnswer(Answer::Yes);
    if (byExit)
        EXPECT_TRUE(ChooseFromFileMenu({"E&xit"}));
    else
        m_frame->windowHandle()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->isHidden(); }, 2000)) << "the window stayed";
    EXPECT_FALSE(m_frame->MouseEditInProgress());
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown().front().text, "Save changes to project.spf?");
    const std::vector<std::uint8_t> written = ReadBytes(m_project);
    EXPECT_EQ(written, m_window->doc.SaveToBytes());
    if (edit != MouseEdit::DrawDeflector && edit != MouseEdit::DrawBlocker)
    {
        EXPECT_EQ(written, m_before) << "the file holds the half-done edit";
    }
    ExpectNoDrawnObject();
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditByExitAndByTheWindow, CloseDuringMouseEditTest,
    ::testing::Combine(::testing::Values(MouseEdit::Move, MouseEdit::MovePoint, MouseEdit::InsertPoint,
                                         MouseEdit::Sizing, MouseEdit::DrawDeflector, MouseEdit::DrawBlocker),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<MouseEdit, bool>>& info) {
        return std::string(kMouseEditNames[static_cast<int>(std::get<0>(info.param))]) +
               (std::get<1>(info.param) ? "_FileExit" : "_WindowClose");
    });
