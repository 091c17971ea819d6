// The status bar's fly-by help, as the user meets it in the shown main window: every command of
// the menus, the toolbars, the keys and the panes' context menus has a prompt; a prompt shows
// while the pointer rests on its button or its menu entry is highlighted, and the message that
// was there comes back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <vector>

#include "ProgramWindowTest.h"
#include "editors/library/LibraryTreeCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "stage/editing/StageCommandPrompts.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

// A menu entry under the pointer: its prompt and what the status bar showed.
struct CShownPrompt
{
    QString where;
    bool enabled;
    QString prompt;
    QString shown;
};

// A prompt shows at once; a wait this long only ends an entry that shows none.
constexpr int kPromptWaitMs = 1000;

// Sets up the recent-files list before the window exists, and builds a project the tree can list,
// so that the tests can walk the menus, the toolbars and the context menus of a loaded project.
class StatusBarPromptsTest : public CProgramWindowTest
{
protected:
    // The recent file is written to the settings before the base SetUp builds and shows the
    // window; the first test then expects exactly one command whose path ends with this file's
    // path.
    void SetUp() override
    {
        // No file is written at this path; only its name has to show up among the commands.
        m_projectPath = m_dir.path() + "/earlier.spf";
        m_settings.WriteString("Recent File List", "File1", m_projectPath.toStdString());
        CProgramWindowTest::SetUp();
    }

    // A layer holding a library emitter, a deflector and a blocker, read back from its file so
    // that the tree lists them.
    void LoadProject()
    {
        // The first layer of the content the window starts with; the content must hold at least
        // one layer.
        CLayer& layer = *m_view->Content().m_layers.front();
        // The first emitter of the first library folder, at (100, 80); the name "Fire" lets a test
        // find its tree item by an exact match.
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, 100.0f, 80.0f).m_name = "Fire";
        // A deflector made of one segment 40 long, its points taken relative to (100, 160).
        auto wall = std::make_unique<CDeflector>(100.0f, 160.0f);
        wall->m_layer = &layer;
        wall->m_points.push_back(std::make_unique<CEPoint>(0.0f, 0.0f));
        wall->m_points.push_back(std::make_unique<CEPoint>(40.0f, 0.0f));
        // The key at frame 0 repeats the place given to the constructor.
        wall->SetPositionKey(0, 100.0f, 160.0f);
        layer.m_deflectors.push_back(std::move(wall));
        auto block = std::make_unique<CBlocker>(200.0f, 160.0f);
        block->m_layer = &layer;
        // Four corners give a 30 by 30 square placed at (200, 160).
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {30.0f, 0.0f}, {30.0f, 30.0f}, {0.0f, 30.0f}})
            block->m_points.push_back(std::make_unique<CEPoint>(x, y));
        block->SetPositionKey(0, 200.0f, 160.0f);
        layer.m_blockers.push_back(std::move(block));
        // The whole document is saved to bytes, emptied and loaded back; the ASSERT ends the test
        // early when the load fails, which is why callers wrap this in ASSERT_NO_FATAL_FAILURE.
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    }

    // Empty while the status bar shows no message.
    QString Message() const { return m_frame->statusBar()->currentMessage(); }

    // Rests the pointer on each entry of the open menu, grey or not (sub-menus aside), and notes
    // what the status bar shows meanwhile, by the entry's place.
    void HoverEntries(QMenu& menu, const QString& where, std::vector<CShownPrompt>& shown)
    {
        // Sub-menus are skipped because resting on them opens another menu, and hidden entries are
        // skipped because they have no place in the menu to rest on.
        for (QAction* action : menu.actions())
        {
            if (action->isSeparator() || action->menu() || !action->isVisible())
                continue;
            // The point is the centre of the entry, in the menu's own window coordinates.
            QTest::mouseMove(menu.windowHandle(), menu.actionGeometry(action).center());
            (void)QTest::qWaitFor([&] { return Message() == action->statusTip(); }, kPromptWaitMs);
            // Greyed entries are recorded too, with their enabled state, so a test can check both
            // that their prompts show and which of them were grey.
            shown.push_back({where + " > " + action->text(), action->isEnabled(), action->statusTip(), Message()});
        }
    }

    // Right-clicks the window at `point` and hovers the entries of the menu that opens.
    void RightClickAndHover(QPoint point, const QString& where, std::vector<CShownPrompt>& shown)
    {
        // The single-shot zero-delay timer is started before the click so that its callback runs
        // on a later turn of the event loop, while the menu opened by the click is up; it hovers
        // that menu's entries and then closes it.
        QTimer hover;
        hover.setSingleShot(true);
        QObject::connect(&hover, &QTimer::timeout, [&] {
            // When no menu is open by then, nothing is hovered and nothing is recorded.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            {
                HoverEntries(*menu, where, shown);
                menu->close();
            }
        });
        hover.start(0);
        // The point is in the frame's coordinates, so callers map it with InFrame first.
        QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, point);
    }

    // Escape closes one popup level at a time, so this repeats until none is left, each step
    // waiting until the active popup changes and failing after kWindowWaitMs.
    void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
        {
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != popup; }, kWindowWaitMs));
        }
    }

    QString m_projectPath;
};

} // namespace

