// The rows taken from the project's keys and the keys made from rows: pixels, rounding, the
// layer's offset and angle, frames and undo.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "mainwnd/keytext/KeyTextTargets.h"
#include "model/keys/DataKey.h"
#include "model/project/UndoHistory.h"
#include "tests/mainwnd/keytext/KeyTextFixture.h"

namespace
{

using Rows = std::vector<CKeyTextRow>;

class KeyTextTargetsTest : public KeyTextFixture
{
protected:
    // Flattens the emitter's position keys into (frame, x, y) triples, with the frame cast to
    // float, so a whole track compares in one expectation.
    std::vector<std::array<float, 3>> EmitterKeys()
    {
        std::vector<std::array<float, 3>> keys;
        for (const auto& key : Emitter().m_positionKeys)
            keys.push_back({static_cast<float>(key->m_frame), key->m_x, key->m_y});
        return keys;
    }
};

TEST_F(KeyTextTargetsTest, WritesTheClipboardBlockOfAStraightPathByteForByte)
{
    // Both keys are straight, so only the two key frames become rows: (0, 0) goes to (160, 120)
    // and (40, -20) to (200, 100), with y added to the centre as it stands.
    AddKey(Emitter().m_positionKeys, 0, 0.0f, 0.0f, true);
    AddKey(Emitter().m_positionKeys, 10, 40.0f, -20.0f, true);
    const Rows rows = ExportRows(m_app, m_stage, KeyTextTarget::Emitter, true);
    EXPECT_EQ(FormatKeyframeData(m_app.m_frameRate, KeyTextTrack::Position, rows),
              "Adobe After Effects 4.0 Keyframe Data\r\n\r\n"
              "\tUnits Per Second\t30\r\n"
              "\tSource Width\t1\r\n"
              "\tSource Height\t1\r\n"
              "\tSource Pixel Aspect Ratio\t1\r\n"
              "\tComp Pixel Aspect Ratio\t1\r\n\r\n"
              "Position\r\n"
              "\tFrame\tX pixels\tY pixels\r\n"
              "\t0\t160\t120\r\n"
              "\t10\t200\t100\r\n"
              "\r\n\r\n"
              "End of Keyframe Data");
}

TEST_F(KeyTextTargetsTest, AKeyNotStraightGivesARowForEveryFrameToTheNextKey)
{
    // One pass has only the first key not straight and the other only the last one; either way
    // every frame from 0 to 10 becomes a row.
    for (const bool firstStraight : {false, true})
    {
        Emitter().m_positionKeys.clear();
        AddKey(Emitter().m_positionKeys, 0, 0.0f, 0.0f, firstStraight);
        AddKey(Emitter().m_positionKeys, 10, 40.0f, -20.0f, !firstStraight);
        const Rows rows = ExportRows(m_app, m_stage, KeyTextTarget::Emitter, true);
        ASSERT_EQ(rows.size(), 11u);
        for (int frame = 0; frame <= 10; ++frame)
            EXPECT_EQ(rows[static_cast<std::size_t>(frame)].frame, frame);
        // The end rows still land exactly on the keys' pixels.
        EXPECT_EQ(rows.front(), (CKeyTextRow{0, 160, 120}));
        EXPECT_EQ(rows.back(), (CKeyTextRow{10, 200, 100}));
    }
}

TEST_F(KeyTextTargetsTest, RoundsHalvesUpOnBothSidesOfZero)
{
    // floor(v + 0.5): 12.5 -> 13, -12.5 -> -12, -10 stays -10, -10.6 -> -11.
    AddKey(Emitter().m_positionKeys, 0, 12.5f, -12.5f, true);
    // Rows: 160 - 10 = 150 and 120 - 11 = 109.
    AddKey(Emitter().m_positionKeys, 1, -10.0f, -10.6f, true);
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::Emitter, true),
              (Rows{{0, 160 + 13, 120 - 12}, {1, 160 - 10, 120 - 11}}));
}

