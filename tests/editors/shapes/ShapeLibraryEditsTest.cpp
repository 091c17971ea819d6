// Moving, deleting and measuring the library's shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/shapes/ShapeLibraryEdits.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// Folders named by `layout`'s keys with shapes named by its strings.
void MakeFolders(CShapeFolders& folders, const std::vector<std::pair<std::string, std::vector<std::string>>>& layout)
{
    // Clearing first lets a test rebuild an app's folders partway through.
    folders.clear();
    for (const auto& [folderName, shapeNames] : layout)
    {
        // Folders own their shapes through unique_ptr; the raw pointers used elsewhere point into
        // them.
        auto folder = std::make_unique<CTextureGroup>();
        folder->m_name = folderName;
        for (const std::string& name : shapeNames)
        {
            auto shape = std::make_unique<CMultiTexture>();
            shape->m_name = name;
            folder->m_shapes.push_back(std::move(shape));
        }
        folders.push_back(std::move(folder));
    }
}

std::vector<std::string> ShapeNames(const CTextureGroup& folder)
{
    std::vector<std::string> names;
    for (const auto& shape : folder.m_shapes)
        names.push_back(shape->m_name);
    return names;
}

std::vector<std::string> FolderNames(const CShapeFolders& folders)
{
    std::vector<std::string> names;
    for (const auto& folder : folders)
        names.push_back(folder->m_name);
    return names;
}

// One library emitter type whose particle types use `shapes`, in order.
CEmitterType& AddUsers(CGlintmoteApp& app, const std::vector<CMultiTexture*>& shapes)
{
    // Each call adds a new emitter group that holds one type.
    auto group = std::make_unique<CEmitterGroup>();
    auto type = std::make_unique<CEmitterType>();
    for (CMultiTexture* shape : shapes)
    {
        auto particleType = std::make_unique<CEmParticleType>();
        // Particle types point at shapes by raw pointer; these are the pointers a deletion has to
        // redirect.
        particleType->m_shape = shape;
        type->m_particleTypes.push_back(std::move(particleType));
    }
    // The reference is taken before the move; moving a unique_ptr leaves the object's address
    // unchanged, so the reference stays valid.
    CEmitterType& result = *type;
    group->m_emitterTypes.push_back(std::move(type));
    app.m_emitterFolders.push_back(std::move(group));
    return result;
}

CMultiTexture* Shape(CGlintmoteApp& app, int folder, int index)
{
    // No bounds check: callers pass indices that exist.
    return app.m_shapeFolders[static_cast<std::size_t>(folder)]->m_shapes[static_cast<std::size_t>(index)].get();
}

} // namespace

TEST(ShapeTreeMoves, ShapesLandRightAfterTheTargetOrFirstInTheTargetFolder)
{
    // A place is {folder, index}; a target index of -1 means the folder itself.
    struct Case
    {
        CShapePlace dragged;
        CShapePlace target;
        std::vector<std::string> first;
        std::vector<std::string> second;
        CShapePlace landed;
    };
    // Moving s3 onto s1 puts it right after s1, at index 2. Moving s1 onto s3 first shifts s3 down
    // to 2, so s1 lands at 3. A folder target puts the shape first. s0 dropped on t0 lands at
    // index 1 in B, and t1 moves to the front of A.
    const std::vector<Case> cases = {
        {{0, 3}, {0, 1}, {"s0", "s1", "s3", "s2"}, {"t0", "t1"}, {0, 2}},
        {{0, 1}, {0, 3}, {"s0", "s2", "s3", "s1"}, {"t0", "t1"}, {0, 3}},
        {{0, 2}, {0, -1}, {"s2", "s0", "s1", "s3"}, {"t0", "t1"}, {0, 0}},
        {{0, 0}, {1, 0}, {"s1", "s2", "s3"}, {"t0", "s0", "t1"}, {1, 1}},
        {{1, 1}, {0, -1}, {"t1", "s0", "s1", "s2", "s3"}, {"t0"}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        CShapeFolders folders;
        MakeFolders(folders, {{"A", {"s0", "s1", "s2", "s3"}}, {"B", {"t0", "t1"}}});
        // The result is where the shape landed, or empty when nothing moved.
        const std::optional<CShapePlace> landed = MoveLibraryShape(folders, c.dragged, c.target);
        ASSERT_TRUE(landed);
        EXPECT_EQ(*landed, c.landed);
        EXPECT_EQ(ShapeNames(*folders[0]), c.first);
        EXPECT_EQ(ShapeNames(*folders[1]), c.second);
    }
}

TEST(ShapeTreeMoves, FoldersLandRightAfterTheTargetFolder)
{
    struct Case
    {
        int dragged;
        int target;
        std::vector<std::string> order;
        int landed;
    };
    // D (3) dropped on B (1) lands at 2; A (0) dropped on C (2) lands at 2 too, since removing A
    // moves C down to 1.
    for (const Case& c : std::vector<Case>{{3, 1, {"A", "B", "D", "C"}, 2}, {0, 2, {"B", "C", "A", "D"}, 2}})
    {
        CShapeFolders folders;
        MakeFolders(folders, {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}});
        EXPECT_EQ(MoveShapeFolder(folders, c.dragged, c.target), c.landed);
        EXPECT_EQ(FolderNames(folders), c.order);
    }
}

