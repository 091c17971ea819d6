/*
 * Drives the project tree through CHierarchyView on the hand-built project: rebuilding and dumping
 * the tree, inserting, deleting and rebuilding items, renaming, moving emitters, choosing items
 * and context menus. Most tests build the tree with RebuildTree first. They then act on the model
 * and the view in turn, and read back the tree, the fixture's fakes and the model. In the expected
 * child lists, emitters run from the highest index down, followed by deflectors (10000 plus i) and
 * blockers (20000 plus i), after Offset 40000 and Angle 50000.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "mainwnd/dialogs/KeyTextFormatDlg.h"
#include "mainwnd/hierarchy/HierarchyItems.h"
#include "mainwnd/keytext/KeyTextCommands.h"
#include "model/keys/PropertyIds.h"
#include "model/project/UndoHistory.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/mainwnd/hierarchy/HierarchyViewFixture.h"

namespace
{

void DumpTree(const QTreeWidgetItem* item, int depth, std::ostringstream& out)
{
    // One line per item: depth, text, image and code, in the same shape as ItemsDump so the two
    // dumps can be compared as strings.
    out << depth << '|' << item->text(0).toStdString() << '|' << CHierarchyView::ImageOf(item) << '|'
        << CHierarchyView::CodeOf(item) << '\n';
    for (int i = 0; i < item->childCount(); ++i)
        DumpTree(item->child(i), depth + 1, out);
}

class HierarchyViewTest : public HierarchyViewFixture
{
protected:
    std::string TreeDump()
    {
        std::ostringstream out;
        // Top-level items get depth 1, which the items from ProjectItems must match for the dumps
        // to be equal.
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            DumpTree(Tree().topLevelItem(i), 1, out);
        return out.str();
    }
    static std::string ItemsDump(const CHierarchyItems& items)
    {
        std::ostringstream out;
        for (const CHierarchyItem& item : items)
            out << item.depth << '|' << item.text << '|' << item.image << '|' << item.data << '\n';
        return out.str();
    }
    void Choose(const std::vector<int>& codes)
    {
        QTreeWidgetItem* item = Item(codes);
        // ASSERT ends only this helper, not the test, when no item has that path.
        ASSERT_NE(item, nullptr) << ::testing::PrintToString(codes);
        // Making the item current is what runs the view's selection handling that the tests check.
        Tree().setCurrentItem(item);
    }
};

TEST_F(HierarchyViewTest, RebuildShowsTheProjectItemsWithIcons)
{
    m_view->RebuildTree();
    // The tree must hold exactly the items ProjectItems lists for the layers, with the same texts,
    // images and codes.
    EXPECT_EQ(TreeDump(), ItemsDump(ProjectItems(m_stage.m_layers)));
    EXPECT_FALSE(Item({0, 2, 30000, 30003})->icon(0).isNull());
    EXPECT_TRUE(Item({0, 2})->flags() & Qt::ItemIsEditable);
    // Object names can be edited in place; the child item {0, 2, 3} cannot.
    EXPECT_FALSE(Item({0, 2, 3})->flags() & Qt::ItemIsEditable);
}

TEST_F(HierarchyViewTest, RebuildDropsTheGraphTargetAndTheLayerModes)
{
    m_view->RebuildTree();
    Choose({0, 40000});
    ASSERT_EQ(m_app.m_graphPropertyId, PROP_LAYER_OFFSET);
    ASSERT_TRUE(m_stageHost.m_offsetMode);
    // A rebuild clears the graph target and turns the layer mode off, even though the chosen item
    // was the layer's Offset.
    m_view->RebuildTree();
    EXPECT_EQ(m_app.m_graphPropertyId, -1);
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    EXPECT_FALSE(m_stageHost.m_offsetMode);

    // No item chosen, so clearing the tree changes no selection; the layer's keys may still go.
    ASSERT_EQ(Tree().currentItem(), nullptr);
    // Set by hand with no current item, to show that a rebuild still clears them.
    m_app.m_graphPropertyId = PROP_LAYER_ANGLE;
    m_app.m_graphKeys = &Layer(1).m_angleKeys;
    m_stageHost.m_angleMode = true;
    m_view->RebuildTree();
    EXPECT_EQ(m_app.m_graphPropertyId, -1);
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    EXPECT_FALSE(m_stageHost.m_angleMode);
}

TEST_F(HierarchyViewTest, DeletingADeflectorRenumbersOnlyTheLaterDeflectors)
{
    m_view->RebuildTree();
    // The model changes first; DeleteDeflectorItem then removes the item and gives D2 the code
    // 10001, leaving emitter and blocker codes as they were.
    Layer(0).m_deflectors.erase(Layer(0).m_deflectors.begin() + 1);
    m_view->DeleteDeflectorItem(1);
    EXPECT_EQ(Children(Item({0})),
              "Offset=40000 Angle=50000 Field=5 Oval=4 Ring=3 Rope=2 Dot=1 D0=10000 D2=10001 B0=20000 ");
}

TEST_F(HierarchyViewTest, DeletingEmittersAndBlockersRenumbersTheirKindOnly)
{
    // A second blocker, so that deleting B0 leaves B1 to be renumbered to 20000; deleting Ring
    // renumbers Oval and Field to 3 and 4.
    AddPolyline<CBlocker>(Layer(0).m_blockers, Layer(0), "B1", 0);
    m_view->RebuildTree();
    m_view->DeleteEmitterItem(3);
    m_view->DeleteBlockerItem(0);
    EXPECT_EQ(Children(Item({0})),
              "Offset=40000 Angle=50000 Field=4 Oval=3 Rope=2 Dot=1 D0=10000 D1=10001 D2=10002 B1=20000 ");
}

TEST_F(HierarchyViewTest, FirstDeflectorAndBlockerItemsFollowTheEmitters)
{
    CLayer& sky = Layer(1);
    AddEmitter(sky, "E1", EMITTER_SHAPE_POINT, 0, 0);
    m_stage.m_currentLayer = 1;
    m_view->RebuildTree();

    AddPolyline<CBlocker>(sky.m_blockers, sky, "B0", 0);
    // Sky has no deflectors or blockers yet, so these items must find their place right after the
    // emitter items.
    m_view->InsertBlockerItem(*sky.m_blockers[0], 0);
    AddPolyline<CDeflector>(sky.m_deflectors, sky, "D0", 0);
    m_view->InsertDeflectorItem(*sky.m_deflectors[0], 0);
    EXPECT_EQ(Children(Item({1})), "Offset=40000 Angle=50000 E1=1 D0=10000 B0=20000 ");

    // Inserted before the first: the later ones move up one code.
    sky.m_deflectors.insert(sky.m_deflectors.begin(), std::make_unique<CDeflector>(0.0f, 0.0f));
    sky.m_deflectors[0]->m_name = "Dn";
    m_view->InsertDeflectorItem(*sky.m_deflectors[0], 0);
    AddPolyline<CBlocker>(sky.m_blockers, sky, "B1", 2);
    // -1 appends after the last blocker item; the new item comes with its child items and is
    // expanded.
    m_view->InsertBlockerItem(*sky.m_blockers[1], -1);
    EXPECT_EQ(Children(Item({1})), "Offset=40000 Angle=50000 E1=1 Dn=10000 D0=10001 B0=20000 B1=20001 ");
    EXPECT_EQ(Children(Item({1, 20001})), "active=30 angle=31 points=30000 ");
    EXPECT_TRUE(Item({1, 20001})->isExpanded());
}

TEST_F(HierarchyViewTest, InsertedEmitterItemsTakeTheirPlaceInDescendingOrder)
{
    m_view->RebuildTree();
    CLayer& ground = Layer(0);
    AddEmitter(ground, "New", EMITTER_SHAPE_POINT, 0, 0);
    // -1 appends: New is emitter 6 at first, then code 7 once Mid is inserted at index 2 and each
    // later code moves up one.
    m_view->InsertEmitterItem(*ground.m_emitters.back(), -1);
    ground.m_emitters.insert(ground.m_emitters.begin() + 2, std::make_unique<CEmitter>(0.0f, 0.0f));
    ground.m_emitters[2]->m_name = "Mid";
    m_view->InsertEmitterItem(*ground.m_emitters[2], 2);
    EXPECT_EQ(Children(Item({0})),
              "Offset=40000 Angle=50000 New=7 Field=6 Oval=5 Ring=4 Rope=3 Mid=2 Dot=1 D0=10000 D1=10001 D2=10002 "
              "B0=20000 ");
}

TEST_F(HierarchyViewTest, RebuiltEmitterItemKeepsItsPlaceWithNewItems)
{
    m_view->RebuildTree();
    CEmitter& ring = *Layer(0).m_emitters[3];
    ring.m_name = "Hoop";
    ring.m_shape = EMITTER_SHAPE_AREA;
    // The rebuilt item must reflect the removed particle type along with the new name and shape.
    m_emitterType.m_particleTypes.pop_back();
    m_view->RebuildEmitterItem(3, ring);
    const std::string layer = Children(Item({0}));
    EXPECT_TRUE(layer.starts_with("Offset=40000 Angle=50000 Field=5 Oval=4 Hoop=3 Rope=2 Dot=1 D0=")) << layer;
    EXPECT_EQ(Item({0, 3})->childCount(), 15 + 2 + 1);
    // Code 16 is new: the circle had no item 16, and the area puts its height item there.
    EXPECT_EQ(Item({0, 3, 16})->text(0), "height");
}

TEST_F(HierarchyViewTest, RebuildingAnEmitterItemWithoutALayerItemReportsAnError)
{
    CScriptedUserInterface ui;
    // Sends the view's messages to the scripted interface for this scope, so the error text can be
    // read.
    CCurrentUiScope uiScope(ui);
    // RebuildTree was never called, so there is no layer item to put the emitter item under.
    m_view->RebuildEmitterItem(3, *Layer(0).m_emitters[3]);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"error"});
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
}

TEST_F(HierarchyViewTest, ShapeChangesUpdateTheSizeItemsAndThePointsFolder)
{
    m_view->RebuildTree();
    CLayer& ground = Layer(0);
    ground.m_selectedEmitter = 5;
    CEmitter& field = *ground.m_emitters[5];

    field.m_shape = EMITTER_SHAPE_ELLIPSE;
    field.m_circle = 0;
    // With m_circle 0 the ellipse gets x and y radius items at 15 and 16; with 1 it gets one
    // radius item at 15.
    m_view->UpdateEmitterShapeItems(field);
    const std::string ellipse = Children(Item({0, 5}));
    EXPECT_NE(ellipse.find("angle=14 x radius=15 y radius=16 Smoke=10001 "), std::string::npos) << ellipse;
    EXPECT_EQ(ellipse.find("width"), std::string::npos);

    field.m_circle = 1;
    m_view->UpdateEmitterShapeItems(field);
    EXPECT_NE(Children(Item({0, 5})).find("angle=14 radius=15 Smoke=10001 "), std::string::npos);

    field.m_shape = EMITTER_SHAPE_LINE;
    field.m_linePoints.push_back(std::make_unique<CEPoint>(0.0f, 0.0f));
    field.m_linePoints.push_back(std::make_unique<CEPoint>(9.0f, 0.0f));
    // A line has no size items and gets a points folder as its last child, with one item per line
    // point from 30001.
    m_view->UpdateEmitterShapeItems(field);
    const std::string line = Children(Item({0, 5}));
    EXPECT_EQ(line.find("radius"), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 13), "points=30000 ") << line;
    EXPECT_EQ(Children(Item({0, 5, 30000})), "point 1=30001 point 2=30002 ");

    field.m_shape = EMITTER_SHAPE_AREA;
    // Back to area: width and height take codes 15 and 16, and the points folder goes away.
    m_view->UpdateEmitterShapeItems(field);
    const std::string area = Children(Item({0, 5}));
    EXPECT_NE(area.find("angle=14 width=15 height=16 Smoke=10001 "), std::string::npos) << area;
    EXPECT_EQ(area.find("points"), std::string::npos);
}

TEST_F(HierarchyViewTest, DeflectorPointsFolderFollowsItsPoints)
{
    m_view->RebuildTree();
    Layer(0).m_selectedDeflector = 1;
    CDeflector& d1 = *Layer(0).m_deflectors[1];
    d1.m_points.push_back(std::make_unique<CEPoint>(1.0f, 2.0f));
    // D1 had no points; once the model has one, the update gives D1's points folder the item point
    // 1 with code 30001.
    m_view->UpdateDeflectorShapeItems(d1);
    EXPECT_EQ(Children(Item({0, 10001, 30000})), "point 1=30001 ");
}

TEST_F(HierarchyViewTest, RenamingNamesTheItemsOwnObject)
{
    m_view->RebuildTree();
    // The stage's selection is another emitter than the edited item's.
    m_stage.m_selEmitter = 1;
    Layer(0).m_selectedEmitter = 1;
    // RenameItem must rename the item's own emitter, 4, not the selected emitter 1, which keeps
    // its name.
    EXPECT_TRUE(m_view->RenameItem(Item({0, 4}), "Egg"));
    EXPECT_EQ(Layer(0).m_emitters[4]->m_name, "Egg");
    EXPECT_EQ(Layer(0).m_emitters[1]->m_name, "Dot");
    EXPECT_EQ(Item({0, 4})->text(0), "Egg");

    // Below an emitter, 10001 is Smoke; renaming it renames the particle type in the shared
    // emitter type.
    EXPECT_TRUE(m_view->RenameItem(Item({0, 3, 10001}), "Ash"));
    EXPECT_EQ(m_emitterType.m_particleTypes[1]->m_name, "Ash");
    EXPECT_TRUE(m_view->RenameItem(Item({0, 10002}), "Wall"));
    EXPECT_EQ(Layer(0).m_deflectors[2]->m_name, "Wall");
    EXPECT_TRUE(m_view->RenameItem(Item({0, 20000}), "Mask"));
    EXPECT_EQ(Layer(0).m_blockers[0]->m_name, "Mask");
    // One modification mark per accepted rename.
    EXPECT_EQ(m_stageHost.m_modified, 4);
}

TEST_F(HierarchyViewTest, RenamingIsRefusedForEmptyNamesAndUnnamedItems)
{
    m_view->RebuildTree();
    // Empty and white-space-only names are refused and change neither the model nor the item.
    for (const char* blank : {"", " ", "   ", "\t "})
    {
        EXPECT_FALSE(m_view->RenameItem(Item({0, 4}), blank)) << '"' << blank << '"';
        EXPECT_EQ(Layer(0).m_emitters[4]->m_name, "Oval");
        EXPECT_EQ(Item({0, 4})->text(0), "Oval");
    }
    // Items whose renaming is refused: the layer, Offset, the child {0, 4, 2}, a points folder and
    // a point.
    for (const std::vector<int>& codes :
         std::vector<std::vector<int>>{{0}, {0, 40000}, {0, 4, 2}, {0, 2, 30000}, {0, 2, 30000, 30001}})
    {
        const QString before = Item(codes)->text(0);
        EXPECT_FALSE(m_view->RenameItem(Item(codes), "X")) << ::testing::PrintToString(codes);
        EXPECT_EQ(Item(codes)->text(0), before);
    }
    EXPECT_EQ(Layer(0).m_name, "Ground");
    // Refused renames never mark the project modified.
    EXPECT_EQ(m_stageHost.m_modified, 0);
}

TEST_F(HierarchyViewTest, MoveUpKeepsTheSelectionOnTheMovedEmitterAndSwapsItsUndoEntries)
{
    CLayer& ground = Layer(0);
    // Undo entries for emitters 2, 3 and 4 of layer 0, plus one for index 3 of layer 1, give the
    // index list {2, 3, 4, 3}.
    for (int index : {2, 3, 4})
        m_app.m_undoHistory.PushEmitter(*ground.m_emitters[index], UNDO_EMITTER_ADDED, index, 0, 1);
    m_app.m_undoHistory.PushEmitter(*ground.m_emitters[3], UNDO_EMITTER_ADDED, 3, 1, 1);
    m_view->RebuildTree();
    Tree().m_mouseSelect = 1;
    Choose({0, 2});
    ASSERT_EQ(m_stage.m_selEmitter, 2);
    CEmitter* rope = ground.m_emitters[2].get();

    // Moving up swaps Rope (2) with Ring (3), since the tree lists higher indices higher; Rope's
    // entry becomes 3, Ring's 2, and layer 1's entry stays 3.
    m_view->OnMoveUp();
    EXPECT_EQ(ground.m_emitters[3].get(), rope);
    EXPECT_EQ(ground.m_emitters[2]->m_name, "Ring");
    EXPECT_EQ(m_stage.m_selEmitter, 3);
    EXPECT_EQ(ground.m_selectedEmitter, 3);
    EXPECT_EQ(CHierarchyView::CodesOf(Tree().currentItem()), (std::vector<int>{0, 3}));
    EXPECT_EQ(Tree().currentItem()->text(0), "Rope");
    // Entries of layer 0 follow their emitters; layer 1's entry stays.
    EXPECT_EQ(m_app.m_undoHistory.m_undoIndexes, (std::vector<int>{3, 2, 4, 3}));

    // Second step: Rope goes from 3 to 4 and swaps with Oval, giving {4, 2, 3, 3}.
    m_view->OnMoveUp();
    EXPECT_EQ(ground.m_emitters[4].get(), rope);
    EXPECT_EQ(m_stage.m_selEmitter, 4);
    EXPECT_EQ(m_app.m_undoHistory.m_undoIndexes, (std::vector<int>{4, 2, 3, 3}));
    // Only the moved emitter keeps the selected flag after the moves.
    int flagged = 0;
    for (const auto& emitter : ground.m_emitters)
        flagged += emitter->m_selected;
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(rope->m_selected, 1);

    m_view->OnMoveDown();
    EXPECT_EQ(ground.m_emitters[3].get(), rope);
    EXPECT_EQ(m_stage.m_selEmitter, 3);
}

TEST_F(HierarchyViewTest, MovesStopAtTheEndsOfTheLayer)
{
    m_view->RebuildTree();
    Choose({0, 5});
    // Field, with the highest index, is at the top, so moving up does nothing; Dot, index 1,
    // cannot go below the mouse emitter.
    m_view->OnMoveUp();
    EXPECT_EQ(Layer(0).m_emitters[5]->m_name, "Field");
    Choose({0, 1});
    m_view->OnMoveDown();
    EXPECT_EQ(Layer(0).m_emitters[1]->m_name, "Dot");
    EXPECT_EQ(Layer(0).m_emitters[0]->m_name, "Mouse Emitter");
}

TEST_F(HierarchyViewTest, ChoosingItemsSetsTheGraphAndTheStage)
{
    m_view->RebuildTree();
    // Ring's Smoke row for size over life: the graph hides both bars, begins the over-life view,
    // then resets the value scroll.
    Choose({0, 3, 10001, PROP_PT_SIZE_OVER_LIFE});
    EXPECT_EQ(m_app.m_graphPropertyId, PROP_PT_SIZE_OVER_LIFE);
    EXPECT_TRUE(m_app.m_graphKeys == CGraphKeys(m_emitterType.m_particleTypes[1]->OverLifeCurve(117)));
    EXPECT_FALSE(m_graph.m_vertical);
    EXPECT_FALSE(m_graph.m_horizontal);
    EXPECT_EQ(m_graph.m_calls, (std::vector<std::string>{"begin", "scroll0"}));
    EXPECT_EQ(m_stage.m_selEmitter, 3);
    EXPECT_EQ(m_stageHost.m_layerRow, 0);

    // The particle type's life row hides only the vertical bar.
    Choose({0, 3, 10001, PROP_PT_LIFE});
    EXPECT_FALSE(m_graph.m_vertical);
    EXPECT_TRUE(m_graph.m_horizontal);

    // Point 30002 of D0 is point index 1; choosing it selects the deflector, clears the emitter
    // selection and ends the over-life view.
    Choose({0, 10000, 30000, 30002});
    EXPECT_EQ(m_app.m_graphPropertyId, PROP_POINT_POSITION);
    EXPECT_EQ(Layer(0).m_deflectors[0]->m_selectedPoint, 1);
    EXPECT_EQ(m_stage.m_selDeflector, 0);
    EXPECT_EQ(m_stage.m_selEmitter, -1);
    EXPECT_EQ(m_graph.m_calls.back(), "end");
}

TEST_F(HierarchyViewTest, ChoosingALayerChoosesItsSelectedObjectOrOffset)
{
    m_view->RebuildTree();
    // With no emitter selected in Ground, choosing the layer moves on to the item of its selected
    // blocker.
    Layer(0).m_selectedEmitter = -1;
    Layer(0).m_selectedBlocker = 0;
    Choose({0});
    EXPECT_EQ(CHierarchyView::CodesOf(Tree().currentItem()), (std::vector<int>{0, 20000}));
    EXPECT_EQ(m_stage.m_selBlocker, 0);

    // For Sky the Offset item is chosen, and because Sky holds only its mouse emitter the offset
    // mode stays off.
    Choose({1});
    EXPECT_EQ(CHierarchyView::CodesOf(Tree().currentItem()), (std::vector<int>{1, 40000}));
    EXPECT_EQ(m_stage.m_currentLayer, 1);
    EXPECT_EQ(m_app.m_graphPropertyId, PROP_LAYER_OFFSET);
    EXPECT_FALSE(m_stageHost.m_offsetMode);
}

TEST_F(HierarchyViewTest, SelectObjectItemFindsSizeAndPointItems)
{
    m_view->RebuildTree();
    Layer(0).m_selectedEmitter = 4;
    // Oval, not a circle, has a y radius item at 16; Ring, a circle, has none, so the child with
    // code 0 is chosen there.
    m_view->SelectObjectItem(0, PROP_RADIUS_Y);
    EXPECT_EQ(CHierarchyView::CodesOf(Tree().currentItem()), (std::vector<int>{0, 4, 16}));
    Layer(0).m_selectedEmitter = 3;
    m_view->SelectObjectItem(0, PROP_RADIUS_Y);
    EXPECT_EQ(CHierarchyView::CodesOf(Tree().currentItem()), (std::vector<int>{0, 3, 0}));
    Layer(0).m_selectedEmitter = 2;
    // Rope's selected point 2 maps to the point item 30003.
    Layer(0).m_emitters[2]->m_selectedPoint = 2;
    m_view->SelectObjectItem(0, PROP_POINT_POSITION);
    EXPECT_EQ(CHierarchyView::CodesOf(Tree().currentItem()), (std::vector<int>{0, 2, 30000, 30003}));
}

TEST_F(HierarchyViewTest, PointEditingLeavesTheSelectionAlone)
{
    m_view->RebuildTree();
    // While the stage edits points, choosing an item changes neither the graph nor the stage
    // selection.
    m_stageHost.m_pointEditing = true;
    Choose({0, 4});
    EXPECT_EQ(m_app.m_graphPropertyId, -1);
    EXPECT_EQ(m_stage.m_selEmitter, -1);
}

// The enabled state of each command of the menu, by command id, submenus included.
std::map<int, bool> Commands(QMenu& menu)
{
    std::map<int, bool> commands;
    for (QAction* action : menu.actions())
    {
        // Submenu commands are merged into one map; separators are skipped, and each command is
        // keyed by the id in its data.
        if (action->menu())
            for (auto [id, enabled] : Commands(*action->menu()))
                commands[id] = enabled;
        else if (!action->isSeparator())
            commands[action->data().toInt()] = action->isEnabled();
    }
    return commands;
}

// Records the format dialogs asked for and cancels them.
class CDecliningKeyTextServices : public CKeyTextServices
{
public:
    bool RunExportDialog(CExportFormatDlg& dialog) override { return Decline(dialog); }
    bool RunImportDialog(CImportFormatDlg& dialog) override { return Decline(dialog); }
    ClipboardState ReadClipboard(std::string&) override { return ClipboardState::NoText; }
    void WriteClipboard(const std::string&) override {}

    std::vector<std::string> m_dialogs;

private:
    // Records the title and returns false, as a cancelled dialog would.
    bool Decline(QDialog& dialog)
    {
        m_dialogs.push_back(dialog.windowTitle().toStdString());
        return false;
    }
};

TEST_F(HierarchyViewTest, ContextMenus)
{
    using V = CHierarchyView;
    m_view->RebuildTree();
    Choose({0, 50000});
    // The layer's Angle item offers only the import and export commands, both enabled.
    EXPECT_EQ(Commands(*m_view->CreateContextMenu()),
              (std::map<int, bool>{{V::kCommandImportPositionData, true}, {V::kCommandExportPositionData, true}}));

    Choose({0, 5});
    // Field is the top emitter, so Move Up is disabled and Move Down enabled.
    EXPECT_EQ(Commands(*m_view->CreateContextMenu()),
              (std::map<int, bool>{{V::kCommandProperties, true},
                                   {V::kCommandDelete, true},
                                   {V::kCommandMoveUp, false},
                                   {V::kCommandMoveDown, true},
                                   {V::kCommandImportPositionData, true},
                                   {V::kCommandExportPositionData, true}}));
    Choose({0, 1});
    const auto dot = Commands(*m_view->CreateContextMenu());
    EXPECT_TRUE(dot.at(V::kCommandMoveUp));
    EXPECT_FALSE(dot.at(V::kCommandMoveDown));

    Choose({0, 20000});
    const auto blocker = Commands(*m_view->CreateContextMenu());
    // Blocker menus have no Move Up at all.
    EXPECT_EQ(blocker.count(V::kCommandMoveUp), 0u);
    EXPECT_TRUE(blocker.at(V::kCommandProperties));

    // Clearing the stage's blocker selection while the item stays current disables Properties and
    // both exchange commands.
    m_stage.m_selBlocker = -1;
    const auto nothing = Commands(*m_view->CreateContextMenu());
    EXPECT_FALSE(nothing.at(V::kCommandProperties));
    // Nothing selected: no keys to exchange.
    EXPECT_FALSE(nothing.at(V::kCommandImportPositionData));
    EXPECT_FALSE(nothing.at(V::kCommandExportPositionData));

    Choose({0, 4});
    const std::unique_ptr<QMenu> emitterMenu = m_view->CreateContextMenu();
    // Triggering the actions reaches the stage host, once each.
    for (QAction* action : emitterMenu->actions())
        if (action->data().toInt() == V::kCommandProperties || action->data().toInt() == V::kCommandDelete)
            action->trigger();
    EXPECT_EQ(m_stageHost.m_propertiesShown, 1);
    EXPECT_EQ(m_stageHost.m_deletions, 1);

    // Export and Import open their format dialogs.
    CDecliningKeyTextServices keyText;
    m_view->SetKeyTextServices(keyText);
    // The first action of each submenu opens its format dialog; the expected titles put Import
    // before Export.
    for (QAction* action : emitterMenu->actions())
        if (action->menu())
            action->menu()->actions().front()->trigger();
    EXPECT_EQ(keyText.m_dialogs, (std::vector<std::string>{"Import format", "Export format"}));

    // While playing, no context menu is made.
    m_app.m_playing = 1;
    EXPECT_EQ(m_view->CreateContextMenu(), nullptr);
}

} // namespace
