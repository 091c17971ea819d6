// Emitter defaults, the choice of its emitter type, copying between emitters and the whole-track
// operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"

namespace
{

using Keys = std::vector<std::pair<int, float>>;

// Flattens a track into (frame, value) pairs in the track's order, so whole tracks compare with
// EXPECT_EQ and print readably.
Keys KeysOf(const CDataTrack& track)
{
    Keys keys;
    for (const auto& key : track)
        keys.emplace_back(key->m_frame, key->m_value);
    return keys;
}

// Clears the track first, so afterwards it holds exactly the listed keys.
void SetKeys(CDataTrack& track, const Keys& keys)
{
    track.clear();
    for (const auto& [frame, value] : keys)
        SetValueKey(track, frame, value);
}

// Inherits the still clock set at kClockMs, so seeds are known, and an app every new emitter
// finds.
class EmitterTest : public EmitterFixture
{
};

TEST_F(EmitterTest, NewEmitterHasOneKeyAtFrameZeroInEveryTrackWithTheFieldDefaults)
{
    const CEmitter emitter;
    // One default per track index in order, kTrackCount values in all; each track must hold
    // exactly one key at frame 0 with that value.
    const float expected[CEmitter::kTrackCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                  0.5f, 0.0f, 0.0f, 360.0f, 1.0f, 0.0f, 10.0f, 10.0f};
    for (int track = 0; track < CEmitter::kTrackCount; ++track)
        EXPECT_EQ(KeysOf(emitter.m_tracks[track]), (Keys{{0, expected[track]}})) << "track " << track;

    EXPECT_TRUE(emitter.m_positionKeys.empty());
    EXPECT_TRUE(emitter.m_linePoints.empty());
    EXPECT_EQ(emitter.m_shape, EMITTER_SHAPE_POINT);
    // The seed is read from the clock when the emitter is built.
    EXPECT_EQ(emitter.m_seed, kClockMs);
    EXPECT_EQ(emitter.m_app, &m_app);
    EXPECT_EQ(emitter.m_tintSaturation, 0);
    EXPECT_EQ(emitter.m_emitIn, 1);
    EXPECT_EQ(emitter.m_emitOut, 1);
}

TEST_F(EmitterTest, PositionedEmitterStartsItsLastStepAtThatPosition)
{
    // The previous position equals the current one, so the first step starts where the emitter was
    // placed and does not move in from the origin.
    const CEmitter emitter(12.5f, -3.0f);
    EXPECT_EQ(emitter.m_x, 12.5f);
    EXPECT_EQ(emitter.m_y, -3.0f);
    EXPECT_EQ(emitter.m_prevX, 12.5f);
    EXPECT_EQ(emitter.m_prevY, -3.0f);
}

TEST_F(EmitterTest, EmittersMadeInTheSameMillisecondShareTheirSeed)
{
    const CEmitter first;
    const CEmitter second;
    // One millisecond later the seed is kClockMs + 1, so seeds follow the clock.
    m_clock.Advance(1);
    const CEmitter later;
    EXPECT_EQ(first.m_seed, second.m_seed);
    EXPECT_EQ(later.m_seed, kClockMs + 1);
}

TEST_F(EmitterTest, EmitterTypeComesFromTheLibrarySelection)
{
    // Folders of 0, 1 and 3 types, named "1:0" and "2:0" to "2:2".
    AddFolder(0);
    AddFolder(1);
    AddFolder(3);
    const struct
    {
        int selectedFolder;
        int selectedEmitter;
        const char* expectedType; // null: no type
        int expectedFolder;
    } cases[] = {
        {2, -1, "1:0", 2},  // no emitter selected: the first type of the first folder that has one
        {2, 1, "2:1", 2},   // the selection itself
        {1, 2, "2:2", 2},   // the selected folder is too small: the first folder that holds it
        {-1, 0, "1:0", 1},  // no folder selected
        {1, 3, nullptr, 1}, // no folder holds that many: no type, the selection stays
    };
    for (const auto& c : cases)
    {
        m_app.m_selectedLibraryFolder = c.selectedFolder;
        m_app.m_selectedLibraryEmitter = c.selectedEmitter;
        // The constructor reads the library selection at that moment, so each case sets the
        // selection first.
        const CEmitter emitter;
        SCOPED_TRACE(testing::Message() << "folder " << c.selectedFolder << ", emitter " << c.selectedEmitter);
        if (c.expectedType)
        {
            ASSERT_NE(emitter.m_emitterType, nullptr);
            EXPECT_EQ(emitter.m_emitterType->m_name, c.expectedType);
        }
        else
        {
            EXPECT_EQ(emitter.m_emitterType, nullptr);
        }
        // The selected folder is moved to the folder the type came from; when no type is found it
        // stays as it was.
        EXPECT_EQ(m_app.m_selectedLibraryFolder, c.expectedFolder);
    }
}

TEST_F(EmitterTest, WithoutALibraryTypeTheEmitterHasNoTypeAndNoBirthState)
{
    AddFolder(0);
    // With only an empty folder there is no type, so no accumulators are built and no key frame
    // counts as last.
    const CEmitter emptyLibrary;
    EXPECT_EQ(emptyLibrary.m_emitterType, nullptr);
    EXPECT_TRUE(emptyLibrary.m_accumulators.empty());
    EXPECT_EQ(emptyLibrary.GetLastKeyFrame(), -1);

    AddFolder(1);
    // A type exists, but while the library is marked as not loaded the constructor chooses none.
    m_app.m_libraryLoaded = 0;
    const CEmitter libraryNotLoaded;
    EXPECT_EQ(libraryNotLoaded.m_emitterType, nullptr);
}

TEST_F(EmitterTest, BirthStateHasOneAccumulatorPerTypeAndOneStatePerSingleParticleType)
{
    CEmitterType& type = *AddFolder(1).m_emitterTypes[0];
    // Four particle types; the second and the fourth emit a single particle.
    for (int single : {0, 1, 0, 1})
    {
        type.m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        type.m_particleTypes.back()->m_singleParticle = single;
    }
    CEmitter emitter;
    // A value set before the rebuild shows that rebuilding starts each accumulator again at zero.
    emitter.m_accumulators[0]->m_value = 2.0f;
    emitter.RebuildAccumulators();
    emitter.RebuildSingleParticleStates();

    // One accumulator per particle type, four here.
    ASSERT_EQ(emitter.m_accumulators.size(), 4u);
    EXPECT_EQ(emitter.m_accumulators[0]->m_value, 0.0f);
    // States only for the single-particle types, in their order, each starting with nothing
    // emitted.
    ASSERT_EQ(emitter.m_singleStates.size(), 2u);
    EXPECT_EQ(emitter.m_singleStates[0]->m_type, type.m_particleTypes[1].get());
    EXPECT_EQ(emitter.m_singleStates[1]->m_type, type.m_particleTypes[3].get());
    EXPECT_EQ(emitter.m_singleStates[1]->m_emitted, 0);
}

TEST_F(EmitterTest, ResolvingTheEmitterTypeRefusesAnIndexThatNamesNoProjectType)
{
    std::vector<std::unique_ptr<CEmitterType>> types;
    types.push_back(std::make_unique<CEmitterType>());
    types.push_back(std::make_unique<CEmitterType>());
    CEmitter emitter;
    emitter.m_typeIndex = 1;
    emitter.ResolveEmitterType(types);
    EXPECT_EQ(emitter.m_emitterType, types[1].get());

    // 2 equals the list's size and -1 is below it; each must throw CArchiveError of kind BadValue
    // with the index in its message.
    for (int index : {2, -1})
    {
        emitter.m_typeIndex = index;
        try
        {
            emitter.ResolveEmitterType(types);
            // Reached only when ResolveEmitterType returns instead of throwing.
            ADD_FAILURE() << "index " << index << " was accepted";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_EQ(error.kind(), CArchiveError::Kind::BadValue);
            EXPECT_EQ(error.message(), "emitter type index " + std::to_string(index) + " out of range");
        }
    }
}

TEST_F(EmitterTest, CopySettingsCopiesTheSettingsButNeitherCurrentValuesNorKeys)
{
    CEmitter source;
    source.m_velocity = 2.0f;
    source.m_emissionRange = 90.0f;
    source.m_radiusX = 44.0f;
    source.m_shape = EMITTER_SHAPE_AREA;
    source.m_seed = 99;
    source.m_tintRed = 255;
    source.m_tintHue = 17;
    source.m_emitAtPointsRows = 4;
    source.m_circle = 1;
    source.m_selected = 1;
    source.m_name = "sparks";
    source.m_bounce = 3.0f;
    source.m_active = 0.0f;
    source.m_angle = 45.0f;
    SetValueKey(source.m_tracks[PROP_VELOCITY], 10, 5.0f);
    source.m_linePoints.push_back(std::make_unique<CEPoint>(1.0f, 2.0f));

    CEmitter copy;
    copy.CopySettings(source);
    // These settings, including the seed, the selection flag and the name, are copied.
    EXPECT_EQ(copy.m_velocity, 2.0f);
    EXPECT_EQ(copy.m_emissionRange, 90.0f);
    EXPECT_EQ(copy.m_radiusX, 44.0f);
    EXPECT_EQ(copy.m_shape, EMITTER_SHAPE_AREA);
    EXPECT_EQ(copy.m_seed, 99u);
    EXPECT_EQ(copy.m_tintRed, 255);
    EXPECT_EQ(copy.m_tintHue, 17);
    EXPECT_EQ(copy.m_emitAtPointsRows, 4);
    EXPECT_EQ(copy.m_circle, 1);
    EXPECT_EQ(copy.m_selected, 1);
    EXPECT_EQ(copy.m_name, "sparks");

    // Bounce, active and angle keep a fresh emitter's values, the velocity track keeps its single
    // key, and no line points are copied.
    EXPECT_EQ(copy.m_bounce, 1.0f);
    EXPECT_EQ(copy.m_active, 1.0f);
    EXPECT_EQ(copy.m_angle, 0.0f);
    EXPECT_EQ(copy.m_tracks[PROP_VELOCITY].size(), 1u);
    EXPECT_TRUE(copy.m_linePoints.empty());
}

TEST_F(EmitterTest, CopyTracksReplacesOnlyTheSelectedTracksWithKeysOfItsOwn)
{
    CEmitter source;
    // Each track gets 100 + track at frame 0 and 200 + track at frame 8, so every track's keys
    // differ from a fresh emitter's and from the other tracks'.
    for (int track = 0; track < CEmitter::kTrackCount; ++track)
        SetKeys(source.m_tracks[track], {{0, 100.0f + track}, {8, 200.0f + track}});
    const CEmitter untouched;

    const struct
    {
        std::uint32_t mask;
        std::vector<int> copiedTracks;
    } cases[] = {
        {TRACKMASK_TINT_COLOR, {}},
        {0x10000, {PROP_RADIUS_X}},
        {0x20000 | 0x4000 | 0x1, {PROP_LIFE, PROP_ANGLE, PROP_RADIUS_Y}},
    };
    for (const auto& c : cases)
    {
        CEmitter copy;
        copy.CopyTracks(source, c.mask);
        for (int track = 0; track < CEmitter::kTrackCount; ++track)
        {
            const bool copied = std::find(c.copiedTracks.begin(), c.copiedTracks.end(), track) != c.copiedTracks.end();
            const CEmitter& expected = copied ? source : untouched;
            EXPECT_EQ(KeysOf(copy.m_tracks[track]), KeysOf(expected.m_tracks[track]))
                << "mask " << std::hex << c.mask << std::dec << ", track " << track;
        }
    }

    CEmitter copy;
    copy.CopyTracks(source, TRACKMASK_ALL);
    for (int track = 0; track < CEmitter::kTrackCount; ++track)
    {
        ASSERT_EQ(copy.m_tracks[track].size(), 2u);
        // Copied keys are new objects, not the source's.
        EXPECT_NE(copy.m_tracks[track][0].get(), source.m_tracks[track][0].get());
    }
    source.m_tracks[PROP_SIZE][1]->m_value = -1.0f;
    // Changing the source afterwards leaves the copy with the 200 + track value it was given.
    EXPECT_EQ(copy.m_tracks[PROP_SIZE][1]->m_value, 202.0f);
}

TEST_F(EmitterTest, ResetShapeGeometryGivesANewLineItsTwoPoints)
{
    CEmitter emitter;
    emitter.m_shape = EMITTER_SHAPE_LINE;
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(5.0f, 5.0f));
    // The single point is replaced: with 0.5 the new line runs from x -20 to 20 at y 0.
    emitter.ResetShapeGeometry(0.5f);
    ASSERT_EQ(emitter.m_linePoints.size(), 2u);
    EXPECT_EQ(emitter.m_linePoints[0]->m_x, -20.0f);
    EXPECT_EQ(emitter.m_linePoints[1]->m_x, 20.0f);
    EXPECT_EQ(emitter.m_linePoints[1]->m_y, 0.0f);
}