TEST_F(KeyTextTargetsTest, TheLayerOffsetIsInTheRowsUnlessRemoved)
{
    // At frame 3 the offset is (6, -3); the rows below use the offset at each key's own frame, not
    // this one.
    AddMovingOffset();
    m_app.m_currentFrame = 3;
    Layer().UpdateOffset(3);
    AddKey(Emitter().m_positionKeys, 0, 5.0f, 6.0f, true);
    AddKey(Emitter().m_positionKeys, 10, 45.0f, -14.0f, true);
    // Offset kept: frame 0 adds offset (0, 0), giving (165, 126); frame 10 adds (20, -10), giving
    // (225, 96).
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::Emitter, false),
              (Rows{{0, 165, 126}, {10, 45 + 20 + 160, -14 - 10 + 120}}));
    // Offset removed: only the key plus the centre, so frame 10 gives (205, 106).
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::Emitter, true), (Rows{{0, 165, 126}, {10, 205, 106}}));
    // The layer is back at the current frame.
    EXPECT_FLOAT_EQ(Layer().m_offsetX, 6.0f);
    EXPECT_FLOAT_EQ(Layer().m_offsetY, -3.0f);
}

TEST_F(KeyTextTargetsTest, MatchingOffsetChoicesRoundTripAndTheDefaultsMoveByTheOffset)
{
    AddMovingOffset();
    struct CCase
    {
        bool removeOnExport;
        bool applyOnImport;
        float lastX;
        float lastY;
    };
    // Keeping the offset and applying it, or removing it and not applying it, brings the keys back
    // unchanged. Removing it and also applying it subtracts the frame-10 offset (20, -10) once,
    // leaving (25, -4); frame 0 has a zero offset and does not move.
    for (const CCase c : {CCase{false, true, 45.0f, -14.0f}, CCase{true, false, 45.0f, -14.0f},
                          CCase{true, true, 45.0f - 20.0f, -14.0f + 10.0f}})
    {
        Emitter().m_positionKeys.clear();
        AddKey(Emitter().m_positionKeys, 0, 5.0f, 6.0f, true);
        AddKey(Emitter().m_positionKeys, 10, 45.0f, -14.0f, true);
        const Rows rows = ExportRows(m_app, m_stage, KeyTextTarget::Emitter, c.removeOnExport);
        ImportRows(m_app, m_stage, KeyTextTarget::Emitter, rows, {c.applyOnImport, false}, nullptr);
        const auto keys = EmitterKeys();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0], (std::array<float, 3>{0.0f, 5.0f, 6.0f}));
        EXPECT_EQ(keys[1], (std::array<float, 3>{10.0f, c.lastX, c.lastY}))
            << c.removeOnExport << c.applyOnImport;
    }
}

TEST_F(KeyTextTargetsTest, ApplyingTheLayerAnglePutsEachKeyWhereTheStageDrawsTheTextPixel)
{
    Layer().SetAngleKey(0, 30.0f);
    AddMovingOffset();
    const Rows rows{{0, 300, 40}, {4, 17, 230}, {10, 160, 120}};
    // The import must leave the current frame and the layer's offset as it found them; the last
    // two checks show the offset is still that of frame 2, which is 4.
    m_app.m_currentFrame = 2;
    ImportRows(m_app, m_stage, KeyTextTarget::Emitter, rows, {true, true}, nullptr);
    ASSERT_EQ(Emitter().m_positionKeys.size(), rows.size());
    // The layer angle in radians, used to turn each imported key the way the stage does.
    const double a = 30.0 * 3.14159265358979 / 180.0;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const CKey& key = *Emitter().m_positionKeys[i];
        // The stage draws at the layer offset plus the position, turned by the layer angle
        // (x cos a + y sin a, y cos a - x sin a) about the stage centre.
        const double offsetX = 2.0 * key.m_frame;
        const double offsetY = -1.0 * key.m_frame;
        const double x = key.m_x + offsetX;
        const double y = key.m_y + offsetY;
        const double drawnX = x * std::cos(a) + y * std::sin(a) + 160.0;
        const double drawnY = y * std::cos(a) - x * std::sin(a) + 120.0;
        // Rows are whole pixels, so the turned key can miss the row by up to one pixel.
        EXPECT_NEAR(drawnX, rows[i].first, 1.0) << i;
        EXPECT_NEAR(drawnY, rows[i].second, 1.0) << i;
    }
    EXPECT_EQ(m_app.m_currentFrame, 2);
    EXPECT_FLOAT_EQ(Layer().m_offsetX, 4.0f);
}

