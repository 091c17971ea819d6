// Delete and Cut on the objects chosen in the project tree or on the stage take exactly those
// objects, as one undo step; Del after choosing a key in the graph takes that key. All through
// the main window's own event path.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/graph/GraphAxes.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "stage/editing/StageMouseMapping.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

// Chooses which of the layer's object lists a case fills and checks.
enum class Kind
{
    Emitters,
    Deflectors,
    Blockers,
};

// How the objects are chosen: one item clicked in the project tree, one object clicked on the
// stage, or several clicked on the stage with Ctrl held.
enum class Choice
{
    Tree,
    Stage,
    StageWithCtrl,
};

// How the delete is issued: by key, through the Edit menu, through the tree's context menu, or as
// a cut with Ctrl+X.
enum class Trigger
{
    DelKey,
    EditMenuDelete,
    TreeMenuDelete,
    CutKey,
};

// One parameter row. It states how many objects to create, which ones to choose, how to choose
// them, how to delete them, and which names must remain.
struct DeleteCase
{
    // This becomes the test name suffix through CaseName, so it must be unique and a valid
    // identifier.
    const char* name;
    Kind kind;
    // This is between 1 and 4, because each name table below has four entries and the names are
    // indexed by object number.
    int count;
    // Among the kind's objects on the stage, first = 0.
    std::vector<int> chosen;
    Choice choice;
    Trigger trigger;
    // The names left in stage order: the kind's names with the chosen indexes taken out.
    std::vector<std::string> remaining;
};

// Object i takes entry i, so a count above 4 would read past the table.
const char* const kEmitterNames[] = {"Fountain", "Ring", "Spray", "Glow"};
const char* const kDeflectorNames[] = {"Wall", "Ramp", "Fence", "Ledge"};
const char* const kBlockerNames[] = {"Block", "Slab", "Crate", "Brick"};

// Where object i stands in the layer; its points lie off its centre, so that a click on the
// centre chooses the object and none of its points.
float ObjectX(int i) { return -90.0f + 60.0f * static_cast<float>(i); }
// Every object sits on this y. ObjectX spaces them 60 apart from -90, so object 0 is at -90, 1 at
// -30, 2 at 30 and 3 at 90.
constexpr float kObjectY = -20.0f;

class DeleteSelectionTest : public CShownMainWindowTest
{
protected:
    CLayer& Layer() { return *m_view->Content().m_layers.front(); }
    QTreeWidget& Tree() { return m_window->panes.Hierarchy().Tree(); }

