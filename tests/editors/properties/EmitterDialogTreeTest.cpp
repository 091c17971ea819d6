/*
 * Checks the flat lists that StageEmitterDialogItems and LibraryDialogItems build for the emitter
 * dialog's tree, each item holding depth, text, image and data, with a parent listed before its
 * children. TypeWith makes emitter types with named particle types, and ExpectParticleType walks
 * the 24 items of one particle type and returns where the next entry starts, so checks can chain
 * down the list.
 */
#include <gtest/gtest.h>

#include "editors/properties/EmitterDialogTree.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// The particle-type property ids in the tree's order, and their images.
const int kParticleTypeIds[] = {100, 101, 102, 103, 104, 105, 106, 107, 116, 108, 109, 110,
                                111, 112, 113, 114, 115, 117, 118, 119, 120, 121, 122};

// For example 103 gives 6, 110 gives 10, 116 gives 16 and 120 gives 14.
int ParticleTypeImage(int id)
{
    if (id == 116)
        return 16;
    if (id >= 117)
        return 14;
    return id >= 108 ? 10 : 6;
}

// Particle types are added in the order given, so index 0 holds the first name.
std::unique_ptr<CEmitterType> TypeWith(std::initializer_list<const char*> particleTypeNames, const char* name)
{
    auto type = std::make_unique<CEmitterType>();
    type->m_name = name;
    for (const char* particleTypeName : particleTypeNames)
    {
        type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        type->m_particleTypes.back()->m_name = particleTypeName;
    }
    return type;
}

// Checks the particle-type item at `at` and its 23 property items; returns the index after them.
std::size_t ExpectParticleType(const CHierarchyItems& items, std::size_t at, int depth, const std::string& name, int index)
{
    // A particle-type item has image 4 and data 10000 plus its index in m_particleTypes; its
    // properties sit one level deeper.
    EXPECT_EQ(items.at(at), (CHierarchyItem{depth, name, 4, 10000 + index}));
    for (int id : kParticleTypeIds)
    {
        ++at;
        EXPECT_EQ(items.at(at).depth, depth + 1) << id;
        EXPECT_EQ(items.at(at).data, id);
        EXPECT_EQ(items.at(at).image, ParticleTypeImage(id)) << id;
    }
    return at + 1;
}

class EmitterDialogTreeTest : public ::testing::Test
{
protected:
    CGlintmoteApp m_app;
};

} // namespace

TEST_F(EmitterDialogTreeTest, StageAreaEmitterWithTwoParticleTypes)
{
    auto type = TypeWith({"sparks", "smoke"}, "fire");
    CEmitter emitter;
    emitter.m_name = "torch";
    emitter.m_shape = EMITTER_SHAPE_AREA;
    emitter.m_emitterType = type.get();

    const CHierarchyItems items = StageEmitterDialogItems(emitter);
    // One emitter item, 17 property items and 24 per particle type: 1 + 17 + 48 = 66.
    ASSERT_EQ(items.size(), 1u + 17u + 2u * 24u);
    EXPECT_EQ(items[0], (CHierarchyItem{0, "torch", 1, 0}));
    for (int id = 0; id < 17; ++id)
    {
        EXPECT_EQ(items[1 + id].depth, 1);
        EXPECT_EQ(items[1 + id].data, id);
    }
    // Property ids 0 to 16 run in order, from "life" at id 0 to "width" at 15 and "height" at 16.
    EXPECT_EQ(items[1].text, "life");
    EXPECT_EQ(items[16].text, "width");
    EXPECT_EQ(items[17].text, "height");
    // The last particle type of the array comes first.
    std::size_t at = ExpectParticleType(items, 18, 1, "smoke", 1);
    at = ExpectParticleType(items, at, 1, "sparks", 0);
    EXPECT_EQ(at, items.size());
}