TEST_F(KeyTextTargetsTest, RowsAreWhereTheStageDrawsTheKeysOnATurnedLayer)
{
    // Key (10, 20), layer offset (5, -10); the stage draws at the offset plus the key, turned by
    // the layer angle: x cos a + y sin a, y cos a - x sin a, plus half the stage (160, 120).
    //   30 degrees with the offset: (15, 10) -> (17.990, 1.160) -> 177.99, 121.16
    //   30 degrees without: (10, 20) -> (18.660, 12.321) -> 178.66, 132.32
    //   -135 degrees with the offset: (15, 10) -> (-17.678, 3.536) -> 142.32, 123.54
    //   -135 degrees without: (10, 20) -> (-21.213, -7.071) -> 138.79, 112.93
    struct CCase
    {
        float angle;
        bool removeOffset;
        CKeyTextRow row;
    };
    // Each expected row is the comment's point rounded by floor(v + 0.5): 177.99 gives 178, 132.32
    // gives 132 and 112.93 gives 113.
    for (const CCase c : {CCase{30.0f, false, {1, 178, 121}}, CCase{30.0f, true, {1, 179, 132}},
                          CCase{-135.0f, false, {1, 142, 124}}, CCase{-135.0f, true, {1, 139, 113}}})
    {
        // Rebuilt on each pass; the key sits at frame 1, where the offset is (5, -10).
        SetOffsetFromFrame1(5.0f, -10.0f);
        Layer().SetAngleKey(0, c.angle);
        Emitter().m_positionKeys.clear();
        AddKey(Emitter().m_positionKeys, 1, 10.0f, 20.0f, true);
        EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::Emitter, c.removeOffset), Rows{c.row})
            << c.angle << c.removeOffset;
    }
}

TEST_F(KeyTextTargetsTest, MatchingChoicesBringAPathBackOverOffsetsAndAngles)
{
    // Keys at whole pixels; offsets with halves, which export rounds up. On an unturned layer the
    // keys come back exactly; on a turned one whole-pixel rows carry them to within a pixel.
    struct COffset
    {
        float x;
        float y;
    };
    struct CChoice
    {
        bool removeOnExport;
        bool applyOnImport;
    };
    // All keys are straight and start at frame 1, so each becomes exactly one row and each sees
    // the same constant offset.
    const std::vector<std::array<float, 3>> keys{{1, 10, 20}, {4, -37, 5}, {9, 0, -1}, {15, 250, -118}};
    for (const COffset offset : {COffset{0.0f, 0.0f}, COffset{12.5f, -7.5f}, COffset{-0.5f, 3.25f}})
    {
        for (const float angle : {0.0f, 30.0f, -135.0f})
        {
            for (const CChoice choice : {CChoice{false, true}, CChoice{true, false}})
            {
                SetOffsetFromFrame1(offset.x, offset.y);
                Layer().SetAngleKey(0, angle);
                Emitter().m_positionKeys.clear();
                for (const auto& key : keys)
                    AddKey(Emitter().m_positionKeys, static_cast<int>(key[0]), key[1], key[2], true);
                const Rows rows = ExportRows(m_app, m_stage, KeyTextTarget::Emitter, choice.removeOnExport);
                // Angle application is on, so on a turned layer the export's turn is undone on
                // import; at angle 0 nothing turns.
                ImportRows(m_app, m_stage, KeyTextTarget::Emitter, rows, {choice.applyOnImport, true}, nullptr);
                const auto back = EmitterKeys();
                ASSERT_EQ(back.size(), keys.size());
                // Only a turn can move a key by the rounding of its row; unturned keys must come
                // back exact.
                const float tolerance = angle == 0.0f ? 0.0f : 1.0f;
                for (std::size_t i = 0; i < keys.size(); ++i)
                {
                    EXPECT_EQ(back[i][0], keys[i][0]);
                    EXPECT_NEAR(back[i][1], keys[i][1], tolerance)
                        << "offset " << offset.x << ", " << offset.y << " angle " << angle << " remove "
                        << choice.removeOnExport << " key " << i;
                    EXPECT_NEAR(back[i][2], keys[i][2], tolerance)
                        << "offset " << offset.x << ", " << offset.y << " angle " << angle << " remove "
                        << choice.removeOnExport << " key " << i;
                }
            }
        }
    }
}