    // A project whose layer holds `count` objects of the kind, read back from its file as Open
    // reads it, its last object chosen; select mode on.
    void OpenProject(Kind kind, int count)
    {
        CLayer& layer = Layer();
        for (int i = 0; i < count; ++i)
        {
            const float x = ObjectX(i);
            switch (kind)
            {
            case Kind::Emitters:
            {
                // The emitter comes from the first library folder and is placed at the object's x
                // on the shared y.
                CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, x, kObjectY);
                emitter.m_name = kEmitterNames[i];
                // The library keys are replaced by a single key at frame 0, so the emitter stands
                // at its place whatever frame is shown.
                emitter.m_positionKeys.clear();
                emitter.SetPositionKey(0, x, kObjectY);
                break;
            }
            case Kind::Deflectors:
            {
                auto deflector = std::make_unique<CDeflector>(x, kObjectY);
                deflector->m_name = kDeflectorNames[i];
                deflector->m_layer = &layer;
                // The two points are 20 to each side of the centre and 10 along y, so a click on
                // the centre picks the deflector and not a point.
                deflector->m_points.push_back(std::make_unique<CEPoint>(-20.0f, 10.0f));
                deflector->m_points.push_back(std::make_unique<CEPoint>(20.0f, 10.0f));
                deflector->SetPositionKey(0, x, kObjectY);
                layer.m_deflectors.push_back(std::move(deflector));
                break;
            }
            case Kind::Blockers:
            {
                auto blocker = std::make_unique<CBlocker>(x, kObjectY);
                blocker->m_name = kBlockerNames[i];
                blocker->m_layer = &layer;
                // The four corners lie 15 off the centre on both axes, away from the centre that
                // StagePoint clicks.
                for (const auto& [px, py] : {std::pair{-15.0f, -15.0f}, {15.0f, -15.0f}, {15.0f, 15.0f}, {-15.0f, 15.0f}})
                    blocker->m_points.push_back(std::make_unique<CEPoint>(px, py));
                blocker->SetPositionKey(0, x, kObjectY);
                layer.m_blockers.push_back(std::move(blocker));
                break;
            }
            }
        }
        // A save and a load rebuild the project as Open would, so deletion is tested on objects
        // that came from a file.
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
        // The tree chose the layer's Offset, in which clicks on the stage key the layer: the
        // last object is chosen instead.
        Click(TreeItemPoint(Names(kind).back()));
        ASSERT_FALSE(m_view->State().m_paint.layerOffsetMode);
        m_view->setFocus();
        // The A key turns on select mode, which stage clicks need for choosing objects.
        Key(Qt::Key_A);
        ASSERT_TRUE(m_view->State().m_selectMode);
    }

    // The names of the kind's objects on the stage, in order.
    std::vector<std::string> Names(Kind kind)
    {
        std::vector<std::string> names;
        // Collects names from index `first` to the end of a list; `first` is 0 for deflectors and
        // blockers.
        auto collect = [&](const auto& objects, std::size_t first) {
            for (std::size_t i = first; i < objects.size(); ++i)
                names.push_back(objects[i]->m_name);
        };
        switch (kind)
        {
        case Kind::Emitters:
            // FirstStageEmitter skips the emitters at the front of the layer that are not counted
            // among the stage objects, so entry 0 is the first one the test added.
            collect(Layer().m_emitters, Layer().FirstStageEmitter());
            break;
        case Kind::Deflectors:
            collect(Layer().m_deflectors, 0);
            break;
        case Kind::Blockers:
            collect(Layer().m_blockers, 0);
            break;
        }
        return names;
    }
    // The labels of the first layer's items that name objects of `names`, in the order of
    // `names`.
    std::vector<std::string> TreeItems(const std::vector<std::string>& names)
    {
        // Only direct children of the first top-level item are considered, and only those whose
        // label is in `names`.
        std::vector<std::string> labels;
        QTreeWidgetItem* layerItem = Tree().topLevelItem(0);
        for (int i = 0; layerItem && i < layerItem->childCount(); ++i)
        {
            const std::string label = layerItem->child(i)->text(0).toStdString();
            if (std::find(names.begin(), names.end(), label) != names.end())
                labels.push_back(label);
        }
        // The comparator orders labels by their position in `names`. For names {Fountain, Ring,
        // Spray} and tree children Ring and Fountain, the result is Fountain, Ring. Every label
        // was found, so both find results are valid positions.
        std::sort(labels.begin(), labels.end(), [&names](const std::string& a, const std::string& b) {
            return std::find(names.begin(), names.end(), a) < std::find(names.begin(), names.end(), b);
        });
        return labels;
    }

    QTreeWidgetItem* TreeItem(const std::string& label)
    {
        // Only the layer item's direct children are searched, and the first match wins.
        QTreeWidgetItem* layerItem = Tree().topLevelItem(0);
        for (int i = 0; layerItem && i < layerItem->childCount(); ++i)
            if (layerItem->child(i)->text(0).toStdString() == label)
                return layerItem->child(i);
        // A missing item is a non-fatal failure and gives null, so the caller goes on.
        ADD_FAILURE() << "no item " << label;
        return nullptr;
    }
    QPoint TreeItemPoint(const std::string& label)
    {
        QTreeWidgetItem* item = TreeItem(label);
        // Scrolling first keeps visualItemRect inside the viewport, so the centre point lies on
        // the item.
        Tree().scrollToItem(item);
        return Tree().viewport()->mapTo(m_frame, Tree().visualItemRect(item).center());
    }
    // The centre of object i in the frame's window.
    QPoint StagePoint(int i)
    {
        const CStagePoint client = LayerToClient(m_view->State().m_paint, ObjectX(i), kObjectY, Layer());
        return m_view->mapTo(m_frame, QPoint(client.x, client.y) / m_view->devicePixelRatio());
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The int is cast to Qt::Key so that callers can pass key values as plain ints.
        QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    void Click(QPoint inFrame, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, modifiers, inFrame);
    }

    // Clicks the item labelled `text` in the popup menu open in a moment, from the menu's own
    // window, and sets `clicked`; a menu without it enabled is closed.
    void ClickInNextMenu(const QString& text, bool& clicked)
    {
        // The lambda fires 300 ms later and looks for the active popup. This lets it run even
        // while the click that opened the menu has not returned. `clicked` is captured by
        // reference, so the caller waits past 300 ms with it still in scope.
        QTimer::singleShot(300, [this, text, &clicked] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == text && action->isEnabled())
                {
                    clicked = true;
                    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                                      menu->actionGeometry(action).center());
                    return;
                }
            // Closing a menu that lacks the enabled entry keeps it from blocking the rest of the
            // test; `clicked` stays false, and the caller reports that.
            menu->close();
        });
    }

    // For a tree choice, `chosen` indexes `all` to find the label. For a stage choice, it is the
    // object number fed to StagePoint.
    void Choose(const DeleteCase& c, const std::vector<std::string>& all)
    {
        switch (c.choice)
        {
        case Choice::Tree:
            // An ASSERT in a void helper only returns from the helper; the test wraps the call in
            // ASSERT_NO_FATAL_FAILURE to stop there.
            ASSERT_EQ(c.chosen.size(), 1u);
            Click(TreeItemPoint(all[static_cast<std::size_t>(c.chosen.front())]));
            break;
        case Choice::Stage:
            ASSERT_EQ(c.chosen.size(), 1u);
            Click(StagePoint(c.chosen.front()));
            break;
        case Choice::StageWithCtrl:
            // The first plain click replaces the selection, and each later Ctrl click adds to it.
            // {0, 1, 3} clicks object 0, then Ctrl-clicks 1 and 3.
            Click(StagePoint(c.chosen.front()));
            for (std::size_t i = 1; i < c.chosen.size(); ++i)
                Click(StagePoint(c.chosen[i]), Qt::ControlModifier);
            break;
        }
    }

    void Run(const DeleteCase& c, const std::vector<std::string>& all)
    {
        bool clicked = false;
        switch (c.trigger)
        {
        case Trigger::DelKey:
            Key(Qt::Key_Delete);
            break;
        case Trigger::CutKey:
            Key(Qt::Key_X, Qt::ControlModifier);
            break;
        case Trigger::EditMenuDelete:
        {
            QMenuBar* bar = m_frame->menuBar();
            QAction* edit = nullptr;
            // The menu bar is scanned for the Edit entry; if several matched, the last would win.
            for (QAction* action : bar->actions())
                if (action->text() == "&Edit")
                    edit = action;
            ASSERT_NE(edit, nullptr);
            // Clicking the title opens the Edit menu, and the wait below lets it appear before the
            // timer is set.
            Click(bar->mapTo(m_frame, bar->actionGeometry(edit).center()));
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
            ClickInNextMenu("&Delete", clicked);
            // The 500 ms wait outlasts the 300 ms timer, so the click on Delete has happened
            // before `clicked` is checked.
            QTest::qWait(500);
            EXPECT_TRUE(clicked) << "Edit > Delete was not there";
            break;
        }
        case Trigger::TreeMenuDelete:
            // The timer is set before the right click, since the tree's menu opens only from that
            // click.
            ClickInNextMenu("&Delete", clicked);
            QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {},
                              TreeItemPoint(all[static_cast<std::size_t>(c.chosen.front())]));
            QTest::qWait(500);
            EXPECT_TRUE(clicked) << "the tree's Delete was not there";
            break;
        }
    }
};

