// The object commands of the stage's context menus, run on the editor as the menus run them.
#include "tests/stage/editing/EditorFixture.h"

#include <cmath>

#include "model/geometry/HitCodes.h"
#include "model/keys/PropertyIds.h"

namespace
{

using Track = std::vector<std::pair<int, float>>;

// Flattens one property track into (frame, value) pairs, so a whole track can be compared with a
// single EXPECT_EQ. The property id indexes m_tracks directly, so it must be a valid track index.
Track TrackOf(const CEmitter& emitter, int property)
{
    Track track;
    for (const auto& key : emitter.m_tracks[static_cast<std::size_t>(property)])
        track.emplace_back(key->m_frame, key->m_value);
    return track;
}

// A Line emitter at (x, y) with its points at the offsets given, none selected.
CEmitter& MakeLine(CEmitter& emitter, std::initializer_list<std::pair<float, float>> points)
{
    emitter.m_shape = EMITTER_SHAPE_LINE;
    for (const auto& [px, py] : points)
    {
        auto point = std::make_unique<CEPoint>(px, py);
        // Each point is also keyed at frame 0 with its own offset, so it has a keyed place as well
        // as its fields.
        point->SetKey(0, px, py);
        emitter.m_linePoints.push_back(std::move(point));
    }
    // Returns the same emitter, so a call can wrap AddEmitter in one expression.
    return emitter;
}

} // namespace

class StageEditorObjectCommandsTest : public EditorFixture
{
protected:
    // The lead emitter of the current layer, selected as a click selects it.
    void Lead(int emitter, int deflector = -1, int blocker = -1)
    {
        // All three lead indices are set together, so tests pass -1 for the kinds they leave out.
        // The layer already holds emitter 0 before any AddEmitter, which is why the first added
        // emitter is led as index 1.
        Content().m_selEmitter = emitter;
        Content().m_selDeflector = deflector;
        Content().m_selBlocker = blocker;
    }
};

TEST_F(StageEditorObjectCommandsTest, CurvedTwiceReturnsTheKeyToTheStraightHandlesItHad)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.SetPositionKey(10, 60.0f, 30.0f);
    emitter.SetPositionKey(20, 90.0f, -30.0f);
    m_app.m_currentFrame = 10;
    // The handles are made straight before they are copied. That way the second OnCurved can be
    // checked against exactly what a linear key's handles were.
    emitter.UpdateLinearHandles();
    const CKey& key = *emitter.FindPositionKey(10);
    const std::array<float, 4> straight{key.m_inX, key.m_inY, key.m_outX, key.m_outY};
    Lead(1);

    // The first toggle turns the key from linear to curved and moves its handles away from the
    // straight ones.
    m_editor.OnCurved();
    EXPECT_EQ(0, key.m_linear);
    EXPECT_EQ(1, key.m_curved);
    EXPECT_NE(straight, (std::array<float, 4>{key.m_inX, key.m_inY, key.m_outX, key.m_outY}));
    m_editor.OnCurved();
    EXPECT_EQ(1, key.m_linear);
    EXPECT_EQ(0, key.m_curved);
    EXPECT_EQ(straight, (std::array<float, 4>{key.m_inX, key.m_inY, key.m_outX, key.m_outY}));
    // Each OnCurved leaves a pair of entries, so two commands give four.
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1", "2 1 1", "3 1 1"}), m_records.m_records);

    // Undo takes back only the second command, leaving the curved state, in which m_linear was 0.
    // The key is reached again through the layer after the undo.
    m_undo.Undo();
    EXPECT_EQ(0, Layer().m_emitters[1]->FindPositionKey(10)->m_linear);
}