TEST_F(EmitterTest, ResetShapeGeometryMakesANewEllipseACircleOnlyWhileItsRadiiAreNotAnimated)
{
    CEmitter fresh;
    fresh.m_shape = EMITTER_SHAPE_ELLIPSE;
    // With 2.0 the new circle gets both radii 60; one key on radius X shows the values were set
    // without adding keys.
    fresh.ResetShapeGeometry(2.0f);
    EXPECT_EQ(fresh.m_circle, 1);
    EXPECT_EQ(fresh.m_radiusX, 60.0f);
    EXPECT_EQ(fresh.m_radiusY, 60.0f);
    EXPECT_EQ(fresh.m_tracks[PROP_RADIUS_X].size(), 1u);

    CEmitter animated;
    // A key at frame 10 animates radius Y, so the reset leaves no circle and radius X at its
    // default of 10.
    SetValueKey(animated.m_tracks[PROP_RADIUS_Y], 10, 25.0f);
    animated.m_shape = EMITTER_SHAPE_ELLIPSE;
    animated.ResetShapeGeometry(1.0f);
    EXPECT_EQ(animated.m_circle, 0);
    EXPECT_EQ(animated.m_radiusX, 10.0f);

    CEmitter area;
    area.m_shape = EMITTER_SHAPE_AREA;
    // An area gets no circle, keeps the default radius and gets no line points.
    area.ResetShapeGeometry(1.0f);
    EXPECT_EQ(area.m_circle, 0);
    EXPECT_EQ(area.m_radiusX, 10.0f);
    EXPECT_TRUE(area.m_linePoints.empty());
}

