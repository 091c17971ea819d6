// Placing emitters, deflectors and blockers with a click in place mode, and finishing or
// cancelling their shapes.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"
#include "model/library/EmitterGroup.h"

namespace
{

class StageEditorPlacingTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Turning select mode off makes a click place an object instead of selecting one.
        m_state.m_selectMode = false;
    }

    // A library folder whose emitter 1 is "Spark" of the given shape, selected for placing.
    void SelectLibraryEmitter(int shape)
    {
        // Two emitters are pushed so that m_emitters[1] exists alongside m_emitterTypes[1], and
        // index 1 is the one selected.
        CEmitterGroup& folder = AddFolder(2);
        for (int i = 0; i < 2; ++i)
            folder.m_emitters.push_back(std::make_unique<CEmitter>());
        folder.m_emitterTypes[1]->m_name = "Spark";
        folder.m_emitterTypes[1]->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        folder.m_emitterTypes[1]->m_particleTypes.back()->m_enabled = 0;
        folder.m_emitters[1]->m_shape = shape;
        // This velocity is a marker, so the test can check that the shape's other fields are
        // copied.
        folder.m_emitters[1]->m_velocity = 2.5f;
        m_app.m_selectedLibraryFolder = 0;
        m_app.m_selectedLibraryEmitter = 1;
    }

    template <class Key>
    static std::vector<int> KeyFrames(const std::vector<std::unique_ptr<Key>>& keys)
    {
        // Returns the key frames in list order, whatever the key type.
        std::vector<int> frames;
        for (const auto& key : keys)
            frames.push_back(key->m_frame);
        return frames;
    }
};

TEST_F(StageEditorPlacingTest, PointEmitterIsPlacedOnReleaseKeyedAtFrameZeroAndTheCurrentFrame)
{
    SelectLibraryEmitter(EMITTER_SHAPE_POINT);
    CEmitterGroup& folder = *m_app.m_emitterFolders.front();
    // Every Active key moves by the current frame of 12, so the key at 50 lands at 62.
    SetValueKey(folder.m_emitters[1]->m_tracks[PROP_ACTIVE], 50, 0.0f);
    AddEmitter(Layer(), 90.0f, 90.0f);
    m_app.m_currentFrame = 12;
    Press(30, -20);
    // A press alone places nothing; the emitter appears only on release.
    EXPECT_EQ(2u, Layer().m_emitters.size());
    Release(30, -20);

    ASSERT_EQ(3u, Layer().m_emitters.size());
    const CEmitter& placed = *Layer().m_emitters[2];
    EXPECT_EQ("Spark 2", placed.m_name);
    // The position is keyed at frame 0 and at the current frame 12, at the clicked place.
    EXPECT_EQ((std::vector<int>{0, 12}), KeyFrames(placed.m_positionKeys));
    EXPECT_EQ(30.0f, placed.m_positionKeys[1]->m_x);
    EXPECT_EQ(-20.0f, placed.m_positionKeys[1]->m_y);
    EXPECT_EQ(2.5f, placed.m_velocity);
    EXPECT_EQ(1, placed.m_layerRelative);
    // The Active keys start at frame 12 and keep their distance.
    EXPECT_EQ((std::vector<int>{12, 62}), KeyFrames(placed.m_tracks[PROP_ACTIVE]));
    ASSERT_EQ(1u, m_app.m_projectEmitterTypes.size());
    // The placed emitter points at a project copy of its type, not at the library's.
    EXPECT_EQ(m_app.m_projectEmitterTypes[0].get(), placed.m_emitterType);
    EXPECT_EQ(1, placed.m_emitterType->m_particleTypes[0]->m_enabled);
    EXPECT_EQ(2, Content().m_selEmitter);
    EXPECT_EQ(2, Layer().m_selectedEmitter);
    EXPECT_EQ(0, Layer().m_emitters[1]->m_selected);
    EXPECT_EQ((std::vector<std::string>{"0 2 1"}), m_records.m_records);
    EXPECT_EQ((std::vector<std::string>{"insert emitter 2", "select 0 -1"}), m_host.m_calls);
}