TEST_F(EmitterDialogTreeTest, StageLineEmitterHasNoPointsFolder)
{
    auto type = TypeWith({"dust"}, "trail");
    CEmitter emitter;
    emitter.m_shape = EMITTER_SHAPE_LINE;
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>());
    emitter.m_emitterType = type.get();

    const CHierarchyItems items = StageEmitterDialogItems(emitter);
    // A line emitter lists only ids 0 to 14, so the last property item holds 14 and no item
    // follows for its line point.
    ASSERT_EQ(items.size(), 1u + 15u + 24u);
    EXPECT_EQ(items[15].data, 14);
    ExpectParticleType(items, 16, 1, "dust", 0);
}

TEST_F(EmitterDialogTreeTest, LibraryFoldersHoldTheirEmitterTypes)
{
    std::vector<std::unique_ptr<CEmitterGroup>> folders;
    for (const char* name : {"Fire", "Water"})
    {
        folders.push_back(std::make_unique<CEmitterGroup>());
        folders.back()->m_name = name;
    }
    // Folder 0: a circle with two particle types and a point with one; folder 1: an ellipse.
    const struct
    {
        int folder;
        const char* name;
        std::initializer_list<const char*> particleTypes;
        int shape;
        int circle;
    } emitters[] = {
        {0, "flame", {"core", "glow"}, EMITTER_SHAPE_ELLIPSE, 1},
        {0, "spark", {"hot"}, EMITTER_SHAPE_POINT, 0},
        {1, "fountain", {"drop"}, EMITTER_SHAPE_ELLIPSE, 0},
    };
    for (const auto& e : emitters)
    {
        folders[e.folder]->m_emitterTypes.push_back(TypeWith(e.particleTypes, e.name));
        auto emitter = std::make_unique<CEmitter>();
        emitter->m_shape = e.shape;
        emitter->m_circle = e.circle;
        // Library emitters need not point at their type: the tree takes it from the folder.
        emitter->m_emitterType = nullptr;
        folders[e.folder]->m_emitters.push_back(std::move(emitter));
    }

    const CHierarchyItems items = LibraryDialogItems(folders);
    // Folder, then per emitter its item, 15 properties, shape items and 24 per particle type.
    const std::size_t flame = 1, spark = flame + 1 + 16 + 48, water = spark + 1 + 15 + 24, fountain = water + 1;
    ASSERT_EQ(items.size(), fountain + 1 + 17 + 24);

    // Folder items have image 15 and their folder index as data, 0 here and 1 for Water; emitter
    // items have image 1 and their index in the folder.
    EXPECT_EQ(items[0], (CHierarchyItem{0, "Fire", 15, 0}));
    EXPECT_EQ(items[flame], (CHierarchyItem{1, "flame", 1, 0}));
    EXPECT_EQ(items[flame + 15].data, 14);
    // The circle's radius item follows the 15 common properties, with image 12 and data 15.
    EXPECT_EQ(items[flame + 16], (CHierarchyItem{2, "radius", 12, 15}));
    std::size_t at = ExpectParticleType(items, flame + 17, 2, "glow", 1);
    EXPECT_EQ(ExpectParticleType(items, at, 2, "core", 0), spark);

    EXPECT_EQ(items[spark], (CHierarchyItem{1, "spark", 1, 1}));
    EXPECT_EQ(items[spark + 15].data, 14);
    EXPECT_EQ(ExpectParticleType(items, spark + 16, 2, "hot", 0), water);

    EXPECT_EQ(items[water], (CHierarchyItem{0, "Water", 15, 1}));
    EXPECT_EQ(items[fountain], (CHierarchyItem{1, "fountain", 1, 0}));
    // An ellipse that is not a circle gets x radius and y radius items instead of one radius.
    EXPECT_EQ(items[fountain + 16].text, "x radius");
    EXPECT_EQ(items[fountain + 17].text, "y radius");
    ExpectParticleType(items, fountain + 18, 2, "drop", 0);
}
