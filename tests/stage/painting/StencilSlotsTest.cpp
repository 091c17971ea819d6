// Each stencil layer keeps its own stencil bit; a mask is drawn again only when its bit was taken
// over or its picture changed.
#include "stage/painting/StencilSlots.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace
{

// Pixel storage for the 2 x 2 source in kSource.
const std::array<std::uint8_t, 16> kPixels{};
// Every test starts from this one source. Changing rasterX or zoom below makes it differ from the
// source a layer last had.
const CStencilMaskSource kSource{kPixels.data(), 2, 2, 10, 20, 1.0f};

// Gives each index 0 to 15 a distinct, stable address to use as a layer key; no layer is built.
const CLayer* Layer(int i)
{
    static std::array<int, 16> identities{};
    return reinterpret_cast<const CLayer*>(&identities[static_cast<std::size_t>(i)]);
}

} // namespace

TEST(StencilSlotsTest, TwoLayersKeepTheirOwnBitsAndMasksFromPaintToPaint)
{
    CStencilSlots stencilSlots;
    const auto a = stencilSlots.Assign(Layer(0), kSource);
    const auto b = stencilSlots.Assign(Layer(1), kSource);
    EXPECT_TRUE(a.redraw);
    EXPECT_TRUE(b.redraw);
    EXPECT_NE(a.bit, b.bit);
    // x & (x - 1) clears the lowest set bit, so 0 means at most one bit is set: 4 & 3 = 0, but 6 &
    // 5 = 4.
    EXPECT_EQ(a.bit & (a.bit - 1), 0) << "one bit";
    EXPECT_EQ(b.bit & (b.bit - 1), 0) << "one bit";

    // The same layers with the same source keep their bits, and no mask is redrawn.
    for (int paint = 0; paint < 3; ++paint)
    {
        const auto againA = stencilSlots.Assign(Layer(0), kSource);
        const auto againB = stencilSlots.Assign(Layer(1), kSource);
        EXPECT_EQ(againA.bit, a.bit);
        EXPECT_FALSE(againA.redraw);
        EXPECT_EQ(againB.bit, b.bit);
        EXPECT_FALSE(againB.redraw);
    }
}

TEST(StencilSlotsTest, AMovedOrReplacedPictureOrAForgottenLayerIsDrawnAgainInItsBit)
{
    CStencilSlots stencilSlots;
    const auto first = stencilSlots.Assign(Layer(0), kSource);
    stencilSlots.Assign(Layer(1), kSource);

    CStencilMaskSource moved = kSource;
    moved.rasterX += 1;
    // Moving the picture by one keeps the bit but asks for one redraw.
    const auto afterMove = stencilSlots.Assign(Layer(0), moved);
    EXPECT_TRUE(afterMove.redraw);
    EXPECT_EQ(afterMove.bit, first.bit);
    EXPECT_FALSE(stencilSlots.Assign(Layer(0), moved).redraw);

    CStencilMaskSource zoomed = moved;
    zoomed.zoom = 2.0f;
    EXPECT_TRUE(stencilSlots.Assign(Layer(0), zoomed).redraw);

    // Forget drops layer 0's slot, so assigning it again redraws, while layer 1 is left untouched.
    stencilSlots.Forget(Layer(0));
    EXPECT_TRUE(stencilSlots.Assign(Layer(0), zoomed).redraw);
    EXPECT_FALSE(stencilSlots.Assign(Layer(1), kSource).redraw) << "forgetting one layer leaves the others";

    // ForgetAll drops every slot, so even layer 1 redraws.
    stencilSlots.ForgetAll();
    EXPECT_TRUE(stencilSlots.Assign(Layer(1), kSource).redraw);
}

TEST(StencilSlotsTest, MoreStencilLayersThanBitsTakeOverTheBitUsedLongestAgo)
{
    CStencilSlots stencilSlots;
    std::array<std::uint8_t, CStencilSlots::kBits> bitOf{};
    // kBits layers take every bit, all of them distinct.
    for (int i = 0; i < CStencilSlots::kBits; ++i)
        bitOf[static_cast<std::size_t>(i)] = stencilSlots.Assign(Layer(i), kSource).bit;
    EXPECT_EQ(std::set<std::uint8_t>(bitOf.begin(), bitOf.end()).size(), bitOf.size());

    // Layers 0 and 1 are used again: layer 2's bit is now the one used longest ago.
    stencilSlots.Assign(Layer(0), kSource);
    stencilSlots.Assign(Layer(1), kSource);
    // Layer 8 takes bitOf[2], layer 2's bit, which is the oldest once layers 0 and 1 have been
    // used again.
    const auto ninth = stencilSlots.Assign(Layer(8), kSource);
    EXPECT_TRUE(ninth.redraw);
    EXPECT_EQ(ninth.bit, bitOf[2]);
    EXPECT_FALSE(stencilSlots.Assign(Layer(0), kSource).redraw);
    EXPECT_FALSE(stencilSlots.Assign(Layer(1), kSource).redraw);

    // Layer 2 has lost its bit, so it takes the next oldest, layer 3's bitOf[3], and redraws
    // there.
    const auto two = stencilSlots.Assign(Layer(2), kSource);
    EXPECT_TRUE(two.redraw) << "its bit holds another layer's mask now";
    EXPECT_EQ(two.bit, bitOf[3]);
}