TEST_F(StageEditorObjectCommandsTest, ConnectedLeavesCurvedCheckedAndConnectedGreyInTheNextMenu)
{
    CDeflector& deflector = AddDeflector(Layer(), 0.0f, 60.0f);
    m_app.m_currentFrame = 8;
    // The key is put at the current frame because the commands act on the key at that frame.
    deflector.SetPositionKey(8, 0.0f, 60.0f);
    Lead(-1, 0);
    // Curved is set first, so OnConnected has a curved flag to clear.
    m_editor.OnCurved();
    ASSERT_EQ(1, deflector.FindPositionKey(8)->m_curved);

    m_editor.OnConnected();
    EXPECT_EQ(0, deflector.FindPositionKey(8)->m_curved);
    EXPECT_EQ(0, deflector.FindPositionKey(8)->m_linear);
    // The right click falls on the deflector's position, so the object menu opens. Curved shows
    // checked although m_curved is now 0, so the check marks are not a plain copy of the two
    // flags.
    RightClick(0, 60);
    ASSERT_EQ(1u, m_menuWindow.m_menus.size());
    const CStageMenu& menu = m_menuWindow.m_menus[0];
    EXPECT_EQ(STAGE_MENU_OBJECT, menu.id);
    EXPECT_TRUE(menu.Find(StageCommand::Curved)->checked);
    EXPECT_FALSE(menu.Find(StageCommand::Connected)->checked);
    EXPECT_FALSE(menu.Find(StageCommand::Connected)->enabled);
}

TEST_F(StageEditorObjectCommandsTest, ARightClickSelectsTheObjectUnderItButBesideTheSelectionOpensTheBackgroundMenu)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    CBlocker& blocker = AddBlocker(Layer(), 100.0f, 50.0f);
    // The click on the blocker makes it the lead, at blocker index 0, and clears the emitter lead.
    RightClick(100, 50);
    EXPECT_EQ(0, Content().m_selBlocker);
    EXPECT_EQ(-1, Content().m_selEmitter);
    EXPECT_EQ(1, blocker.m_selected);
    EXPECT_EQ(0, emitter.m_selected);
    EXPECT_TRUE(Called("select 0 -1"));
    EXPECT_EQ(STAGE_MENU_OBJECT, m_menuWindow.m_menus.back().id);

    // The point (-60, -60) hits nothing. The background menu opens and the blocker stays selected.
    RightClick(-60, -60);
    EXPECT_EQ(STAGE_MENU_BACKGROUND, m_menuWindow.m_menus.back().id);
    EXPECT_EQ(0, Content().m_selBlocker);
    EXPECT_EQ(1, blocker.m_selected);
}

TEST_F(StageEditorObjectCommandsTest, AMenuFromTheKeyboardOpensAtTheLeadObject)
{
    AddEmitter(Layer(), 30.0f, -20.0f);
    Lead(1);
    // With a lead, the fallback point (5, 6) is replaced by the lead's place on screen. For
    // example, emitter (30, -20) about the client centre (200, 150) gives (230, 130).
    m_editor.PlaceRightClickAtLead({5, 6});
    m_editor.OnContextMenu();
    ASSERT_EQ(1u, m_menuWindow.m_menus.size());
    EXPECT_EQ(STAGE_MENU_OBJECT, m_menuWindow.m_menus[0].id);
    EXPECT_EQ(230, m_menuWindow.m_menuPoints[0].x);
    EXPECT_EQ(130, m_menuWindow.m_menuPoints[0].y);

    Lead(-1);
    // With no lead, the point passed in is kept as it is.
    m_editor.PlaceRightClickAtLead({5, 6});
    EXPECT_EQ(5, m_editor.m_rightClickPoint.x);
    EXPECT_EQ(6, m_editor.m_rightClickPoint.y);
}