TEST_F(StatusBarPromptsTest, EveryCommandOfTheWindowHasAPrompt)
{
    // With the project loaded the tree holds an emitter, a deflector and a blocker, so every kind
    // of item gets its menu walked.
    ASSERT_NO_FATAL_FAILURE(LoadProject());
    std::vector<CCommandEntry> entries = WindowCommands(*m_frame);
    // The recent project should appear exactly once among the window's commands.
    const std::size_t recent = std::count_if(entries.begin(), entries.end(), [&](const CCommandEntry& entry) {
        return entry.where.endsWith(m_projectPath);
    });
    EXPECT_EQ(recent, 1u);

    QWindow* window = m_frame->windowHandle();
    // Each EXPECT_TRUE checks that a right click on that spot opens a menu: the stage near its
    // corner, the layers pane, the first library item, and the middle of the preview.
    EXPECT_TRUE(RightClickAndCollect(window, InFrame(m_view, QPoint(5, 5)), "stage", entries));
    QWidget* layers = m_frame->PaneWidget(FramePane::Layers);
    EXPECT_TRUE(RightClickAndCollect(window, InFrame(layers, QPoint(20, 10)), "layers", entries));
    QTreeWidget& libraryTree = m_library->Tree();
    // The item's rectangle is in the viewport's coordinates, so the point is mapped from the
    // viewport, not from the tree.
    const QRect libraryItem = libraryTree.visualItemRect(libraryTree.topLevelItem(0));
    EXPECT_TRUE(RightClickAndCollect(window, InFrame(libraryTree.viewport(), libraryItem.center()), "library",
                                     entries));
    QWidget* preview = m_frame->PaneWidget(FramePane::Preview);
    EXPECT_TRUE(RightClickAndCollect(window, InFrame(preview, preview->rect().center()), "preview", entries));

    // Every kind of tree item, and the graph of each item that gives it a curve.
    auto* hierarchy = static_cast<CHierarchyView*>(m_frame->PaneWidget(FramePane::Hierarchy));
    QTreeWidget& tree = hierarchy->Tree();
    // Children of collapsed items have an empty rectangle, so the tree is opened fully before the
    // walk.
    tree.expandAll();
    QWidget* graph = m_frame->PaneWidget(FramePane::Graph);
    int treeMenus = 0;
    int graphMenus = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    {
        QTreeWidgetItem* item = *it;
        // Scrolling first keeps the item's rectangle inside the viewport, where a click can reach
        // it.
        tree.scrollToItem(item);
        const QRect label = tree.visualItemRect(item);
        // Four pixels right of the label's left edge and level with its middle, so the click lands
        // on the item and not in the gap between rows.
        const QPoint point = InFrame(tree.viewport(), QPoint(label.left() + 4, label.center().y()));
        // A left click first makes the item the chosen one, so the graph pane's menu then belongs
        // to that item.
        QTest::mouseClick(window, Qt::LeftButton, {}, point);
        // The bool from RightClickAndCollect adds 0 or 1, counting the items whose menus opened.
        treeMenus += RightClickAndCollect(window, point, "tree item " + item->text(0), entries);
        graphMenus += RightClickAndCollect(window, InFrame(graph, graph->rect().center()),
                                           "graph of " + item->text(0), entries);
    }
    // More than ten tree items had a menu, and at least one item's graph had one.
    EXPECT_GT(treeMenus, 10);
    EXPECT_GT(graphMenus, 0);

    EXPECT_GT(entries.size(), 100u);
    for (const CCommandEntry& entry : entries)
        EXPECT_FALSE(entry.prompt.isEmpty()) << entry.where.toStdString() << " has no prompt";
    // The stage's menus differ with what lies under the click; each of their commands has one.
    for (int command = 0; command <= static_cast<int>(StageCommand::Break); ++command)
        EXPECT_STRNE(StageCommandPrompt(static_cast<StageCommand>(command)), "") << "stage command " << command;
}