TEST_F(EmitterTest, AWorkingCopyOfALibraryEllipseKeepsItsTwoRadii)
{
    // The library emitter as the editor leaves it: chosen as an ellipse, then given two radii.
    CEmitter library;
    library.m_shape = EMITTER_SHAPE_ELLIPSE;
    library.ResetShapeGeometry(1.0f);
    library.m_circle = 0;
    SetKeys(library.m_tracks[PROP_RADIUS_X], {{0, 20.0f}});
    SetKeys(library.m_tracks[PROP_RADIUS_Y], {{0, 40.0f}});
    library.m_radiusX = 20.0f;
    library.m_radiusY = 40.0f;

    CEmitter workingCopy;
    workingCopy.CopySettings(library);
    workingCopy.CopyTracks(library, TRACKMASK_ALL);
    // The copy is already an ellipse when reset, so it keeps circle 0 and the radii 20 and 40.
    workingCopy.ResetShapeGeometry(1.0f);
    EXPECT_EQ(workingCopy.m_circle, 0);
    EXPECT_EQ(workingCopy.m_radiusX, 20.0f);
    EXPECT_EQ(workingCopy.m_radiusY, 40.0f);

    // Written back, the library emitter is unchanged; switching the copy away and back to an
    // ellipse still starts it as a circle.
    library.CopySettings(workingCopy);
    EXPECT_EQ(library.m_circle, 0);
    workingCopy.m_shape = EMITTER_SHAPE_POINT;
    // Going to a point and back to an ellipse makes it start as a circle again, with radius 30 for
    // a factor of 1.0.
    workingCopy.ResetShapeGeometry(1.0f);
    workingCopy.m_shape = EMITTER_SHAPE_ELLIPSE;
    workingCopy.ResetShapeGeometry(1.0f);
    EXPECT_EQ(workingCopy.m_circle, 1);
    EXPECT_EQ(workingCopy.m_radiusX, 30.0f);
}