TEST_F(StageEditorObjectCommandsTest, DeletingALinesNextToLastPointLeavesAPointEmitterWhereThatPointWasDrawn)
{
    // Both rounds add to the same layer, so the second round's emitter is index 2; the index is
    // therefore taken from the layer's size.
    for (float angle : {0.0f, 30.0f})
    {
        CEmitter& emitter = MakeLine(AddEmitter(Layer(), 50.0f, 40.0f), {{-20.0f, 5.0f}, {20.0f, 10.0f}});
        emitter.SetPositionKey(10, 70.0f, 40.0f);
        emitter.m_angle = angle;
        // Point 0, at (-20, 5), is deleted, leaving (20, 10) as the only point.
        emitter.m_selectedPoint = 0;
        const int index = static_cast<int>(Layer().m_emitters.size()) - 1;
        Lead(index);
        // Where the stage draws the remaining point: the emitter plus the point turned by the
        // emitter's angle (x cos a + y sin a, y cos a - x sin a).
        const double a = angle * 3.14159265358979 / 180.0;
        // At angle 0 this gives (70, 50). At 30 degrees it gives 50 + 17.32 + 5 = 72.32 and 40 +
        // 8.66 - 10 = 38.66.
        const double drawnX = 50.0 + 20.0 * std::cos(a) + 10.0 * std::sin(a);
        const double drawnY = 40.0 + 10.0 * std::cos(a) - 20.0 * std::sin(a);

        m_editor.OnDeletePoint();
        EXPECT_EQ(EMITTER_SHAPE_POINT, emitter.m_shape) << angle;
        ASSERT_EQ(1u, emitter.m_linePoints.size());
        EXPECT_EQ(0, emitter.m_selectedPoint);
        EXPECT_NEAR(drawnX, emitter.m_x, 1e-4) << angle;
        EXPECT_NEAR(drawnY, emitter.m_y, 1e-4) << angle;
        // The whole path moves by the same amount as the emitter, so the frame-10 key stays 20 to
        // the right of the new m_x.
        EXPECT_NEAR(drawnX + 20.0, emitter.m_positionKeys[1]->m_x, 1e-4) << angle;
        EXPECT_TRUE(Called("emitter shape items " + std::to_string(index)));
    }
    // One undo group for each deletion, recorded with the emitter's tree items to rebuild.
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1", "2 2 1", "3 2 1"}), m_records.m_records);
    EXPECT_EQ(0, Layer().m_emitters[2]->m_rebuildTreeItem);
    // One undo takes back only the last deletion, and emitter 2 is a line of two points again.
    m_undo.Undo();
    EXPECT_EQ(2u, Layer().m_emitters[2]->m_linePoints.size());
    EXPECT_EQ(EMITTER_SHAPE_LINE, Layer().m_emitters[2]->m_shape);
}

TEST_F(StageEditorObjectCommandsTest, DeletePointKeepsTheFewestPointsAPolygonOrLineNeeds)
{
    CBlocker& blocker = AddBlocker(Layer(), 0.0f, 0.0f);
    // After the push the blocker holds one point more than the fewest. The first deletion leaves
    // 3, and the second is refused.
    blocker.m_points.push_back(std::make_unique<CEPoint>(-10.0f, 10.0f));
    // The last point is selected; after its deletion the selection moves to the new last point,
    // index 2.
    blocker.m_selectedPoint = 3;
    Lead(-1, -1, 0);
    m_editor.OnDeletePoint();
    EXPECT_EQ(3u, blocker.m_points.size());
    EXPECT_EQ(2, blocker.m_selectedPoint);
    EXPECT_TRUE(Called("blocker shape items 0"));
    m_editor.OnDeletePoint();
    EXPECT_EQ(3u, blocker.m_points.size());

    CDeflector& deflector = AddDeflector(Layer(), 0.0f, 0.0f);
    deflector.m_selectedPoint = 0;
    Lead(-1, 0);
    // A deflector is a line, so it keeps no fewer than 2 points.
    m_editor.OnDeletePoint();
    EXPECT_EQ(2u, deflector.m_points.size());
    EXPECT_EQ((std::vector<std::string>{"10 0 1", "11 0 1"}), m_records.m_records);
}

TEST_F(StageEditorObjectCommandsTest, MakeAreaKeysItsSizeAtFrameZeroAndTheCurrentFrameAndSizesWithTheMouse)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
    // A non-zero m_emitAtPoints is set so the test can check that the command sets
    // m_emitAtPointsRows to 1.
    emitter.m_emitAtPoints = 5;
    emitter.SetTrackKey(0, PROP_RADIUS_X, 25.0f);
    emitter.SetTrackKey(7, PROP_RADIUS_X, 35.0f);
    emitter.SetTrackKey(3, PROP_RADIUS_Y, 45.0f);
    m_app.m_currentFrame = 12;
    Lead(1);

    m_editor.OnMakeArea();
    EXPECT_EQ(EMITTER_SHAPE_AREA, emitter.m_shape);
    EXPECT_EQ(0, emitter.m_circle);
    EXPECT_EQ(1, emitter.m_emitAtPointsRows);
    EXPECT_EQ((Track{{0, 160.0f}, {12, 160.0f}}), TrackOf(emitter, PROP_RADIUS_X));
    EXPECT_EQ((Track{{0, 120.0f}, {12, 120.0f}}), TrackOf(emitter, PROP_RADIUS_Y));
    EXPECT_TRUE(m_state.m_editModes.sizingRadiusX);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1", "2 1 1"}), m_records.m_records);
    // The pointer goes to the corner handle, half the size from the centre.
    ASSERT_EQ(1u, m_menuWindow.m_warps.size());
    // 160 / 2 = 80 to the right of the centre 200 gives 280, and 120 / 2 = 60 below 150 gives 210.
    EXPECT_EQ(280, m_menuWindow.m_warps[0].x);
    EXPECT_EQ(210, m_menuWindow.m_warps[0].y);

    // The corner follows the mouse; the click ends the sizing with its "after" entry.
    Hover(100, 70);
    // The corner at x 100 lies 100 from the centre, so the width becomes 200. It is keyed at both
    // frame 0 and frame 12.
    EXPECT_EQ((Track{{0, 200.0f}, {12, 200.0f}}), TrackOf(emitter, PROP_RADIUS_X));
    Click(100, 70);
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusX);
    EXPECT_EQ("3 1 1", m_records.m_records.back());
}

