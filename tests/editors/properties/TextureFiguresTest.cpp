/*
 * Tests the texture memory figures in kilobytes. For each shape, GetShapesTextureKB adds the
 * texels of all frames divided by 1024, the bytes divided by 1024, and for colour shapes the texel
 * figure once more. GetBackgroundTextureKB counts the background tiles of the layers under the
 * given memory options.
 */
#include <gtest/gtest.h>

#include "editors/properties/TextureFigures.h"
#include "model/drawing/MultiTexture.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// The figures read only the first frame's size, depth and colour flag: no pixels are needed.
std::unique_ptr<CMultiTexture> Shape(int frames, int width, int height, int bitsPerPixel, bool color)
{
    auto shape = std::make_unique<CMultiTexture>();
    for (int i = 0; i < frames; ++i)
    {
        auto frame = std::make_unique<CTexture>();
        frame->m_width = width;
        frame->m_height = height;
        frame->m_bitsPerPixel = bitsPerPixel;
        frame->m_hasColor = color ? 1 : 0;
        shape->m_frames.push_back(std::move(frame));
    }
    return shape;
}

// The second shape is optional: an empty pointer adds nothing to the list.
std::vector<std::unique_ptr<CMultiTexture>> Shapes(std::unique_ptr<CMultiTexture> a, std::unique_ptr<CMultiTexture> b = {})
{
    std::vector<std::unique_ptr<CMultiTexture>> shapes;
    shapes.push_back(std::move(a));
    if (b)
        shapes.push_back(std::move(b));
    return shapes;
}

} // namespace

TEST(TextureFigures, ShapesCountTexelsAndBytesPerFrameAndColourOnce)
{
    // Grey 64 x 64, one frame at 8 bpp: 4096 / 1024 + (8 * 4096 / 8) / 1024 = 4 + 4.
    EXPECT_EQ(GetShapesTextureKB(Shapes(Shape(1, 64, 64, 8, false))), 8);
    // Colour, 3 frames of 64 x 64 at 32 bpp: 12288 / 1024 = 12, (32 * 12288 / 8) / 1024 = 48, + 12.
    EXPECT_EQ(GetShapesTextureKB(Shapes(Shape(3, 64, 64, 32, true))), 72);
    // The two shapes above give their sums added together: 8 + 72 = 80.
    EXPECT_EQ(GetShapesTextureKB(Shapes(Shape(1, 64, 64, 8, false), Shape(3, 64, 64, 32, true))), 80);
    // Each division truncates per shape: 1000 texels at 8 bpp give 0 + 0.
    EXPECT_EQ(GetShapesTextureKB(Shapes(Shape(1, 40, 25, 8, false), Shape(1, 40, 25, 8, false))), 0);
    // A shape with no frames has no first frame to read and counts 0.
    EXPECT_EQ(GetShapesTextureKB(Shapes(Shape(0, 64, 64, 8, false))), 0);
}

TEST(TextureFigures, LargeShapesDoNotOverflow)
{
    // 64 frames of 4096 x 4096 at 32 bpp: 2^30 texels, 2^32 bytes.
    // 2^30 / 2^10 + 2^32 / 2^10 + 2^30 / 2^10 = 2^20 + 2^22 + 2^20.
    EXPECT_EQ(GetShapesTextureKB(Shapes(Shape(64, 4096, 4096, 32, true))), (1LL << 20) + (1LL << 22) + (1LL << 20));
}

TEST(TextureFigures, BackgroundTilesCountOnlyInHardwareWithTextureRam)
{
    CGlintmoteApp app;
    std::vector<std::unique_ptr<CLayer>> layers;
    layers.push_back(std::make_unique<CLayer>());
    layers.push_back(std::make_unique<CLayer>());
    layers[0]->m_textureNames = {1, 2, 3, 4, 5, 6};  // 3 x 2 tiles
    // layers[1] holds no background tiles.

    struct Case
    {
        CTextureMemoryOptions options;
        std::int64_t kb;
    };
    // The options are hardware, texture RAM, half resolution and grey. Each tile is 128 x 128, or
    // 64 x 64 at half resolution, at 4 bytes per texel, or 2 when grey. Without hardware or
    // without texture RAM, tiles count 0.
    const Case cases[] = {
        {{true, true, false, false}, 6 * 4 * 128 * 128 / 1024},  // 384
        {{true, true, true, false}, 6 * 4 * 64 * 64 / 1024},     // 96
        {{true, true, false, true}, 6 * 2 * 128 * 128 / 1024},   // 192
        {{true, true, true, true}, 6 * 2 * 64 * 64 / 1024},      // 48
        {{false, true, false, false}, 0},                        // software
        {{true, false, false, false}, 0},                        // texture RAM off
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBackgroundTextureKB(layers, c.options), c.kb)
            << c.options.hardwareGL << c.options.useTextureRAM << c.options.halfRes << c.options.grey;

    layers[1]->m_textureNames = {7};
    // One more full-size colour tile adds 4 * 128 * 128 / 1024 = 64.
    EXPECT_EQ(GetBackgroundTextureKB(layers, {true, true, false, false}), 384 + 64);
}