TEST_F(EmitterTest, DeleteTrackKeyNeverDeletesTheFirstKeyNorActsOnOtherTracks)
{
    CEmitter emitter;
    SetKeys(emitter.m_tracks[PROP_RADIUS_Y], {{0, 1.0f}, {5, 2.0f}, {9, 3.0f}});
    // The key at 5 goes; the key at frame 0 stays, and track numbers kTrackCount and -1 change
    // nothing.
    emitter.DeleteTrackKey(5, PROP_RADIUS_Y);
    emitter.DeleteTrackKey(0, PROP_RADIUS_Y);
    emitter.DeleteTrackKey(9, CEmitter::kTrackCount);
    emitter.DeleteTrackKey(9, -1);
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_RADIUS_Y]), (Keys{{0, 1.0f}, {9, 3.0f}}));
}

class EmitterWithParticleTypeTest : public EmitterFixture
{
protected:
    // The folder, its type and one particle type exist before the emitter is made, so its
    // constructor picks that type.
    void SetUp() override
    {
        EmitterFixture::SetUp();
        CEmitterType& type = *AddFolder(1).m_emitterTypes[0];
        type.m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        m_emitter = std::make_unique<CEmitter>();
        ASSERT_EQ(m_emitter->m_emitterType, &type);
    }