// Runs the deletion test once per DeleteCase row.
class DeleteChosenObjectsTest : public DeleteSelectionTest, public ::testing::WithParamInterface<DeleteCase>
{
};

// Each instance is named by its row's `name`.
std::string CaseName(const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; }

} // namespace

TEST_P(DeleteChosenObjectsTest, TakesExactlyTheChosenObjectsAndOneUndoBringsThemBack)
{
    const DeleteCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenProject(c.kind, c.count));
    // The stage order before deleting. It is the reference for `chosen`, for the paste order and
    // for the undo check.
    const std::vector<std::string> all = Names(c.kind);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(c.count));
    ASSERT_NO_FATAL_FAILURE(Choose(c, all));

    ASSERT_NO_FATAL_FAILURE(Run(c, all));
    EXPECT_EQ(Names(c.kind), c.remaining);
    // The tree must list exactly the remaining objects, in the same order as the stage.
    EXPECT_EQ(TreeItems(all), c.remaining);
    // Deleting must go through without any confirmation question.
    EXPECT_TRUE(m_ui.Shown().empty()) << "a question was asked";
    if (c.trigger == Trigger::CutKey)
    {
        // The clipboard holds what was cut: Paste brings back those objects, after the others.
        std::vector<std::string> pasted = c.remaining;
        for (int index : c.chosen)
            pasted.push_back(all[static_cast<std::size_t>(index)]);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Names(c.kind), pasted);
        // This undo removes only the paste, so the following undo finds the cut as its step.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Names(c.kind), c.remaining);
    }

    // One undo must bring back every deleted object in its old place, in both the stage lists and
    // the tree.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(c.kind), all);
    EXPECT_EQ(TreeItems(all), all);
}