TEST_F(StageEditorPlacingTest, LineEmitterStartsAddingPointsAndIsRecordedWhenFinished)
{
    SelectLibraryEmitter(EMITTER_SHAPE_LINE);
    m_app.m_currentFrame = 7;
    // The click places a line of two points, the clicked one and a selected follower. Nothing is
    // recorded until the line is finished.
    Click(10, 10);
    const CEmitter& line = *Layer().m_emitters[1];
    EXPECT_EQ((std::vector<int>{0}), KeyFrames(line.m_positionKeys));
    ASSERT_EQ(2u, line.m_linePoints.size());
    EXPECT_EQ(1, line.m_selectedPoint);
    EXPECT_TRUE(m_state.m_editModes.addingPoints);
    EXPECT_TRUE(m_records.m_records.empty());

    // The follower goes under the mouse, keyed at frame 0 too (a new object) and at frame 7.
    Hover(40, 10);
    // The follower is at (40, 10) minus the line's position (10, 10), which gives x 30.
    EXPECT_EQ(30.0f, line.m_linePoints[1]->m_x);
    ASSERT_EQ(2u, line.m_linePoints[1]->m_keys.size());
    EXPECT_EQ(30.0f, line.m_linePoints[1]->m_keys[0]->m_x);
    EXPECT_EQ(7, line.m_linePoints[1]->m_keys[1]->m_frame);
    // A click leaves it there and appends the next follower; the double click's second press
    // arrives as the double click alone and takes the follower away.
    Click(40, 10);
    ASSERT_EQ(3u, line.m_linePoints.size());
    Hover(40, 30);
    m_editor.OnLButtonDblClk(MOUSE_LBUTTON, At(40, 30));
    Release(40, 30);
    EXPECT_EQ(2u, line.m_linePoints.size());
    EXPECT_FALSE(m_state.m_editModes.addingPoints);
    EXPECT_EQ(-1, line.m_selectedPoint);
    EXPECT_EQ((std::vector<std::string>{"0 1 1"}), m_records.m_records);
}

TEST_F(StageEditorPlacingTest, EllipseRadiusFollowsTheMouseUntilTheNextClick)
{
    SelectLibraryEmitter(EMITTER_SHAPE_ELLIPSE);
    m_app.m_currentFrame = 4;
    // The ellipse starts at radius 1 and is sized with the mouse.
    Click(0, 0);
    const CEmitter& ellipse = *Layer().m_emitters[1];
    EXPECT_EQ(1.0f, ellipse.m_radiusX);
    EXPECT_TRUE(m_state.m_editModes.sizingRadiusX);
    EXPECT_EQ((std::vector<std::string>{"0 1 1", "2 1 1"}), m_records.m_records);

    Hover(25, 0);
    // The X radius equals the mouse's distance from the centre, 25, and is keyed at frames 0 and
    // 4.
    EXPECT_EQ(25.0f, ellipse.m_radiusX);
    const CDataTrack& radius = ellipse.m_tracks[PROP_RADIUS_X];
    ASSERT_EQ(2u, radius.size());
    EXPECT_EQ(25.0f, radius[0]->m_value);
    EXPECT_EQ(4, radius[1]->m_frame);
    EXPECT_EQ(25.0f, radius[1]->m_value);
    Click(25, 0);
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusX);
    EXPECT_EQ((std::vector<std::string>{"0 1 1", "2 1 1", "3 1 1"}), m_records.m_records);
    // Undoing the sizing shows the library emitter's radius, 10.
    m_undo.Undo();
    EXPECT_EQ(10.0f, Layer().m_emitters[1]->m_radiusX);
    EXPECT_EQ(10.0f, Layer().m_emitters[1]->m_tracks[PROP_RADIUS_X].front()->m_value);
}

TEST_F(StageEditorPlacingTest, NewAreaSizingCancelKeepsTheRadiusKeysItWasPlacedWith)
{
    SelectLibraryEmitter(EMITTER_SHAPE_AREA);
    m_app.m_currentFrame = 4;
    Click(0, 0);
    const CEmitter& area = *Layer().m_emitters[1];
    // Gives the same (frame, value) pairs as the object-commands file's TrackOf.
    auto keysOf = [](const CDataTrack& track) {
        std::vector<std::pair<int, float>> keys;
        for (const auto& key : track)
            keys.emplace_back(key->m_frame, key->m_value);
        return keys;
    };
    const auto placedX = keysOf(area.m_tracks[PROP_RADIUS_X]);
    const auto placedY = keysOf(area.m_tracks[PROP_RADIUS_Y]);
    Hover(25, 15);
    // The corner handle at (25, 15) makes the area 50 by 30, twice the offset, unlike the
    // ellipse's radius.
    EXPECT_EQ(50.0f, area.m_radiusX);
    EXPECT_EQ(30.0f, area.m_radiusY);
    EXPECT_EQ(50.0f, area.m_tracks[PROP_RADIUS_X].front()->m_value);
    EXPECT_EQ(30.0f, area.m_tracks[PROP_RADIUS_Y].front()->m_value);

    // The right click cancels the sizing, and both radius tracks go back to their keys from the
    // placing.
    EXPECT_TRUE(RightClick(25, 15));
    EXPECT_EQ(placedX, keysOf(area.m_tracks[PROP_RADIUS_X]));
    EXPECT_EQ(placedY, keysOf(area.m_tracks[PROP_RADIUS_Y]));
    // The placing stays one undo step; the sizing left none.
    EXPECT_EQ((std::vector<std::string>{"0 1 1", "2 1 1", "drop emitters"}), m_records.m_records);
    EXPECT_EQ(1, History().EntryCount());
}