TEST_F(StageEditorObjectCommandsTest, MakePointOnAnEllipseKeepsOneKeyPerRadiusAtFrameZero)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
    emitter.m_emitAtPoints = 4;
    emitter.m_pointCounter = 3;
    emitter.SetTrackKey(0, PROP_RADIUS_X, 25.0f);
    emitter.SetTrackKey(20, PROP_RADIUS_X, 35.0f);
    emitter.SetTrackKey(0, PROP_RADIUS_Y, 15.0f);
    emitter.SetTrackKey(20, PROP_RADIUS_Y, 5.0f);
    // The current radii, 31 and 9, differ from every key. The command keeps these fields and drops
    // the keys.
    emitter.m_radiusX = 31.0f;
    emitter.m_radiusY = 9.0f;
    Lead(1);

    m_editor.OnMakePoint();
    EXPECT_EQ(EMITTER_SHAPE_POINT, emitter.m_shape);
    EXPECT_EQ((Track{{0, 31.0f}}), TrackOf(emitter, PROP_RADIUS_X));
    EXPECT_EQ((Track{{0, 9.0f}}), TrackOf(emitter, PROP_RADIUS_Y));
    EXPECT_EQ(0, emitter.m_emitAtPoints);
    EXPECT_EQ(0, emitter.m_pointCounter);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1"}), m_records.m_records);
}

TEST_F(StageEditorObjectCommandsTest, MakingALineIntoAnotherShapeForgetsItsSelectedPoint)
{
    using Command = void (CStageEditor::*)();
    // Each round calls one command through a member pointer on a fresh line emitter at the end of
    // the layer.
    for (Command command : {&CStageEditor::OnMakeEllipse, &CStageEditor::OnMakeArea, &CStageEditor::OnMakePoint})
    {
        CEmitter& emitter = MakeLine(AddEmitter(Layer(), 0.0f, 0.0f), {{-20.0f, 0.0f}, {20.0f, 0.0f}});
        emitter.m_selectedPoint = 1;
        Lead(static_cast<int>(Layer().m_emitters.size()) - 1);
        (m_editor.*command)();
        EXPECT_TRUE(emitter.m_linePoints.empty());
        EXPECT_EQ(-1, emitter.m_selectedPoint);
        // The shape commands can leave a sizing mode on, as OnMakeArea does. Clearing the modes
        // keeps that mode from catching the next round.
        m_state.m_editModes = {};
    }
}