TEST_F(KeyTextTargetsTest, ImportedPositionsAreHeldWithinAMillionPixelsAndRowsNeverOverflow)
{
    const Rows extreme{{0, INT_MAX, INT_MIN}};
    // Both values are held to one million pixels: the emitter key becomes (1e6, -1e6).
    ImportRows(m_app, m_stage, KeyTextTarget::Emitter, extreme, {true, true}, nullptr);
    ImportRows(m_app, m_stage, KeyTextTarget::LayerOffset, extreme, {}, nullptr);
    EXPECT_EQ(EmitterKeys(), (std::vector<std::array<float, 3>>{{0.0f, 1.0e6f, -1.0e6f}}));
    ASSERT_EQ(Layer().m_offsetKeys.size(), 1u);
    EXPECT_EQ(Layer().m_offsetKeys[0]->m_x, 1.0e6f);
    EXPECT_EQ(Layer().m_offsetKeys[0]->m_y, -1.0e6f);
    // The offset is removed for the emitter, leaving 1e6 + 160 = 1000160 and -1e6 + 120 = -999880.
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::Emitter, true), (Rows{{0, 1'000'160, -999'880}}));
    // The offset key, also held to one million, plus the centre gives the same row.
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::LayerOffset, false), (Rows{{0, 1'000'160, -999'880}}));

    // A project file may hold any finite offset: its rows stop at the ends of the int range.
    SetOffsetFromFrame1(3.0e38f, -3.0e38f);
    // Moved to frame 1, the key picks up the 3e38 offset, a sum far past the int range that is
    // clamped to INT_MAX and INT_MIN.
    Emitter().m_positionKeys[0]->m_frame = 1;
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::Emitter, false), (Rows{{1, INT_MAX, INT_MIN}}));
    // The frame-0 offset key (0, 0) still gives the centre row.
    EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::LayerOffset, false),
              (Rows{{0, 160, 120}, {1, INT_MAX, INT_MIN}}));
}

TEST_F(KeyTextTargetsTest, RowsGoInInFrameOrderAndTheLastRowOfAFrameWins)
{
    // Unsorted rows with frame 8 twice; the later (180, 140) wins, so frame 8 becomes key (20, 20)
    // once the centre is subtracted.
    const Rows rows{{8, 160, 120}, {0, 170, 130}, {8, 180, 140}, {3, 190, 150}};
    ImportRows(m_app, m_stage, KeyTextTarget::Emitter, rows, {}, nullptr);
    EXPECT_EQ(EmitterKeys(), (std::vector<std::array<float, 3>>{{0, 10, 10}, {3, 30, 30}, {8, 20, 20}}));
    // Angle rows hold hundredths of a degree in the first value column, so the winning 300 at
    // frame 5 becomes 3 degrees.
    ImportRows(m_app, m_stage, KeyTextTarget::LayerAngle, {{5, 100, 0}, {0, 200, 0}, {5, 300, 0}}, {}, nullptr);
    ASSERT_EQ(Layer().m_angleKeys.size(), 2u);
    EXPECT_EQ(Layer().m_angleKeys[0]->m_frame, 0);
    EXPECT_FLOAT_EQ(Layer().m_angleKeys[1]->m_value, 3.0f);
}

TEST_F(KeyTextTargetsTest, EveryHundredthOfADegreeSurvivesExportAndImport)
{
    // 0.00 to 359.99 in two imports, one key a frame.
    for (const int start : {0, kLastTextFrame + 1})
    {
        Rows rows;
        for (int frame = 0; frame <= kLastTextFrame && start + frame < 36000; ++frame)
            rows.push_back({frame, start + frame, 0});
        const std::optional<CKeyTextRows> parsed =
            ParseKeyframeData(FormatKeyframeData(30, KeyTextTrack::Angle, rows), KeyTextTrack::Angle);
        ASSERT_TRUE(parsed);
        ImportRows(m_app, m_stage, KeyTextTarget::LayerAngle, parsed->rows, {}, nullptr);
        // Exact equality shows that each hundredth stored as a float degree exports back as the
        // same whole number.
        EXPECT_EQ(ExportRows(m_app, m_stage, KeyTextTarget::LayerAngle, false), rows);
    }
}