TEST(ShapeTreeMoves, DropsOnThemselvesOrNowhereChangeNothing)
{
    CShapeFolders folders;
    MakeFolders(folders, {{"A", {"s0", "s1"}}, {"B", {"t0"}}});
    // A drop on the same place, on folder 5 (out of range) or on index 4 of the one-shape folder B
    // is refused, and nothing moves.
    EXPECT_FALSE(MoveLibraryShape(folders, {0, 1}, {0, 1}));
    EXPECT_FALSE(MoveLibraryShape(folders, {0, 1}, {5, -1}));
    EXPECT_FALSE(MoveLibraryShape(folders, {0, 1}, {1, 4}));
    EXPECT_FALSE(MoveShapeFolder(folders, 1, 1));
    EXPECT_FALSE(MoveShapeFolder(folders, 1, 7));
    EXPECT_EQ(ShapeNames(*folders[0]), (std::vector<std::string>{"s0", "s1"}));
    EXPECT_EQ(FolderNames(folders), (std::vector<std::string>{"A", "B"}));
}

TEST(ShapeDeletion, UsersGetTheFoldersLastOrPreviousShape)
{
    // Each pair gives the deleted index and the expected replacement: the previous shape if there
    // is one, otherwise the folder's last remaining shape, so deleting s0 gives s2.
    for (const auto& [deleted, replacement] : std::vector<std::pair<int, std::string>>{{0, "s2"}, {2, "s1"}, {1, "s0"}})
    {
        CGlintmoteApp app;
        MakeFolders(app.m_shapeFolders, {{"A", {"s0", "s1", "s2"}}});
        // Two particle types use the same shape, and both have to be redirected.
        CEmitterType& users = AddUsers(app, {Shape(app, 0, deleted), Shape(app, 0, deleted)});
        ASSERT_TRUE(DeleteLibraryShape(app, 0, deleted));
        for (const auto& particleType : users.m_particleTypes)
            EXPECT_EQ(particleType->m_shape->m_name, replacement) << "deleting shape " << deleted;
        // The deleted shape itself leaves the folder.
        EXPECT_EQ(app.m_shapeFolders[0]->m_shapes.size(), 2u);
    }
}

TEST(ShapeDeletion, TheOnlyShapeOfTheFirstFolderGivesItsUsersAnotherFoldersShape)
{
    CGlintmoteApp app;
    MakeFolders(app.m_shapeFolders, {{"A", {"only"}}, {"B", {}}, {"C", {"c0", "c1"}}});
    CMultiTexture* c0 = Shape(app, 2, 0);
    CEmitterType& users = AddUsers(app, {Shape(app, 0, 0), c0});
    // B is empty, so the users of A's only shape move to C's first shape, c0.
    ASSERT_TRUE(DeleteLibraryShape(app, 0, 0));
    EXPECT_EQ(users.m_particleTypes[0]->m_shape, c0);
    EXPECT_EQ(users.m_particleTypes[1]->m_shape, c0);
    // Folder A stays in the library, now empty.
    EXPECT_TRUE(app.m_shapeFolders[0]->m_shapes.empty());
}

TEST(ShapeDeletion, AFolderWhoseUsersHaveNowhereToGoStays)
{
    CGlintmoteApp app;
    MakeFolders(app.m_shapeFolders, {{"A", {"a0", "a1"}}, {"B", {}}});
    AddUsers(app, {Shape(app, 0, 1)});
    // A's shape a1 has a user and B has no shape to offer, so A can neither be deleted nor be
    // reported as deletable.
    EXPECT_FALSE(CanDeleteShapeFolder(app, 0));
    EXPECT_FALSE(DeleteShapeFolder(app, 0));
    EXPECT_EQ(FolderNames(app.m_shapeFolders), (std::vector<std::string>{"A", "B"}));

    // Without users it may go; so may a folder whose users find a shape elsewhere.
    EXPECT_TRUE(CanDeleteShapeFolder(app, 1));
    // New layout: B's only shape has a user, and A can offer it a0.
    MakeFolders(app.m_shapeFolders, {{"A", {"a0"}}, {"B", {"b0"}}});
    CEmitterType& users = AddUsers(app, {Shape(app, 1, 0)});
    CMultiTexture* a0 = Shape(app, 0, 0);
    ASSERT_TRUE(DeleteShapeFolder(app, 1));
    EXPECT_EQ(users.m_particleTypes[0]->m_shape, a0);
    EXPECT_FALSE(CanDeleteShapeFolder(app, 0)) << "the last folder stays";
}

TEST(ShapeMemory, LargeColourShapesCountIn64Bits)
{
    CTexture frame;
    frame.m_width = 4096;
    frame.m_height = 4096;
    frame.m_bitsPerPixel = 32;
    frame.m_hasColor = 1;
    // 4096 * 4096 * 100 = 1677721600 pixels: * 32 / 8 / 1024 = 6553600, and 1638400 twice.
    EXPECT_EQ(ShapeMemoryKB(frame, 100), 6553600 + 1638400 + 1638400);
    frame.m_hasColor = 0;
    frame.m_bitsPerPixel = 8;
    frame.m_width = 100;
    frame.m_height = 30;
    // 3000 * 3 = 9000 pixels: 9000 * 8 / 8 / 1024 = 8, 9000 / 1024 = 8.
    EXPECT_EQ(ShapeMemoryKB(frame, 3), 16);
}