TEST_F(StatusBarPromptsTest, AButtonsPromptShowsWhileThePointerRestsOnItAndTheOutputProgressComesBack)
{
    // The frame numbers are shown one higher than given: (3, 0, 9) reads as frame 4 of 10.
    m_frame->ShowOutputProgress(3, 0, 9);
    ASSERT_EQ(Message(), "Writing frame 4 of 10");
    QWindow* window = m_frame->windowHandle();
    // The middle of the stage, where no button lies; leaving a button means moving here.
    const QPoint away = InFrame(m_view, m_view->rect().center());
    QTest::mouseMove(window, away);
    // Each toolbar action with a part of the wording its prompt must contain.
    const std::pair<QAction*, const char*> buttons[] = {
        {m_frame->AddDeflectorAction(), "while Select Mode is off, a click on the stage places a deflector"},
        {m_frame->AddBlockerAction(), "while Select Mode is off, a click on the stage places a blocker"},
    };
    for (const auto& [action, wording] : buttons)
    {
        // The button the main toolbar made for the action; a null means the action is not on that
        // bar.
        QWidget* button = m_frame->MainToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseMove(window, InFrame(button, button->rect().center()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Message().contains(wording); }, kWindowWaitMs))
            << Message().toStdString();
        // Output goes on under the prompt.
        m_frame->ShowOutputProgress(4, 0, 9);
        EXPECT_TRUE(Message().contains(wording)) << Message().toStdString();
        QTest::mouseMove(window, away);
        // Leaving the button brings back the latest progress, frame 5 of 10, not the message that
        // was there when the pointer arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Message() == "Writing frame 5 of 10"; }, kWindowWaitMs))
            << Message().toStdString();
    }
    // Once output ends, nothing stays behind.
    m_frame->SetSaveOutputButtonStopImage(false);
    QWidget* play = m_frame->PlaybackBar()->widgetForAction(m_frame->PlayAction());
    QTest::mouseMove(window, InFrame(play, play->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Message().isEmpty(); }, kWindowWaitMs));
    QTest::mouseMove(window, away);
    // The status bar ends empty, with no progress text left over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Message().isEmpty(); }, kWindowWaitMs)) << Message().toStdString();
}

TEST_F(StatusBarPromptsTest, AHighlightedMenuEntryShowsItsPromptUntilTheMenuCloses)
{
    // A plain message that the menu's prompts must cover and then give back.
    m_frame->ShowStatusMessage("Frame 12 could not be read");
    QWindow* window = m_frame->windowHandle();
    QMenuBar* bar = m_frame->menuBar();
    // The menu bar's first entry, its rectangle in the bar's coordinates.
    const QRect file = bar->actionGeometry(bar->actions().front());
    QTest::mouseClick(window, Qt::LeftButton, {}, InFrame(bar, file.center()));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWindowWaitMs));
    QWidget* menu = QApplication::activePopupWidget();
    // Down highlights the first entry of the open menu, whose prompt is expected to be "Starts a
    // new project".
    QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Message() == "Starts a new project"; }, kWindowWaitMs))
        << Message().toStdString();
    // One Escape may leave a popup open, so a second is sent only when one remains.
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kWindowWaitMs));
    // Once the menu is closed the earlier message shows again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Message() == "Frame 12 could not be read"; }, kWindowWaitMs))
        << Message().toStdString();
}

TEST_F(StatusBarPromptsTest, AContextMenuEntryShowsItsPromptInTheWindowsStatusBar)
{
    QWindow* window = m_frame->windowHandle();
    QWidget* layers = m_frame->PaneWidget(FramePane::Layers);
    QString shown;
    QTimer highlight;
    highlight.setSingleShot(true);
    // The callback runs while the layers pane's context menu is up, highlights its first entry
    // with Down and records the message before closing the menu with Escape.
    QObject::connect(&highlight, &QTimer::timeout, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu)
            return;
        QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
        (void)QTest::qWaitFor([&] { return !Message().isEmpty(); }, kWindowWaitMs);
        shown = Message();
        QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    });
    highlight.start(0);
    QTest::mouseClick(window, Qt::RightButton, {}, InFrame(layers, QPoint(20, 10)));
    // The first entry of the layers pane's menu and its prompt.
    EXPECT_EQ(shown, "Adds a new layer after the last one");
    // No message was shown before the menu opened, so the status bar goes back to empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Message().isEmpty(); }, kWindowWaitMs)) << Message().toStdString();
}