TEST_F(KeyTextTargetsTest, EachImportRecordsOneBeforeAndOneAfterEntry)
{
    const Rows rows{{0, 10, 20}, {5, 30, 40}};
    ImportRows(m_app, m_stage, KeyTextTarget::LayerOffset, rows, {}, &m_undo);
    ImportRows(m_app, m_stage, KeyTextTarget::LayerAngle, {{0, 4567, 0}}, {}, &m_undo);
    ImportRows(m_app, m_stage, KeyTextTarget::Emitter, rows, {}, &m_undo);
    // The blocker entry's index 0 matches m_selBlocker.
    m_stage.m_selEmitter = -1;
    m_stage.m_selBlocker = 0;
    ImportRows(m_app, m_stage, KeyTextTarget::Blocker, rows, {}, &m_undo);
    using E = CRecordingUndo::CEntry;
    // Each import pushes a before and an after entry for its target's kind and index: layer 0,
    // emitter 1 and blocker 0.
    EXPECT_EQ(m_undo.m_entries, (std::vector<E>{{UNDO_LAYER_BEFORE, 0, 1},
                                                {UNDO_LAYER_AFTER, 0, 1},
                                                {UNDO_LAYER_BEFORE, 0, 1},
                                                {UNDO_LAYER_AFTER, 0, 1},
                                                {UNDO_EMITTER_BEFORE, 1, 1},
                                                {UNDO_EMITTER_AFTER, 1, 1},
                                                {UNDO_BLOCKER_BEFORE, 0, 1},
                                                {UNDO_BLOCKER_AFTER, 0, 1}}));
    // The offset keys are the rows less half the stage; the angle is 45.67 degrees.
    ASSERT_EQ(Layer().m_offsetKeys.size(), 2u);
    EXPECT_EQ(Layer().m_offsetKeys[1]->m_frame, 5);
    EXPECT_FLOAT_EQ(Layer().m_offsetKeys[1]->m_x, 30.0f - 160.0f);
    EXPECT_FLOAT_EQ(Layer().m_offsetKeys[1]->m_y, 40.0f - 120.0f);
    ASSERT_EQ(Layer().m_angleKeys.size(), 1u);
    // The row value 4567 in hundredths gives 45.67 degrees.
    EXPECT_FLOAT_EQ(Layer().m_angleKeys[0]->m_value, 45.67f);
    ASSERT_EQ(Layer().m_blockers[0]->m_positionKeys.size(), 2u);
    // Blocker keys, like emitter keys, are the row less the stage centre.
    EXPECT_FLOAT_EQ(Layer().m_blockers[0]->m_positionKeys[0]->m_x, 10.0f - 160.0f);
}

TEST_F(KeyTextTargetsTest, TheTargetFollowsTheLayerModesThenTheSelection)
{
    // A layer mode wins over any selection: offset mode first, then angle mode.
    EXPECT_EQ(ChooseKeyTextTarget(m_stage, true, false), KeyTextTarget::LayerOffset);
    EXPECT_EQ(ChooseKeyTextTarget(m_stage, false, true), KeyTextTarget::LayerAngle);
    EXPECT_EQ(ChooseKeyTextTarget(m_stage, false, false), KeyTextTarget::Emitter);
    // Selecting the mouse emitter at index 0 does not give the Emitter target, so the deflector
    // selection decides.
    m_stage.m_selEmitter = 0;
    m_stage.m_selDeflector = 0;
    EXPECT_EQ(ChooseKeyTextTarget(m_stage, false, false), KeyTextTarget::Deflector);
    // Index 1 is past the layer's single deflector, and the result is None.
    m_stage.m_selDeflector = 1;
    EXPECT_EQ(ChooseKeyTextTarget(m_stage, false, false), KeyTextTarget::None);
    m_stage.m_selBlocker = 0;
    // A blocker selection gives the Blocker target even while the deflector index is out of range.
    EXPECT_EQ(ChooseKeyTextTarget(m_stage, false, false), KeyTextTarget::Blocker);
}

} // namespace