    // The particle type's size track, reached through the emitter's own type, so the tests below
    // change what the emitter sees.
    CDataTrack& ParticleSizeTrack() { return *m_emitter->m_emitterType->m_particleTypes[0]->ValueTrack(PROP_PT_SIZE); }

    std::unique_ptr<CEmitter> m_emitter;
};

TEST_F(EmitterWithParticleTypeTest, LastKeyFrameCountsOnlyAnimatedTracksAndTheParticleTypes)
{
    // With only frame-0 keys no frame counts as last.
    EXPECT_EQ(m_emitter->GetLastKeyFrame(), -1);
    SetValueKey(m_emitter->m_tracks[PROP_ZOOM], 25, 2.0f);
    // Position keys at 90 and 120 do not count; only the zoom key at 25 does.
    SetPositionPathKey(m_emitter->m_positionKeys, 90, 0.0f, 0.0f);
    SetPositionPathKey(m_emitter->m_positionKeys, 120, 0.0f, 0.0f);
    EXPECT_EQ(m_emitter->GetLastKeyFrame(), 25);
    // A particle type's key later than every emitter key raises the result to 40.
    SetValueKey(ParticleSizeTrack(), 40, 3.0f);
    EXPECT_EQ(m_emitter->GetLastKeyFrame(), 40);
}

