/*
 * Tests the structural edits on the emitter library and on project emitter types: appending and
 * deleting folders and emitters, copying, deleting and swapping particle types, showing one
 * particle type, and adding a stage emitter to the library. Every test starts from the fixture's
 * library and project, built fresh for each test. The helpers build one-frame shapes, particle
 * types and key tracks, and read back names and keys as plain values for comparison. Shapes are
 * told apart in two ways: by pointer, to see whether a particle type shows a library shape, a
 * project shape or a new copy; and by pixel values, which decide whether a project shape has an
 * identical library twin. The calls that pass true as their last argument work on project emitter
 * types and project shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/properties/EmitterStructureEdits.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"
#include "model/emitters/Emitter.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// A one-frame grey shape of 2 x 2 pixels all of `value`: shapes of different values differ.
std::unique_ptr<CMultiTexture> Shape(std::uint8_t value, const char* name)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = 2;
    frame->m_height = 2;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = 2;
    // Equal values give equal pixels. The project dot (10) therefore matches the library dot (10),
    // while the ring (30) and the shape of value 40 match no shape of the other side.
    frame->m_pixels.assign(4, value);
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = name;
    shape->m_frames.push_back(std::move(frame));
    return shape;
}

// Stores only the raw pointer, so the shape must be owned by a shape folder or by the project
// shape list for as long as the particle type points at it.
std::unique_ptr<CEmParticleType> ParticleType(const char* name, CMultiTexture* shape)
{
    auto particleType = std::make_unique<CEmParticleType>();
    particleType->m_name = name;
    particleType->m_shape = shape;
    return particleType;
}

// Names in list order, so that order changes made by copies, deletions and swaps show up as
// differences between vectors.
std::vector<std::string> Names(const CEmitterType& type)
{
    std::vector<std::string> names;
    for (const auto& particleType : type.m_particleTypes)
        names.push_back(particleType->m_name);
    return names;
}

// The frame and value of every key of a track.
std::vector<std::pair<int, float>> Keys(const CDataTrack& track)
{
    std::vector<std::pair<int, float>> keys;
    for (const auto& key : track)
        keys.emplace_back(key->m_frame, key->m_value);
    return keys;
}

// Replaces every key with the given ones, in the order given; nothing here sorts them by frame.
// Each key is built from its value, and its frame is set afterwards.
void SetKeys(CDataTrack& track, std::initializer_list<std::pair<int, float>> keys)
{
    track.clear();
    for (const auto& [frame, value] : keys)
    {
        track.push_back(std::make_unique<CDataKey>(value));
        track.back()->m_frame = frame;
    }
}

// Tells by identity, not by content, whether the project still owns this exact shape object; a
// content twin does not count.
bool IsProjectShape(const CGlintmoteApp& app, const CMultiTexture* shape)
{
    return std::any_of(app.m_projectShapes.begin(), app.m_projectShapes.end(),
                       [shape](const auto& projectShape) { return projectShape.get() == shape; });
}

// A library of two shape folders (the first empty, the second with shapes of value 10 and 20)
// and one emitter folder holding "flame", and a project with shapes of value 10 and 30.
class EmitterStructureEditsTest : public ::testing::Test
{
protected:
    EmitterStructureEditsTest()
    {
        for (const char* name : {"Empty", "Basic"})
        {
            m_app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());
            m_app.m_shapeFolders.back()->m_name = name;
        }
        m_app.m_shapeFolders[1]->m_shapes.push_back(Shape(10, "dot"));
        m_app.m_shapeFolders[1]->m_shapes.push_back(Shape(20, "star"));

        m_app.m_emitterFolders.push_back(std::make_unique<CEmitterGroup>());
        auto type = std::make_unique<CEmitterType>();
        type->m_name = "flame";
        // LibraryShape reads from m_shapeFolders[1], so the shape folders must be filled before
        // the particle types are built here.
        type->m_particleTypes.push_back(ParticleType("core", LibraryShape(0)));
        type->m_particleTypes.push_back(ParticleType("glow", LibraryShape(1)));
        auto emitter = std::make_unique<CEmitter>();
        emitter->m_tintRed = 10;
        emitter->m_shape = EMITTER_SHAPE_AREA;
        // Track 5 gets a key of 3.5 at frame 12. The copy test checks that this key survives in
        // the copied emitter.
        SetValueKey(emitter->m_tracks[5], 12, 3.5f);
        Folder().m_emitterTypes.push_back(std::move(type));
        Folder().m_emitters.push_back(std::move(emitter));
        // Folder 0 is selected, so AddEmitterToLibrary appends to Folder() unless a test changes
        // the selection.
        m_app.m_selectedLibraryFolder = 0;

        m_app.m_projectShapes.push_back(Shape(10, "project dot"));
        m_app.m_projectShapes.push_back(Shape(30, "project ring"));
    }

    CEmitterGroup& Folder() { return *m_app.m_emitterFolders[0]; }
    CMultiTexture* LibraryShape(int index) { return m_app.m_shapeFolders[1]->m_shapes[index].get(); }
    CMultiTexture* ProjectShape(int index) { return m_app.m_projectShapes[index].get(); }

    // A project emitter type of particle types with the given names and shapes.
    CEmitterType& ProjectType(std::initializer_list<std::pair<const char*, CMultiTexture*>> particleTypes)
    {
        auto type = std::make_unique<CEmitterType>();
        for (const auto& [name, shape] : particleTypes)
            type->m_particleTypes.push_back(ParticleType(name, shape));
        // The returned reference stays valid after more types are pushed, because the vector moves
        // only the unique_ptrs and not the types they own.
        m_app.m_projectEmitterTypes.push_back(std::move(type));
        return *m_app.m_projectEmitterTypes.back();
    }

    CGlintmoteApp m_app;
};

} // namespace

TEST_F(EmitterStructureEditsTest, FoldersAreAppendedNamedAndDeletedByIndex)
{
    // Each call returns the new folder's index; the fixture already holds one folder, so the first
    // call returns 1.
    EXPECT_EQ(AppendLibraryFolder(m_app), 1);
    EXPECT_EQ(AppendLibraryFolder(m_app), 2);
    EXPECT_EQ(m_app.m_emitterFolders[2]->m_name, "New Folder");
    m_app.m_emitterFolders[2]->m_name = "third";

    // Removes the first appended folder. The fixture's folder and its emitter type stay at index
    // 0, and "third" moves down to index 1.
    DeleteLibraryFolder(m_app, 1);
    ASSERT_EQ(m_app.m_emitterFolders.size(), 2u);
    EXPECT_EQ(m_app.m_emitterFolders[0]->m_emitterTypes.size(), 1u);
    EXPECT_EQ(m_app.m_emitterFolders[1]->m_name, "third");
    // Both indices are out of range now that only two folders remain, so neither call deletes
    // anything.
    DeleteLibraryFolder(m_app, 2);
    DeleteLibraryFolder(m_app, -1);
    EXPECT_EQ(m_app.m_emitterFolders.size(), 2u);
}

TEST_F(EmitterStructureEditsTest, LibraryEmitterCopySharesShapesAndCopiesSettingsAndTracks)
{
    // The copy takes its id from the counter, which then steps once: 7 becomes the id and the
    // counter becomes 8.
    m_app.m_libraryCounter = 7;
    ASSERT_EQ(AppendLibraryEmitter(m_app, 0, 0, "Copy of flame"), 1);

    const CEmitterType& source = *Folder().m_emitterTypes[0];
    const CEmitterType& copy = *Folder().m_emitterTypes[1];
    EXPECT_EQ(copy.m_name, "Copy of flame");
    EXPECT_EQ(copy.m_id, 7);
    EXPECT_EQ(m_app.m_libraryCounter, 8u);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"core", "glow"}));
    // Particle types are new objects, but their shape pointers still point at the same library
    // shapes.
    EXPECT_NE(copy.m_particleTypes[0].get(), source.m_particleTypes[0].get());
    EXPECT_EQ(copy.m_particleTypes[0]->m_shape, LibraryShape(0));
    EXPECT_EQ(copy.m_particleTypes[1]->m_shape, LibraryShape(1));

    // Emitters sit at the same index as their emitter types, so the copy's emitter is at index 1.
    const CEmitter& emitter = *Folder().m_emitters[1];
    EXPECT_EQ(emitter.m_tintRed, 10);
    EXPECT_EQ(emitter.m_shape, EMITTER_SHAPE_AREA);
    EXPECT_EQ(Keys(emitter.m_tracks[5]), Keys(Folder().m_emitters[0]->m_tracks[5]));
    EXPECT_EQ(Keys(emitter.m_tracks[5]).back(), std::make_pair(12, 3.5f));
}

TEST_F(EmitterStructureEditsTest, NewLibraryEmitterHasOneWhiteOpaqueParticleTypeWithTheFirstShape)
{
    m_app.m_libraryCounter = 3;
    // A source index of -1 makes a fresh emitter instead of a copy.
    ASSERT_EQ(AppendLibraryEmitter(m_app, 0, -1, "New Emitter"), 1);
    const CEmitterType& type = *Folder().m_emitterTypes[1];
    EXPECT_EQ(type.m_name, "New Emitter");
    EXPECT_EQ(type.m_id, 3);
    ASSERT_EQ(type.m_particleTypes.size(), 1u);
    const CEmParticleType& particleType = *type.m_particleTypes[0];
    ASSERT_EQ(particleType.m_colorPoints.size(), 1u);
    EXPECT_EQ(particleType.m_colorPoints[0]->m_red, 255);
    EXPECT_EQ(particleType.m_colorPoints[0]->m_green, 255);
    EXPECT_EQ(particleType.m_colorPoints[0]->m_blue, 255);
    ASSERT_EQ(particleType.m_alphaPoints.size(), 1u);
    EXPECT_EQ(particleType.m_alphaPoints[0]->m_alpha, 255);
    // The first shape folder is empty: the first shape is the second folder's.
    EXPECT_EQ(particleType.m_shape, LibraryShape(0));
    EXPECT_EQ(Folder().m_emitters.size(), 2u);

    // Indices that name nothing change nothing.
    EXPECT_EQ(AppendLibraryEmitter(m_app, 1, -1, "x"), -1);
    EXPECT_EQ(AppendLibraryEmitter(m_app, 0, 2, "x"), -1);
    // Only the one successful append stepped the counter, from 3 to 4; the failed calls consumed
    // no id.
    EXPECT_EQ(m_app.m_libraryCounter, 4u);
    EXPECT_EQ(Folder().m_emitterTypes.size(), 2u);

    // Deleting type 0 also removes its emitter, so both lists shrink together.
    DeleteLibraryEmitter(m_app, 0, 0);
    ASSERT_EQ(Folder().m_emitterTypes.size(), 1u);
    EXPECT_EQ(Folder().m_emitterTypes[0]->m_name, "New Emitter");
    EXPECT_EQ(Folder().m_emitters.size(), 1u);
    // After that deletion only index 0 exists, so index 1 deletes nothing.
    DeleteLibraryEmitter(m_app, 0, 1);
    EXPECT_EQ(Folder().m_emitterTypes.size(), 1u);
}

TEST_F(EmitterStructureEditsTest, ParticleTypesAreCopiedDeletedAndSwappedByIndex)
{
    CEmitterType& type = *Folder().m_emitterTypes[0];
    // A copy goes to the end of the list with "Copy of " before its name, and the call returns its
    // index.
    EXPECT_EQ(AppendParticleType(m_app, type, 1, false), 2);
    EXPECT_EQ(AppendParticleType(m_app, type, 0, false), 3);
    EXPECT_EQ(Names(type), (std::vector<std::string>{"core", "glow", "Copy of glow", "Copy of core"}));
    EXPECT_EQ(type.m_particleTypes[2]->m_shape, LibraryShape(1));
    // Four types make indices 0 to 3 valid, so 4 appends nothing.
    EXPECT_EQ(AppendParticleType(m_app, type, 4, false), -1);

    // These types show library shapes, so no deletion here reports a dropped project shape.
    EXPECT_FALSE(DeleteParticleType(m_app, type, 1, false));
    EXPECT_EQ(Names(type), (std::vector<std::string>{"core", "Copy of glow", "Copy of core"}));
    EXPECT_FALSE(DeleteParticleType(m_app, type, 3, false));
    EXPECT_EQ(type.m_particleTypes.size(), 3u);

    // Swapping 0 and 2 of {"core", "Copy of glow", "Copy of core"} exchanges the two ends.
    SwapParticleTypes(type, 0, 2);
    EXPECT_EQ(Names(type), (std::vector<std::string>{"Copy of core", "Copy of glow", "core"}));
    // Index 3 is out of range, and the order stays as it was.
    SwapParticleTypes(type, 2, 3);
    EXPECT_EQ(Names(type), (std::vector<std::string>{"Copy of core", "Copy of glow", "core"}));
}

TEST_F(EmitterStructureEditsTest, BirthStateFollowsTheParticleTypesAfterADeletion)
{
    // Type "d" at index 3 is a single-particle type. The living particle belongs to "b", the type
    // that is deleted next.
    CEmitterType& type = ProjectType({{"a", nullptr}, {"b", nullptr}, {"c", nullptr}, {"d", nullptr}});
    type.m_particleTypes[3]->m_singleParticle = 1;
    CEmitter emitter;
    emitter.m_emitterType = &type;
    RestartBirthState(emitter);
    emitter.m_particles.emplace_back();
    emitter.m_particles.back().m_type = type.m_particleTypes[1].get();
    emitter.m_particles.back().m_life = 1.0f;

    DeleteParticleType(m_app, type, 1, true);
    RestartBirthState(emitter);
    // Restarting after the deletion drops the particle of the deleted type. It leaves one
    // accumulator for each of the three remaining types, and one single state that follows "d" to
    // its new index, 2.
    EXPECT_TRUE(emitter.m_particles.empty());
    EXPECT_EQ(emitter.m_accumulators.size(), 3u);
    ASSERT_EQ(emitter.m_singleStates.size(), 1u);
    EXPECT_EQ(emitter.m_singleStates[0]->m_type, type.m_particleTypes[2].get());
}

TEST_F(EmitterStructureEditsTest, StageNewParticleTypeShowsAProjectShape)
{
    CEmitterType& type = ProjectType({{"a", ProjectShape(1)}});
    // A new particle type takes the first library shape, the dot of value 10. The project dot is
    // its twin, so no project shape is added.
    ASSERT_EQ(AppendParticleType(m_app, type, -1, true), 1);
    // The library's first shape has its twin among the project shapes.
    EXPECT_EQ(type.m_particleTypes[1]->m_shape, ProjectShape(0));
    EXPECT_EQ(m_app.m_projectShapes.size(), 2u);

    // Inserting a shape of value 40 at the front of folder 1 makes it the first library shape. It
    // has no project twin, so the next append copies it into the project as a distinct object.
    m_app.m_shapeFolders[1]->m_shapes.insert(m_app.m_shapeFolders[1]->m_shapes.begin(), Shape(40, "new"));
    ASSERT_EQ(AppendParticleType(m_app, type, -1, true), 2);
    ASSERT_EQ(m_app.m_projectShapes.size(), 3u);
    EXPECT_EQ(type.m_particleTypes[2]->m_shape, ProjectShape(2));
    EXPECT_NE(ProjectShape(2), LibraryShape(0));
}

TEST_F(EmitterStructureEditsTest, StageDeletionDropsAProjectShapeOnlyWhenNoOneElseShowsIt)
{
    CMultiTexture* dot = ProjectShape(0);
    CMultiTexture* ring = ProjectShape(1);
    // The ring is shown twice in the edited type. The dot is shown here and in a second project
    // type. "d" shows a library shape.
    CEmitterType& edited = ProjectType({{"a", dot}, {"b", ring}, {"c", ring}, {"d", LibraryShape(1)}});
    ProjectType({{"e", dot}});

    // "b": "c" of the same type still shows the ring.
    EXPECT_FALSE(DeleteParticleType(m_app, edited, 1, true));
    EXPECT_TRUE(IsProjectShape(m_app, ring));
    // "c": the ring's last user.
    EXPECT_TRUE(DeleteParticleType(m_app, edited, 1, true));
    EXPECT_FALSE(IsProjectShape(m_app, ring));
    // "a": the other project type still shows the dot.
    EXPECT_FALSE(DeleteParticleType(m_app, edited, 0, true));
    EXPECT_TRUE(IsProjectShape(m_app, dot));
    // "d" shows a shape that is no project shape.
    EXPECT_FALSE(DeleteParticleType(m_app, edited, 0, true));
    EXPECT_TRUE(edited.m_particleTypes.empty());
    // Only the dot is left among the project shapes, because only the ring was dropped.
    EXPECT_EQ(m_app.m_projectShapes.size(), 1u);
}

TEST_F(EmitterStructureEditsTest, ShowSelectedOnlyEnablesOnlyTheSelectedType)
{
    CEmitterType& type = ProjectType({{"a", nullptr}, {"b", nullptr}, {"c", nullptr}});
    CEmitter emitter;
    emitter.m_emitterType = &type;
    emitter.m_particles.emplace_back();
    // The living particle shows that changing which types are enabled also clears the particles.
    emitter.m_particles.back().m_life = 1.0f;

    const auto enabled = [&type] {
        std::vector<int> flags;
        for (const auto& particleType : type.m_particleTypes)
            flags.push_back(particleType->m_enabled);
        return flags;
    };
    // Index 1 enables only "b". The call also clears the particles and rebuilds one accumulator
    // for each of the three types.
    ShowSelectedOnly(emitter, 1);
    EXPECT_EQ(enabled(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(emitter.m_particles.empty());
    EXPECT_EQ(emitter.m_accumulators.size(), 3u);
    ShowSelectedOnly(emitter, -1);
    EXPECT_EQ(enabled(), (std::vector<int>{1, 1, 1}));
    // Index 2 first enables only "c". The out-of-range index 3 then enables all types again, as -1
    // does.
    ShowSelectedOnly(emitter, 2);
    ShowSelectedOnly(emitter, 3);
    EXPECT_EQ(enabled(), (std::vector<int>{1, 1, 1}));
}

TEST_F(EmitterStructureEditsTest, AddToLibraryReusesAnIdenticalLibraryShape)
{
    CEmitterType& type = ProjectType({{"spark", ProjectShape(0)}});
    type.m_name = "stage type";
    CEmitter stage;
    stage.m_emitterType = &type;

    // An empty name gives the type the name "unnamed". The project dot matches the library dot by
    // pixels, so the library shape is reused, nothing is copied and shapesAdded stays false.
    const CAddToLibraryResult result = AddEmitterToLibrary(m_app, stage, "");
    EXPECT_EQ(result.folder, 0);
    EXPECT_EQ(result.emitter, 1);
    EXPECT_FALSE(result.shapesAdded);
    ASSERT_EQ(Folder().m_emitterTypes.size(), 2u);
    ASSERT_EQ(Folder().m_emitters.size(), 2u);
    const CEmitterType& added = *Folder().m_emitterTypes[1];
    EXPECT_EQ(added.m_name, "unnamed");
    EXPECT_EQ(added.m_particleTypes[0]->m_shape, LibraryShape(0));
    EXPECT_EQ(m_app.m_shapeFolders[0]->m_shapes.size(), 0u);
    EXPECT_EQ(m_app.m_shapeFolders[1]->m_shapes.size(), 2u);
    // The stage keeps its project shape.
    EXPECT_EQ(type.m_particleTypes[0]->m_shape, ProjectShape(0));

    // The returned emitter index leads straight to the type that was added with the name "spray".
    EXPECT_EQ(Folder().m_emitterTypes[AddEmitterToLibrary(m_app, stage, "spray").emitter]->m_name, "spray");
}

TEST_F(EmitterStructureEditsTest, AddToLibraryCopiesANewShapeIntoTheSelectedShapeFolder)
{
    struct Case
    {
        int selectedShapeFolder;
        std::size_t target;
    };
    // Each case pairs a selected shape folder with the folder expected to receive the copy. The
    // out-of-range selections -1 and 5 fall back to folder 0, as 0 itself does, and 1 goes to
    // folder 1.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{5, 0}})
    {
        const std::size_t before = m_app.m_shapeFolders[c.target]->m_shapes.size();
        // The ring (30) has no library twin, so it must be copied. Both particle types show it,
        // and they must end up sharing a single copy.
        CEmitterType& type = ProjectType({{"ring", ProjectShape(1)}, {"ring too", ProjectShape(1)}});
        CEmitter stage;
        stage.m_emitterType = &type;
        m_app.m_selectedShapeFolder = c.selectedShapeFolder;

        const CAddToLibraryResult result = AddEmitterToLibrary(m_app, stage, "ring");
        EXPECT_TRUE(result.shapesAdded) << c.selectedShapeFolder;
        auto& shapes = m_app.m_shapeFolders[c.target]->m_shapes;
        // Both particle types show the one copy.
        ASSERT_EQ(shapes.size(), before + 1) << c.selectedShapeFolder;
        const CEmitterType& added = *Folder().m_emitterTypes[static_cast<std::size_t>(result.emitter)];
        EXPECT_EQ(added.m_particleTypes[0]->m_shape, shapes.back().get());
        EXPECT_EQ(added.m_particleTypes[1]->m_shape, shapes.back().get());
        EXPECT_NE(shapes.back().get(), ProjectShape(1));
        EXPECT_EQ(shapes.back()->m_frames[0]->m_pixels, ProjectShape(1)->m_frames[0]->m_pixels);

        // Take the copy out again so that the next case copies anew.
        shapes.pop_back();
    }
}

TEST_F(EmitterStructureEditsTest, AddToLibraryWithoutShapeFoldersMakesOne)
{
    // With no shape folder at all, the add creates one to hold the copied ring.
    m_app.m_shapeFolders.clear();
    CEmitterType& type = ProjectType({{"ring", ProjectShape(1)}});
    CEmitter stage;
    stage.m_emitterType = &type;
    const CAddToLibraryResult result = AddEmitterToLibrary(m_app, stage, "ring");
    EXPECT_TRUE(result.shapesAdded);
    ASSERT_EQ(m_app.m_shapeFolders.size(), 1u);
    ASSERT_EQ(m_app.m_shapeFolders[0]->m_shapes.size(), 1u);
    EXPECT_EQ(Folder().m_emitterTypes[1]->m_particleTypes[0]->m_shape, m_app.m_shapeFolders[0]->m_shapes[0].get());
}

TEST_F(EmitterStructureEditsTest, AddToLibraryShiftsKeysToTheFirstActiveFrame)
{
    CEmitterType& type = ProjectType({{"spark", ProjectShape(0)}});
    SetKeys(type.m_particleTypes[0]->m_tracks[0], {{0, 1.0f}, {60, 2.0f}});
    CEmitter stage;
    stage.m_emitterType = &type;
    stage.m_shape = EMITTER_SHAPE_ELLIPSE;
    stage.m_geometryShape = EMITTER_SHAPE_ELLIPSE;
    stage.m_radiusX = 55.0f;
    // The first key of the active track is at frame 40, so the library copy moves every key back
    // by 40. Active 100 becomes 60, velocity 70 becomes 30, and the particle key at 60 becomes 20;
    // keys at frame 0 stay at 0 and do not go negative.
    SetKeys(stage.m_tracks[PROP_ACTIVE], {{40, 1.0f}, {100, 0.0f}});
    SetKeys(stage.m_tracks[PROP_VELOCITY], {{0, 1.0f}, {70, 2.0f}});

    const CAddToLibraryResult result = AddEmitterToLibrary(m_app, stage, "late");
    const CEmitter& added = *Folder().m_emitters[static_cast<std::size_t>(result.emitter)];
    using Keyed = std::vector<std::pair<int, float>>;
    EXPECT_EQ(Keys(added.m_tracks[PROP_ACTIVE]), (Keyed{{0, 1.0f}, {60, 0.0f}}));
    EXPECT_EQ(Keys(added.m_tracks[PROP_VELOCITY]), (Keyed{{0, 1.0f}, {30, 2.0f}}));
    EXPECT_EQ(added.m_shape, EMITTER_SHAPE_ELLIPSE);
    const CEmitterType& addedType = *Folder().m_emitterTypes[static_cast<std::size_t>(result.emitter)];
    EXPECT_EQ(Keys(addedType.m_particleTypes[0]->m_tracks[0]), (Keyed{{0, 1.0f}, {20, 2.0f}}));
    // The stage emitter and its type keep their keys.
    EXPECT_EQ(Keys(stage.m_tracks[PROP_ACTIVE]), (Keyed{{40, 1.0f}, {100, 0.0f}}));
    EXPECT_EQ(Keys(type.m_particleTypes[0]->m_tracks[0]), (Keyed{{0, 1.0f}, {60, 2.0f}}));
}

TEST_F(EmitterStructureEditsTest, AddToLibraryNeedsASelectedFolder)
{
    CEmitterType& type = ProjectType({{"spark", ProjectShape(0)}});
    CEmitter stage;
    stage.m_emitterType = &type;
    // Folder 1 does not exist, so the result reports folder -1. A stage emitter without a type
    // reports emitter -1, and in both cases nothing is appended.
    m_app.m_selectedLibraryFolder = 1;
    EXPECT_EQ(AddEmitterToLibrary(m_app, stage, "x").folder, -1);
    m_app.m_selectedLibraryFolder = 0;
    stage.m_emitterType = nullptr;
    EXPECT_EQ(AddEmitterToLibrary(m_app, stage, "x").emitter, -1);
    EXPECT_EQ(Folder().m_emitterTypes.size(), 1u);
}

TEST_F(EmitterStructureEditsTest, AddToLibraryReportsTheFolderItAppendedTo)
{
    // A library emitter selection that folder 0 cannot hold but folder 1 can: making a new
    // emitter moves the selected folder to 1.
    AppendLibraryFolder(m_app);
    // Folder 1 gets two emitters, so only folder 1 holds an emitter at index 1.
    AppendLibraryEmitter(m_app, 1, -1, "one");
    AppendLibraryEmitter(m_app, 1, -1, "two");
    CEmitterType& type = ProjectType({{"spark", ProjectShape(0)}});
    CEmitter stage;
    stage.m_emitterType = &type;
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 1;

    // The result names folder 0, where the type was actually appended at index 1, whatever the
    // selection was moved to.
    const CAddToLibraryResult result = AddEmitterToLibrary(m_app, stage, "kept");
    EXPECT_EQ(result.folder, 0);
    EXPECT_EQ(result.emitter, 1);
    EXPECT_EQ(Folder().m_emitterTypes[1]->m_name, "kept");
}