// The library emitter's fields differ from its radius tracks, as after it was added to the
// library; what a cancelled first sizing shows is what the tracks give at the current frame.
TEST_F(StageEditorPlacingTest, NewEmitterSizingCancelShowsTheRadiiItsTracksGive)
{
    struct Case
    {
        int shape;
        int circle;
        float radiusX;
        float radiusY;
    };
    // Tracks X 24 and Y 8; a circle takes its Y radius from the X track.
    for (const Case& c : {Case{EMITTER_SHAPE_ELLIPSE, 0, 24.0f, 8.0f}, Case{EMITTER_SHAPE_ELLIPSE, 1, 24.0f, 24.0f},
                          Case{EMITTER_SHAPE_AREA, 0, 24.0f, 8.0f}})
    {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " circle " << c.circle);
        // Clearing the folders makes SelectLibraryEmitter build folder 0 afresh each round.
        m_app.m_emitterFolders.clear();
        SelectLibraryEmitter(c.shape);
        CEmitter& library = *m_app.m_emitterFolders.front()->m_emitters[1];
        library.m_circle = c.circle;
        // The fields of 30 differ from the tracks of 24 and 8, so only the tracks can give the
        // expected radii.
        library.m_radiusX = 30.0f;
        library.m_radiusY = 30.0f;
        SetValueKey(library.m_tracks[PROP_RADIUS_X], 0, 24.0f);
        SetValueKey(library.m_tracks[PROP_RADIUS_Y], 0, 8.0f);
        m_app.m_currentFrame = 4;

        Click(-50, 0);
        CEmitter& placed = *Layer().m_emitters.back();
        Hover(-20, 12);
        EXPECT_TRUE(RightClick(-20, 12));
        EXPECT_EQ(c.radiusX, placed.m_radiusX);
        EXPECT_EQ(c.radiusY, placed.m_radiusY);
        // Evaluating at frame 4 again gives the same radii, so what was shown matches the tracks.
        placed.EvaluateAtFrame(4, 1, 1.0f);
        EXPECT_EQ(c.radiusX, placed.m_radiusX);
        EXPECT_EQ(c.radiusY, placed.m_radiusY);
        // The placing's record holds that size too.
        m_undo.Undo();
        // Undo followed by Redo replays the placing's record, which must hold the same size.
        m_undo.Redo();
        EXPECT_EQ(c.radiusX, Layer().m_emitters.back()->m_radiusX);
        EXPECT_EQ(c.radiusY, Layer().m_emitters.back()->m_radiusY);
    }
}

TEST_F(StageEditorPlacingTest, WithoutALibrarySelectionNoEmitterIsPlaced)
{
    // Each pair misses. The first two have no emitter, 5 is past the folder's two emitters, and
    // folder 3 is past the only folder.
    for (const auto& [folder, emitter] : {std::pair{-1, -1}, {0, -1}, {0, 5}, {3, 0}})
    {
        SelectLibraryEmitter(EMITTER_SHAPE_POINT);
        m_app.m_selectedLibraryFolder = folder;
        m_app.m_selectedLibraryEmitter = emitter;
        Click(0, 0);
        m_app.m_emitterFolders.clear();
    }
    // Only the layer's initial emitter 0 is left.
    EXPECT_EQ(1u, Layer().m_emitters.size());
    EXPECT_TRUE(m_records.m_records.empty());
    EXPECT_FALSE(m_state.m_mouseDown);
}