TEST_F(StageEditorObjectCommandsTest, MakeEllipsePutsThePointerOnTheRadiusHandleOfAMovedTurnedLayer)
{
    CLayer& layer = Layer();
    layer.m_offsetX = 40.0f;
    layer.m_offsetY = -20.0f;
    layer.m_angle = 30.0f;
    CEmitter& emitter = AddEmitter(layer, 10.0f, 5.0f);
    // The layer's offset and angle change where the handle lands on screen, not where it is in the
    // layer.
    Lead(1);

    m_editor.OnMakeEllipse();
    EXPECT_EQ(EMITTER_SHAPE_ELLIPSE, emitter.m_shape);
    EXPECT_EQ(1, emitter.m_circle);
    EXPECT_EQ(30.0f, emitter.m_radiusX);
    EXPECT_TRUE(Called("select 0 15"));
    ASSERT_EQ(1u, m_menuWindow.m_warps.size());
    // The handle (40, 5) in the layer, (80, -15) with the offset, turned by 30 degrees on the
    // stage (x cos a + y sin a, y cos a - x sin a), placed about the client centre (200, 150).
    const double a = 30.0 * 3.14159265358979 / 180.0;
    // With cos 30 = 0.866 and sin 30 = 0.5 this gives x = 200 + 69.28 - 7.5 = 261.78 and y = 150 -
    // 12.99 - 40 = 97.01. The tolerance of 1 covers the warp's whole pixels.
    EXPECT_NEAR(200.0 + 80.0 * std::cos(a) - 15.0 * std::sin(a), m_menuWindow.m_warps[0].x, 1.0);
    EXPECT_NEAR(150.0 - 15.0 * std::cos(a) - 80.0 * std::sin(a), m_menuWindow.m_warps[0].y, 1.0);

    // The first move from there leaves the radius where it was.
    m_editor.OnMouseMove(0, m_menuWindow.m_warps[0]);
    // The tolerance of 2 allows for rounding the warp point to whole pixels before it is mapped
    // back into the turned layer.
    EXPECT_NEAR(30.0f, emitter.m_radiusX, 2.0f);
}

TEST_F(StageEditorObjectCommandsTest, AddPointTurnsAPointEmitterIntoALineWhoseNewPointFollowsTheMouse)
{
    CEmitter& emitter = AddEmitter(Layer(), 10.0f, 20.0f);
    m_app.m_currentFrame = 6;
    Lead(1);
    // The right click is at the emitter's own place, so the pointer is warped to 200 + 10 = 210.
    m_editor.m_rightClickPoint = At(10, 20);

    m_editor.OnAddPoint();
    EXPECT_EQ(EMITTER_SHAPE_LINE, emitter.m_shape);
    ASSERT_EQ(2u, emitter.m_linePoints.size());
    EXPECT_EQ(1, emitter.m_selectedPoint);
    EXPECT_TRUE(m_state.m_editModes.insertingPoint);
    ASSERT_EQ(1u, m_menuWindow.m_warps.size());
    EXPECT_EQ(210, m_menuWindow.m_warps[0].x);

    // The mouse at (40, 10) is (30, -10) from the emitter at (10, 20), which gives the new point's
    // offset.
    Hover(40, 10);
    Click(40, 10);
    const CEPoint& added = *emitter.m_linePoints[1];
    EXPECT_EQ(30.0f, added.m_x);
    EXPECT_EQ(-10.0f, added.m_y);
    // The new point is keyed at frame 0 and at the current frame 6.
    ASSERT_EQ(2u, added.m_keys.size());
    EXPECT_EQ(0, added.m_keys[0]->m_frame);
    EXPECT_EQ(30.0f, added.m_keys[0]->m_x);
    EXPECT_EQ(6, added.m_keys[1]->m_frame);
    EXPECT_FALSE(m_state.m_editModes.insertingPoint);
    // The whole insertion, from command to click, is one pair of entries.
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1"}), m_records.m_records);
}

TEST_F(StageEditorObjectCommandsTest, MovePointPutsThePointerBackOnTheRightClickAndTheRightClickCancelRestores)
{
    CDeflector& deflector = AddDeflector(Layer(), 0.0f, 0.0f);
    deflector.m_selectedPoint = 1;
    Lead(-1, 0);
    // The right click is on point 1's place, (20, 0), and the warp puts the pointer there, at x
    // 220.
    m_editor.m_rightClickPoint = At(20, 0);
    m_editor.OnMovePoint();
    ASSERT_EQ(1u, m_menuWindow.m_warps.size());
    EXPECT_EQ(220, m_menuWindow.m_warps[0].x);
    // The deflector is at (0, 0), so the hovered place becomes point 1's offset directly.
    Hover(35, 12);
    EXPECT_EQ(35.0f, deflector.m_points[1]->m_x);
    // The right click ends the move and puts point 1 back at (20, 0).
    EXPECT_TRUE(RightClick(35, 12));
    EXPECT_EQ(20.0f, deflector.m_points[1]->m_x);
    EXPECT_EQ(0.0f, deflector.m_points[1]->m_y);
}

