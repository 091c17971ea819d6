/*
 * Checks the library's drag rules on folder and type lists built by hand. A position is {folder,
 * type}, and type -1 stands for the folder itself. MoveLibraryItem returns where the item landed,
 * or nothing when it refuses, and Describe shows whether each type's emitter moved along with it.
 * The auto-scroll helpers are checked as plain functions of a pointer coordinate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/library/LibraryDropRules.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"

namespace
{
using Folders = std::vector<std::unique_ptr<CEmitterGroup>>;

// Folders "A" (types a0..a4) and "B" (b0, b1), "C" (c0); each library emitter's x is the
// position of its type's letter and number, so that the two arrays can be seen to move in step.
Folders MakeFolders()
{
    // New emitters look for the running application's library.
    static CGlintmoteApp app;
    Folders folders;
    const std::vector<std::pair<std::string, int>> layout = {{"A", 5}, {"B", 2}, {"C", 1}};
    for (std::size_t f = 0; f < layout.size(); ++f)
    {
        auto folder = std::make_unique<CEmitterGroup>();
        folder->m_name = layout[f].first;
        for (int t = 0; t < layout[f].second; ++t)
        {
            auto type = std::make_unique<CEmitterType>();
            // Each emitter's x is 100 * folder + type, so b1 gets x 101; Describe recomputes it
            // from the type's name.
            const char letter = static_cast<char>('a' + f);
            type->m_name = std::string(1, letter) + std::to_string(t);
            folder->m_emitterTypes.push_back(std::move(type));
            folder->m_emitters.push_back(std::make_unique<CEmitter>(static_cast<float>(100 * f + t), 0.0f));
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

// "A:a0,a1|B:b0" with each type checked against its emitter.
std::string Describe(const Folders& folders)
{
    std::string text;
    for (const auto& folder : folders)
    {
        if (!text.empty())
            text += "|";
        text += folder->m_name + ":";
        for (std::size_t t = 0; t < folder->m_emitterTypes.size(); ++t)
        {
            const std::string& name = folder->m_emitterTypes[t]->m_name;
            const float expectedX = static_cast<float>(100 * (name[0] - 'a') + std::stoi(name.substr(1)));
            // A "!" after a name means the emitter at that slot doesn't belong to that type, i.e.
            // the two lists fell out of step.
            text += (t ? "," : "") + name + (folder->m_emitters[t]->m_x == expectedX ? "" : "!");
        }
    }
    return text;
}

struct CDropCase
{
    const char* what;
    CLibraryPosition source;
    CLibraryPosition target;
    // An empty value means the move was refused, and the library must then read kUnchanged.
    std::optional<CLibraryPosition> landed;
    const char* library;
};

const char* const kUnchanged = "A:a0,a1,a2,a3,a4|B:b0,b1|C:c0";

class LibraryDropRules : public ::testing::TestWithParam<CDropCase>
{
};

TEST_P(LibraryDropRules, MovesTypesAndFoldersWithTheirEmitters)
{
    const CDropCase& drop = GetParam();
    Folders folders = MakeFolders();
    const std::optional<CLibraryPosition> landed = MoveLibraryItem(folders, drop.source, drop.target);
    ASSERT_EQ(landed.has_value(), drop.landed.has_value()) << drop.what;
    if (landed)
    {
        EXPECT_TRUE(*landed == *drop.landed) << drop.what << ": " << landed->folder << "," << landed->type;
    }
    EXPECT_EQ(Describe(folders), drop.library) << drop.what;
}

// A type dropped on a type lands just after it: moving a1 onto a3 removes a1, so a3 shifts to
// index 2 and a1 lands at 3, while moving a3 onto a1 lands at 2. A type dropped on a folder lands
// first, and a folder lands after the target folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryDropRules,
    ::testing::Values(
        CDropCase{"type 1 onto type 3 of its folder", {0, 1}, {0, 3}, CLibraryPosition{0, 3},
                  "A:a0,a2,a3,a1,a4|B:b0,b1|C:c0"},
        CDropCase{"type 3 onto type 1 of its folder", {0, 3}, {0, 1}, CLibraryPosition{0, 2},
                  "A:a0,a1,a3,a2,a4|B:b0,b1|C:c0"},
        CDropCase{"type onto its own folder", {0, 4}, {0, -1}, CLibraryPosition{0, 0}, "A:a4,a0,a1,a2,a3|B:b0,b1|C:c0"},
        CDropCase{"type onto another folder", {0, 2}, {1, -1}, CLibraryPosition{1, 0}, "A:a0,a1,a3,a4|B:a2,b0,b1|C:c0"},
        CDropCase{"type onto a type of another folder", {1, 1}, {0, 0}, CLibraryPosition{0, 1},
                  "A:a0,b1,a1,a2,a3,a4|B:b0|C:c0"},
        CDropCase{"last type of a folder away", {2, 0}, {1, 1}, CLibraryPosition{1, 2}, "A:a0,a1,a2,a3,a4|B:b0,b1,c0|C:"},
        CDropCase{"folder onto a later folder", {0, -1}, {2, -1}, CLibraryPosition{2, -1}, "B:b0,b1|C:c0|A:a0,a1,a2,a3,a4"},
        CDropCase{"folder onto an earlier folder's type", {2, -1}, {0, 3}, CLibraryPosition{1, -1},
                  "A:a0,a1,a2,a3,a4|C:c0|B:b0,b1"},
        CDropCase{"folder onto itself", {1, -1}, {1, -1}, std::nullopt, kUnchanged},
        CDropCase{"folder onto its own type", {0, -1}, {0, 2}, std::nullopt, kUnchanged},
        CDropCase{"type onto itself", {0, 2}, {0, 2}, std::nullopt, kUnchanged},
        CDropCase{"source past the types", {1, 2}, {0, 0}, std::nullopt, kUnchanged},
        CDropCase{"target past the folders", {0, 0}, {3, -1}, std::nullopt, kUnchanged}));

// A folder can be dragged only while there is another folder to place it beside; a type can be
// dragged whenever its index exists, so index 4 passes and 5 fails.
TEST(LibraryDrag, AFolderIsDraggedOnlyBesideOthersItsTypesAlways)
{
    Folders folders = MakeFolders();
    EXPECT_TRUE(CanDragLibraryItem(folders, {1, -1}));
    folders.resize(1);
    EXPECT_FALSE(CanDragLibraryItem(folders, {0, -1}));
    EXPECT_TRUE(CanDragLibraryItem(folders, {0, 4}));
    EXPECT_FALSE(CanDragLibraryItem(folders, {0, 5}));
}

TEST(LibraryAutoScroll, PeriodShortensWithTheDistancePastTheInnerLine)
{
    // period = max(1, 6 - (10 + pixels) / 20)
    EXPECT_EQ(AutoScrollPeriod(0), 6);
    EXPECT_EQ(AutoScrollPeriod(9), 6);
    EXPECT_EQ(AutoScrollPeriod(10), 5);
    // 50 gives 6 - 60 / 20 = 3, and 200 gives 6 - 10 = -4, which is clamped to 1.
    EXPECT_EQ(AutoScrollPeriod(50), 3);
    EXPECT_EQ(AutoScrollPeriod(200), 1);
}

TEST(LibraryAutoScroll, ZonesLieTenPixelsInsideTheEdges)
{
    EXPECT_EQ(AutoScrollDepth(9, 200), -1);
    EXPECT_EQ(AutoScrollDepth(-40, 200), -50);
    EXPECT_EQ(AutoScrollDepth(10, 200), std::nullopt);
    EXPECT_EQ(AutoScrollDepth(190, 200), std::nullopt);
    EXPECT_EQ(AutoScrollDepth(191, 200), 1);
    EXPECT_EQ(AutoScrollDepth(260, 200), 70);
}
} // namespace