TEST_F(StageEditorPlacingTest, DeflectorIsNamedKeyedAndFinishedByDoubleClick)
{
    // An existing deflector makes the new one index 1.
    AddDeflector(Layer(), 200.0f, 200.0f);
    m_app.m_addDeflectorMode = 1;
    m_app.m_currentFrame = 5;
    Click(10, 20);
    ASSERT_EQ(2u, Layer().m_deflectors.size());
    const CDeflector& deflector = *Layer().m_deflectors[1];
    EXPECT_EQ("Deflector 1", deflector.m_name);
    EXPECT_EQ((std::vector<int>{0}), KeyFrames(deflector.m_positionKeys));
    // The new deflector is keyed in position only at frame 0, while its Active key is at the
    // current frame 5.
    EXPECT_EQ(5, deflector.m_activeKeys.front()->m_frame);
    ASSERT_EQ(2u, deflector.m_points.size());
    // The follower is keyed at frame 0, as a new object, and at frame 5.
    EXPECT_EQ(2u, deflector.m_points[1]->m_keys.size());
    EXPECT_EQ(1, Content().m_selDeflector);

    Hover(40, 20);
    Click(40, 20);
    Hover(40, 50);
    Press(40, 50);
    Release(40, 50);
    m_editor.OnLButtonDblClk(MOUSE_LBUTTON, At(40, 50));
    Release(40, 50);
    // (0, 0), (30, 0) and (30, 30) from the position (10, 20); the follower is gone.
    ASSERT_EQ(3u, deflector.m_points.size());
    EXPECT_EQ(30.0f, deflector.m_points[2]->m_y - deflector.m_points[0]->m_y);
    // Finishing adds a position key at the current frame 5.
    EXPECT_NE(nullptr, deflector.FindPositionKey(5));
    EXPECT_EQ((std::vector<std::string>{"4 1 1"}), m_records.m_records);
    EXPECT_TRUE(Called("add deflector command"));
}

TEST_F(StageEditorPlacingTest, RightClickRightAfterPlacingDeletesTheUnfinishedShape)
{
    struct Case
    {
        bool blocker;
        int clicks;
        std::size_t kept;
        std::vector<std::string> records;
    };
    // A deflector needs 2 points, a blocker 3, once the follower is gone.
    const Case cases[] = {
        {false, 0, 0, {}},
        {false, 1, 2, {"4 0 1"}},
        {true, 0, 0, {}},
        {true, 1, 0, {}},
        {true, 2, 3, {"8 0 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.blocker) + " " + std::to_string(c.clicks));
        Layer().m_deflectors.clear();
        Layer().m_blockers.clear();
        // The layer is cut back to emitter 0, so the emitter added next is always index 1, the
        // fallback for the selection.
        Layer().m_emitters.resize(1);
        CEmitter& emitter = AddEmitter(Layer(), 80.0f, 80.0f);
        m_records.m_records.clear();
        m_host.m_calls.clear();
        m_app.m_addBlockerMode = c.blocker ? 1 : 0;
        m_app.m_addDeflectorMode = c.blocker ? 0 : 1;
        Click(0, 0);
        for (int i = 0; i < c.clicks; ++i)
        {
            // Each click lands at its own place, (10, 0) and then (20, 5).
            Hover(10 * (i + 1), 5 * i);
            Click(10 * (i + 1), 5 * i);
        }
        EXPECT_TRUE(RightClick(30, 30));
        EXPECT_FALSE(m_state.m_editModes.addingPoints);
        EXPECT_EQ(c.records, m_records.m_records);
        const std::size_t objects = c.blocker ? Layer().m_blockers.size() : Layer().m_deflectors.size();
        EXPECT_EQ(c.kept == 0 ? 0u : 1u, objects);
        if (c.kept == 0)
        {
            // The selection falls back to emitter 1.
            EXPECT_EQ(1, Content().m_selEmitter);
            EXPECT_EQ(1, emitter.m_selected);
            EXPECT_TRUE(Called(c.blocker ? "delete blocker 0" : "delete deflector 0"));
        }
        else
        {
            const auto& points = c.blocker ? Layer().m_blockers[0]->m_points : Layer().m_deflectors[0]->m_points;
            EXPECT_EQ(c.kept, points.size());
        }
        // The add command is the last host call in every case, even when the shape is deleted.
        EXPECT_EQ(c.blocker ? "add blocker command" : "add deflector command", m_host.m_calls.back());
    }
}

} // namespace