TEST_F(StageEditorObjectCommandsTest, BreakTogglesTheOffsetKeysFlagAsOneLayerUndoStep)
{
    CLayer& layer = Layer();
    layer.SetOffsetKey(0, 0.0f, 0.0f);
    layer.SetOffsetKey(9, 30.0f, 10.0f);
    // OnBreak acts on the offset key at the current frame, so the current frame is put on that
    // key.
    m_app.m_currentFrame = 9;
    const int before = layer.FindOffsetKey(9)->m_curved;
    m_editor.OnBreak();
    EXPECT_EQ(!before, layer.FindOffsetKey(9)->m_curved);
    EXPECT_EQ((std::vector<std::string>{"12 0 1", "13 0 1"}), m_records.m_records);
    m_undo.Undo();
    EXPECT_EQ(before, Layer().FindOffsetKey(9)->m_curved);
}

TEST_F(StageEditorObjectCommandsTest, BackgroundColorTakesTheChosenColourAndCancelChangesNothing)
{
    m_app.m_bgColor = {10, 20, 30};
    m_app.m_previewColor = {1, 2, 3};
    m_app.m_previewColorSel = 0;
    // No colour is chosen, so nothing changes: the document is not marked modified and the preview
    // is not repainted.
    m_editor.OnBackgroundColor();
    EXPECT_EQ((CRgbColor{10, 20, 30}), m_app.m_bgColor);
    EXPECT_EQ((CRgbColor{1, 2, 3}), m_app.m_previewColor);
    EXPECT_EQ(0, m_host.m_modified);
    EXPECT_FALSE(Called("repaint preview"));

    m_host.m_chosenColor = CRgbColor{200, 100, 50};
    // With m_previewColorSel 0, the preview colour follows the chosen background colour.
    m_editor.OnBackgroundColor();
    EXPECT_EQ((CRgbColor{200, 100, 50}), m_app.m_bgColor);
    EXPECT_EQ((CRgbColor{200, 100, 50}), m_app.m_previewColor);
    EXPECT_EQ(1, m_host.m_modified);
    EXPECT_TRUE(Called("repaint preview"));

    // A preview colour of its own stays.
    m_app.m_previewColorSel = 2;
    m_host.m_chosenColor = CRgbColor{7, 8, 9};
    m_editor.OnBackgroundColor();
    EXPECT_EQ((CRgbColor{7, 8, 9}), m_app.m_bgColor);
    EXPECT_EQ((CRgbColor{200, 100, 50}), m_app.m_previewColor);
}

TEST_F(StageEditorObjectCommandsTest, SelectAllWithNoLeadPicksTheFirstKindTheLayerHas)
{
    CBlocker& first = AddBlocker(Layer(), 0.0f, 0.0f);
    CBlocker& second = AddBlocker(Layer(), 50.0f, 0.0f);
    // The layer's emitter 0 is left unselected and blockers are chosen. Emitter 0 does not count
    // as a kind the layer has.
    m_editor.SelectAllOnLayer();
    EXPECT_EQ(1, first.m_selected);
    EXPECT_EQ(1, second.m_selected);
    EXPECT_EQ(0, Layer().m_emitters[0]->m_selected);
    EXPECT_EQ(0, Content().m_selBlocker);
    EXPECT_EQ(0, Layer().m_selectedBlocker);
    EXPECT_TRUE(Called("select 0 -1"));

    // With an emitter as the lead, emitters are chosen and the blockers cleared.
    CEmitter& a = AddEmitter(Layer(), 0.0f, 0.0f);
    CEmitter& b = AddEmitter(Layer(), 9.0f, 0.0f);
    // Emitters a and b are indices 1 and 2, and b becomes the lead.
    Lead(2);
    m_editor.SelectAllOnLayer();
    EXPECT_EQ(1, a.m_selected);
    EXPECT_EQ(1, b.m_selected);
    EXPECT_EQ(0, first.m_selected);
    EXPECT_EQ(2, Content().m_selEmitter);
}

TEST_F(StageEditorObjectCommandsTest, SelectAllOnALayerWithOnlyTheMouseEmitterSelectsNothing)
{
    Layer().m_emitters[0]->m_selected = 1;
    // Emitter 0 is deselected rather than selected, and no kind is left as the lead.
    m_editor.SelectAllOnLayer();
    EXPECT_EQ(0, Layer().m_emitters[0]->m_selected);
    EXPECT_EQ(-1, Content().m_selEmitter);
    EXPECT_EQ(-1, Content().m_selDeflector);
    EXPECT_EQ(-1, Content().m_selBlocker);
}