// In every row, `remaining` equals the kind's first `count` names with the `chosen` indexes
// removed.
INSTANTIATE_TEST_SUITE_P(
    FirstLaterAndSeveral, DeleteChosenObjectsTest,
    ::testing::Values(
        DeleteCase{"FirstOfTwoEmitters", Kind::Emitters, 2, {0}, Choice::Tree, Trigger::DelKey, {"Ring"}},
        DeleteCase{"FirstOfFourEmitters", Kind::Emitters, 4, {0}, Choice::Tree, Trigger::DelKey,
                   {"Ring", "Spray", "Glow"}},
        DeleteCase{"ALaterEmitterByTheEditMenu", Kind::Emitters, 4, {2}, Choice::Stage, Trigger::EditMenuDelete,
                   {"Fountain", "Ring", "Glow"}},
        DeleteCase{"FirstOfTwoEmittersByTheTreesMenu", Kind::Emitters, 2, {0}, Choice::Tree,
                   Trigger::TreeMenuDelete, {"Ring"}},
        DeleteCase{"TwoEmittersChosenWithCtrl", Kind::Emitters, 4, {1, 3}, Choice::StageWithCtrl, Trigger::DelKey,
                   {"Fountain", "Spray"}},
        DeleteCase{"TwoEmittersCut", Kind::Emitters, 4, {0, 2}, Choice::StageWithCtrl, Trigger::CutKey,
                   {"Ring", "Glow"}},
        DeleteCase{"FirstOfTwoDeflectors", Kind::Deflectors, 2, {0}, Choice::Tree, Trigger::DelKey, {"Ramp"}},
        DeleteCase{"FirstOfFourDeflectorsFromTheStage", Kind::Deflectors, 4, {0}, Choice::Stage,
                   Trigger::EditMenuDelete, {"Ramp", "Fence", "Ledge"}},
        DeleteCase{"TwoDeflectorsChosenWithCtrl", Kind::Deflectors, 4, {1, 2}, Choice::StageWithCtrl,
                   Trigger::DelKey, {"Wall", "Ledge"}},
        DeleteCase{"TwoDeflectorsCut", Kind::Deflectors, 4, {0, 2}, Choice::StageWithCtrl, Trigger::CutKey,
                   {"Ramp", "Ledge"}},
        DeleteCase{"FirstOfTwoBlockers", Kind::Blockers, 2, {0}, Choice::Tree, Trigger::TreeMenuDelete, {"Slab"}},
        DeleteCase{"ALaterBlocker", Kind::Blockers, 4, {1}, Choice::Tree, Trigger::DelKey,
                   {"Block", "Crate", "Brick"}},
        DeleteCase{"ThreeBlockersChosenWithCtrl", Kind::Blockers, 4, {0, 1, 3}, Choice::StageWithCtrl,
                   Trigger::DelKey, {"Crate"}},
        DeleteCase{"TwoBlockersCut", Kind::Blockers, 4, {0, 2}, Choice::StageWithCtrl, Trigger::CutKey,
                   {"Slab", "Brick"}}),
    CaseName);