TEST_F(StatusBarPromptsTest, EveryMenuEntryShowsItsPromptGreyOrNot)
{
    // One layer with one emitter, nothing to undo or on the clipboard, at frame 1.
    ASSERT_NO_FATAL_FAILURE(LoadProject());
    QWindow* window = m_frame->windowHandle();
    std::vector<CShownPrompt> shown;
    QMenuBar* bar = m_frame->menuBar();
    for (QAction* top : bar->actions())
    {
        // Opens each top menu by clicking its place in the menu bar.
        QTest::mouseClick(window, Qt::LeftButton, {}, InFrame(bar, bar->actionGeometry(top).center()));
        // The active popup must be this very menu, not merely some popup.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == top->menu(); }, kWindowWaitMs))
            << top->text().toStdString();
        HoverEntries(*top->menu(), top->text(), shown);
        ASSERT_NO_FATAL_FAILURE(CloseMenus());
    }
    QWidget* layers = m_frame->PaneWidget(FramePane::Layers);
    RightClickAndHover(InFrame(layers, QPoint(20, 10)), "layers", shown);
    RightClickAndHover(InFrame(m_view, QPoint(5, 5)), "stage", shown);
    QTreeWidget& tree = static_cast<CHierarchyView*>(m_frame->PaneWidget(FramePane::Hierarchy))->Tree();
    tree.expandAll();
    // Exactly one item named "Fire" is expected, found anywhere in the tree.
    const QList<QTreeWidgetItem*> emitterItems = tree.findItems("Fire", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(emitterItems.size(), 1);
    const QRect emitterItem = tree.visualItemRect(emitterItems.front());
    const QPoint onEmitterItem = InFrame(tree.viewport(), QPoint(emitterItem.left() + 4, emitterItem.center().y()));
    // Chooses the emitter before right-clicking it, so the tree's menu is that of a chosen
    // emitter.
    QTest::mouseClick(window, Qt::LeftButton, {}, onEmitterItem);
    RightClickAndHover(onEmitterItem, "tree", shown);

    QStringList grey;
    for (const CShownPrompt& entry : shown)
    {
        // Compares as std::string so a failing check prints both texts.
        EXPECT_EQ(entry.shown.toStdString(), entry.prompt.toStdString()) << entry.where.toStdString();
        if (!entry.enabled)
            grey.append(QString(entry.where).remove('&'));
    }
    // Entries that must be grey in this state, such as Undo with nothing to undo and Previous
    // Frame at frame 1.
    for (const char* entry : {"Edit > Undo", "Edit > Paste", "Playback > Previous Frame", "layers > Delete Layer",
                              "layers > Move Up", "stage > Paste", "tree > Move Up"})
        EXPECT_TRUE(grey.contains(QString::fromUtf8(entry)))
            << entry << " is not grey here: " << grey.join(", ").toStdString();
    // Delete in the Edit menu deletes the graph's chosen key while the graph has the focus.
    const auto del = std::find_if(shown.begin(), shown.end(), [](const CShownPrompt& entry) {
        // Matched by its start, so the entry counts whatever follows "Delete" in its text.
        return QString(entry.where).remove('&').startsWith("Edit > Delete");
    });
    ASSERT_NE(del, shown.end());
    EXPECT_TRUE(del->shown.contains("graph") && del->shown.contains("chosen key")) << del->shown.toStdString();
}

TEST_F(StatusBarPromptsTest, AfterNewOrOpenTheParticleCountIsTheNewProjects)
{
    // A project file saved from the window's starting content, written before LoadProject adds
    // anything.
    const QString emptyProject = m_dir.path() + "/empty.spf";
    {
        QFile file(emptyProject);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::vector<std::uint8_t> bytes = m_window->doc.SaveToBytes();
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    QWindow* window = m_frame->windowHandle();
    // Each command with its name for the failure messages.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"New", [&] { QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier); }},
        {"Open",
         [&] {
             // Queues the path that the scripted user interface gives back when Open asks for a
             // file.
             m_ui.QueueFile(emptyProject.toStdString());
             QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
         }},
    };
    for (const auto& [name, command] : commands)
    {
        // Each round loads the project anew, so both commands start from the same particle-making
        // project.
        ASSERT_NO_FATAL_FAILURE(LoadProject());
        // The first trigger starts playback and the wait checks that particles are counted; the
        // second stops it.
        m_frame->PlayAction()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->ParticleCountPane()->text().toInt() > 0; }, kWindowWaitMs))
            << name;
        m_frame->PlayAction()->trigger();
        ASSERT_EQ(m_app.m_playing, 0);
        // Clears the modified flag before the command, so New and Open meet an unmodified
        // document.
        m_window->document.SetModified(false);
        command();
        // Waits until the first layer holds no more than one emitter, meaning the new project has
        // replaced the loaded one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->Content().m_layers.front()->m_emitters.size() <= 1; },
                                    kWindowWaitMs))
            << name;
        // The new project has no emitter that makes particles.
        EXPECT_EQ(m_frame->ParticleCountPane()->text(), "0") << name;
    }
    // The queued file was taken by Open.
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}
