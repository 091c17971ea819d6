// Sizing an emitter's radii on the stage: the area's corner, the circle, and the cancel that
// puts both radii and every radius key back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"

namespace
{

using Keys = std::vector<std::pair<int, float>>;

class StageEditorSizingTest : public EditorFixture
{
protected:
    // An emitter of the shape at (0, 0) with the two radius tracks given.
    CEmitter& AddSized(int shape, const Keys& radiusX, const Keys& radiusY)
    {
        CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
        emitter.m_shape = shape;
        emitter.m_circle = 0;
        emitter.m_radiusX = radiusX.front().second;
        emitter.m_radiusY = radiusY.front().second;
        SetTrack(emitter.m_tracks[PROP_RADIUS_X], radiusX);
        SetTrack(emitter.m_tracks[PROP_RADIUS_Y], radiusY);
        return emitter;
    }

    static void SetTrack(CDataTrack& track, const Keys& keys)
    {
        track.clear();
        for (const auto& [frame, value] : keys)
            SetValueKey(track, frame, value);
    }

    static Keys KeysOf(const CDataTrack& track)
    {
        Keys keys;
        for (const auto& key : track)
            keys.emplace_back(key->m_frame, key->m_value);
        return keys;
    }
};

TEST_F(StageEditorSizingTest, AreaCornerSizesWidthAndHeightAndKeysBothTracks)
{
    // 40 wide and 20 high: the corner handle is at (20, 10).
    CEmitter& area = AddSized(EMITTER_SHAPE_AREA, {{0, 40.0f}}, {{0, 20.0f}, {6, 22.0f}});
    m_app.m_currentFrame = 6;
    Click(20, 10);
    EXPECT_TRUE(m_state.m_editModes.sizingRadiusX);
    // The corner at (30, -25) from the centre: width 2 x 30, height 2 x 25.
    Hover(30, -25);
    EXPECT_EQ(60.0f, area.m_radiusX);
    EXPECT_EQ(50.0f, area.m_radiusY);
    EXPECT_EQ((Keys{{0, 40.0f}, {6, 60.0f}}), KeysOf(area.m_tracks[PROP_RADIUS_X]));
    EXPECT_EQ((Keys{{0, 20.0f}, {6, 50.0f}}), KeysOf(area.m_tracks[PROP_RADIUS_Y]));
    Click(30, -25);
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusX);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1"}), m_records.m_records);
}

TEST_F(StageEditorSizingTest, AreaCornerCancelRestoresBothRadiiAndTheirKeys)
{
    CEmitter& area = AddSized(EMITTER_SHAPE_AREA, {{0, 40.0f}}, {{0, 20.0f}, {6, 22.0f}});
    m_app.m_currentFrame = 6;
    Click(20, 10);
    Hover(30, -25);
    EXPECT_TRUE(RightClick(30, -25));
    EXPECT_EQ(40.0f, area.m_radiusX);
    EXPECT_EQ(20.0f, area.m_radiusY);
    EXPECT_EQ((Keys{{0, 40.0f}}), KeysOf(area.m_tracks[PROP_RADIUS_X]));
    EXPECT_EQ((Keys{{0, 20.0f}, {6, 22.0f}}), KeysOf(area.m_tracks[PROP_RADIUS_Y]));
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusX || m_state.m_editModes.sizingRadiusY);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "drop emitters"}), m_records.m_records);
    EXPECT_EQ(0, History().EntryCount());
}

TEST_F(StageEditorSizingTest, CircleSizingKeysBothRadiusTracksAndItsCancelRestoresBoth)
{
    // Keyed at frame 0 only on X and at frames 0 and 4 on Y: a circle's sizing keys both.
    CEmitter& circle = AddSized(EMITTER_SHAPE_ELLIPSE, {{0, 30.0f}}, {{0, 30.0f}, {4, 30.0f}});
    circle.m_circle = 1;
    m_app.m_currentFrame = 4;
    Click(30, 0);
    EXPECT_TRUE(m_state.m_editModes.sizingRadiusX && m_state.m_editModes.sizingRadiusY);
    Hover(45, 10);
    EXPECT_EQ(45.0f, circle.m_radiusX);
    EXPECT_EQ(45.0f, circle.m_radiusY);
    EXPECT_EQ((Keys{{0, 30.0f}, {4, 45.0f}}), KeysOf(circle.m_tracks[PROP_RADIUS_X]));
    EXPECT_EQ((Keys{{0, 30.0f}, {4, 45.0f}}), KeysOf(circle.m_tracks[PROP_RADIUS_Y]));

    EXPECT_TRUE(RightClick(45, 10));
    EXPECT_EQ(30.0f, circle.m_radiusX);
    EXPECT_EQ(30.0f, circle.m_radiusY);
    EXPECT_EQ((Keys{{0, 30.0f}}), KeysOf(circle.m_tracks[PROP_RADIUS_X]));
    EXPECT_EQ((Keys{{0, 30.0f}, {4, 30.0f}}), KeysOf(circle.m_tracks[PROP_RADIUS_Y]));
    EXPECT_EQ(0, History().EntryCount());
}

} // namespace