// With a key chosen in the graph the key is what Del means; the emitters stay.
TEST_F(DeleteSelectionTest, DelAfterChoosingAKeyInTheGraphDeletesThatKey)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(Kind::Emitters, 2));
    QTreeWidgetItem* fountain = TreeItem("Fountain");
    Click(TreeItemPoint("Fountain"));
    // The item is expanded so its property children are in the tree and can be found and clicked.
    fountain->setExpanded(true);
    QTreeWidgetItem* number = nullptr;
    // The property child labelled "number" is looked up; if several matched, the last would be
    // used.
    for (int i = 0; i < fountain->childCount(); ++i)
        if (fountain->child(i)->text(0) == "number")
            number = fountain->child(i);
    ASSERT_NE(number, nullptr);
    Tree().scrollToItem(number);
    Click(Tree().viewport()->mapTo(m_frame, Tree().visualItemRect(number).center()));
    // Clicking the property puts it in the graph, which the click on the plot below then keys.
    ASSERT_EQ(m_app.m_graphPropertyId, PROP_NUMBER);
    // Counts the keys of the number track on the layer's emitter at index 1. It is re-read each
    // time, because the clicks and the undo change it.
    auto numberKeys = [this] { return Layer().m_emitters[1]->m_tracks[PROP_NUMBER].size(); };
    const std::size_t keys = numberKeys();

    // A click on the plot at frame 20 adds a key there; a second click on it chooses it.
    CGraphCtrl& graph = m_window->panes.Graph();
    const CGraphAxes& axes = graph.Model().m_axes;
    // The point lies at frame 20 on the graph's x axis and 40 pixels above the baseline, since
    // Qt's y grows downward. It is mapped into the frame because every event goes to the frame's
    // window.
    const QPoint at20 = graph.mapTo(m_frame, QPoint(axes.FramePositionToX(CGraphAxes::FramePositionOf(20)),
                                                    axes.m_baseline - 40));
    Click(at20);
    ASSERT_EQ(numberKeys(), keys + 1) << "the click added no key";
    // The second click on the same spot chooses the new key rather than adding one, so the count
    // stays at one more than before.
    Click(at20);
    ASSERT_EQ(numberKeys(), keys + 1);
    // The graph must hold focus so that Del reaches it and not the tree or the stage.
    ASSERT_EQ(QApplication::focusWidget(), &graph);

    Key(Qt::Key_Delete);
    // Both emitters remain: Del took only the chosen key.
    EXPECT_EQ(Names(Kind::Emitters), (std::vector<std::string>{"Fountain", "Ring"}));
    EXPECT_EQ(numberKeys(), keys);

    // The undo restores the deleted key, so the count is back to one more than at the start.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(Kind::Emitters), (std::vector<std::string>{"Fountain", "Ring"}));
    EXPECT_EQ(numberKeys(), keys + 1);
}