TEST_F(EmitterWithParticleTypeTest, ShiftKeysLaterHoldsTheStartValueUntilTheMovedKeys)
{
    CEmitter& emitter = *m_emitter;
    SetKeys(emitter.m_tracks[PROP_SIZE], {{0, 1.0f}, {5, 2.0f}});
    SetKeys(ParticleSizeTrack(), {{0, 8.0f}, {4, 9.0f}});
    SetPositionPathKey(emitter.m_positionKeys, 3, 0.0f, 0.0f);

    // A shift of 0 changes nothing.
    emitter.ShiftKeysLater(0);
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_SIZE]), (Keys{{0, 1.0f}, {5, 2.0f}}));

    // Keys after frame 0 move 10 later and a new key at 10 repeats the frame-0 value: {0:1, 5:2}
    // becomes {0:1, 10:1, 15:2}.
    emitter.ShiftKeysLater(10);
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_SIZE]), (Keys{{0, 1.0f}, {10, 1.0f}, {15, 2.0f}}));
    // A track with only its frame-0 key gets no extra key.
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_LIFE]), (Keys{{0, 1.0f}}));
    EXPECT_EQ(KeysOf(ParticleSizeTrack()), (Keys{{0, 8.0f}, {10, 8.0f}, {14, 9.0f}}));
    // Position keys are not moved.
    EXPECT_EQ(emitter.m_positionKeys[0]->m_frame, 3);
}

TEST_F(EmitterWithParticleTypeTest, ShiftKeysToFirstActiveFrameMovesEverythingBySoThatActiveStartsAtZero)
{
    CEmitter& emitter = *m_emitter;
    // Active starts at frame 20, so every track and position key moves 20 frames earlier.
    SetKeys(emitter.m_tracks[PROP_ACTIVE], {{20, 1.0f}, {40, 0.0f}});
    SetKeys(emitter.m_tracks[PROP_SIZE], {{0, 1.0f}, {10, 2.0f}, {30, 3.0f}});
    SetKeys(ParticleSizeTrack(), {{0, 8.0f}, {25, 9.0f}});
    SetPositionPathKey(emitter.m_positionKeys, 5, 1.0f, 0.0f);
    SetPositionPathKey(emitter.m_positionKeys, 15, 2.0f, 0.0f);
    SetPositionPathKey(emitter.m_positionKeys, 60, 3.0f, 0.0f);
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>());
    emitter.m_linePoints[0]->SetKey(0, 0.0f, 0.0f);
    emitter.m_linePoints[0]->SetKey(50, 1.0f, 0.0f);

    // In each track the last key at or before frame 20 moves to frame 0 and earlier keys are
    // dropped: size {0:1, 10:2, 30:3} becomes {0:2, 10:3}, and particle size {0:8, 25:9} becomes
    // {0:8, 5:9}.
    emitter.ShiftKeysToFirstActiveFrame();
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_ACTIVE]), (Keys{{0, 1.0f}, {20, 0.0f}}));
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_SIZE]), (Keys{{0, 2.0f}, {10, 3.0f}}));
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_LIFE]), (Keys{{0, 1.0f}}));
    EXPECT_EQ(KeysOf(ParticleSizeTrack()), (Keys{{0, 8.0f}, {5, 9.0f}}));
    // Position keys 5, 15 and 60 become two: the key from 15 (x = 2) at 0, and 60 moved to 40.
    ASSERT_EQ(emitter.m_positionKeys.size(), 2u);
    EXPECT_EQ(emitter.m_positionKeys[0]->m_x, 2.0f);
    EXPECT_EQ(emitter.m_positionKeys[1]->m_frame, 40);
    // Line point keys are not moved.
    EXPECT_EQ(emitter.m_linePoints[0]->m_keys[1]->m_frame, 50);

    // Active now starts at frame 0, so a second call changes nothing.
    emitter.ShiftKeysToFirstActiveFrame();
    EXPECT_EQ(KeysOf(emitter.m_tracks[PROP_SIZE]), (Keys{{0, 2.0f}, {10, 3.0f}}));
}

} // namespace
