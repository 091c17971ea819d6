// The layer background drawn as pixels and from tile textures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/layers/Layer.h"
#include "stage/painting/gl/GlBackground.h"
#include "tests/stage/gl/StageGlFixture.h"

namespace
{

// The fixture opens a 256 x 192 window, and kBackground is the clear colour that marks window
// pixels the picture did not cover.
constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr Rgb kBackground{20, 40, 60};

// Distinct colours; with `holes`, some pixels fully transparent and some half.
std::vector<std::uint8_t> Picture(int width, int height, bool holes)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t alpha = 255;
            // With holes, every pixel whose x + y is a multiple of 7 is clear, for example (3, 4).
            // Of the rest, those whose x * y leaves 1 modulo 5 are half transparent, for example
            // (2, 3) where 6 % 5 = 1.
            if (holes && (x + y) % 7 == 0)
                alpha = 0;
            else if (holes && (x * y) % 5 == 1)
                alpha = 128;
            // RGBA in row-major order from the top row. The casts wrap each channel modulo 256, so
            // x = 149 gives red 447 - 256 = 191.
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5),
                                         static_cast<std::uint8_t>(x + y * 7), alpha});
        }
    }
    return pixels;
}

class BackgroundDrawingTest : public StageGlFixture<kWidth, kHeight>
{
protected:
    // The colourKeys flag both punches the holes and turns the layer's colour keys on, so
    // transparent pictures are always drawn with keys.
    void SetPicture(int width, int height, bool colourKeys)
    {
        m_layer.m_imageWidth = width;
        m_layer.m_imageHeight = height;
        m_layer.m_imagePixels = Picture(width, height, colourKeys);
        m_layer.m_colorKeysOn = colourKeys ? 1 : 0;
    }

    std::vector<std::uint8_t> Draw(bool tiles)
    {
        // This application flag picks the tile-texture path when set and drawing as pixels
        // otherwise. Clearing the window to kBackground first makes pixels the picture did not
        // cover read as kBackground.
        m_app.m_hwBgUseTextureRAM = tiles ? 1 : 0;
        m_drawing.BeginFrame();
        m_drawing.Clear(PaintImage::Colour, {kBackground[0], kBackground[1], kBackground[2]});
        m_drawing.DrawBackground(m_layer);
        return m_gl.ReadPixels();
    }

    void TearDown() override
    {
        // Textures can be freed only while the context still exists, so this runs before the base
        // fixture tears down.
        if (m_gl.IsValid())
            FreeBackgroundTextures(m_layer);
        StageGlFixture::TearDown();
    }

    CLayer m_layer;
};

} // namespace

TEST_F(BackgroundDrawingTest, ThePicturesFirstRowIsItsBottomRowCentredOnTheStage)
{
    SetPicture(150, 140, false);
    const std::vector<std::uint8_t> pixels = Draw(false);
    // x0 = 128 - 75 = 53, y0 = 70 - 1 + 96 = 165: pixel (0, 0) lands in window row 164.
    const std::vector<std::uint8_t>& picture = m_layer.m_imagePixels;
    const auto pictureAt = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 150 + static_cast<std::size_t>(x)) * 4;
        return Rgb{picture[at], picture[at + 1], picture[at + 2]};
    };
    // Picture column 149 lands at 53 + 149 = 202, and picture row 139 lands at 164 - 139 = 25,
    // because later rows go down the window.
    EXPECT_EQ(PixelAt(pixels, 53, 164), pictureAt(0, 0));
    EXPECT_EQ(PixelAt(pixels, 202, 164), pictureAt(149, 0));
    EXPECT_EQ(PixelAt(pixels, 53, 25), pictureAt(0, 139));
    // Each border check is one window pixel past an edge of the picture: left 52, right 203,
    // bottom 24, top 165.
    EXPECT_EQ(PixelAt(pixels, 52, 100), kBackground);
    EXPECT_EQ(PixelAt(pixels, 203, 100), kBackground);
    EXPECT_EQ(PixelAt(pixels, 100, 24), kBackground);
    EXPECT_EQ(PixelAt(pixels, 100, 165), kBackground);
}

TEST_F(BackgroundDrawingTest, TilesGiveTheSamePixelsAsThePictureDrawnAsPixels)
{
    struct CCase
    {
        int width;
        int height;
        bool colourKeys;
        float zoom;
        float scrollX;
        float scrollY;
    };
    // With 128-texel tiles, 150 x 140 needs two columns and two rows with spare texels. 128 x 128
    // fills exactly one tile, and 240 x 128 fills two columns but not all of the second.
    const CCase cases[] = {
        // Two tile columns and rows, both padded.
        {150, 140, false, 1.0f, 0.0f, 0.0f},
        // Transparent and half-transparent pixels blended over the background, scrolled.
        {150, 140, true, 1.0f, -5.0f, 3.0f},
        // Exactly one tile, and a picture of whole tiles.
        {128, 128, true, 1.0f, 0.0f, 0.0f},
        {240, 128, false, 1.0f, 0.0f, 0.0f},
        // Zoomed in: every picture pixel covers 2 x 2 window pixels.
        {100, 80, true, 2.0f, 0.0f, 0.0f},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " keys " << c.colourKeys << " zoom "
                                        << c.zoom);
        PlaceView(kWidth, kHeight, c.zoom, c.scrollX, c.scrollY);
        SetPicture(c.width, c.height, c.colourKeys);
        BuildBackgroundTextures(m_layer, {});
        ASSERT_TRUE(HasBackgroundTiles(m_layer));
        const std::vector<std::uint8_t> asPixels = Draw(false);
        const std::vector<std::uint8_t> asTiles = Draw(true);
        std::size_t differing = 0;
        std::size_t covered = 0;
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = 0; x < kWidth; ++x)
            {
                differing += PixelAt(asPixels, x, y) != PixelAt(asTiles, x, y) ? 1 : 0;
                covered += PixelAt(asPixels, x, y) != kBackground ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0u);
        // At least the opaque part of the picture was drawn.
        const float zoomedArea = static_cast<float>(c.width * c.height) * c.zoom * c.zoom;
        EXPECT_GT(static_cast<float>(covered), zoomedArea * 0.6f);
    }
}

TEST_F(BackgroundDrawingTest, TheRightTileColumnOfANarrowPictureIsPaddedWithTransparentTexels)
{
    SetPicture(150, 140, false);
    BuildBackgroundTextures(m_layer, {});
    // A 150 x 140 picture needs 2 x 2 tiles, stored row by row.
    ASSERT_EQ(m_layer.m_textureNames.size(), 4u);
    // Tile 1 is row 0, column 1: picture columns 128 to 149 in texels 0 to 21.
    std::vector<std::uint8_t> texels(128 * 128 * 4, 77);
    glBindTexture(GL_TEXTURE_2D, m_layer.m_textureNames[1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const auto texel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 4>{texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
    };
    // Texel (21, 3) holds picture pixel (149, 3): red 149 x 3 wraps to 191, green 3 x 5 = 15, blue
    // 149 + 3 x 7 = 170, and alpha is opaque.
    EXPECT_EQ(texel(21, 3), (std::array<int, 4>{static_cast<std::uint8_t>(149 * 3), 15, 149 + 21, 255}));
    EXPECT_EQ(texel(22, 3), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(texel(127, 127), (std::array<int, 4>{0, 0, 0, 0}));

    // Half resolution: 64 x 64 texels. Grey: luminance and alpha.
    BuildBackgroundTextures(m_layer, {true, true});
    ASSERT_EQ(m_layer.m_textureNames.size(), 4u);
    GLint size = 0;
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, m_layer.m_textureNames[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(format, GL_LUMINANCE8_ALPHA8);

    // The names are copied first because freeing empties m_textureNames. Each name must then be
    // gone from the context.
    const std::vector<unsigned int> names = m_layer.m_textureNames;
    FreeBackgroundTextures(m_layer);
    EXPECT_TRUE(m_layer.m_textureNames.empty());
    for (const unsigned int name : names)
        EXPECT_FALSE(glIsTexture(name));
}

TEST_F(BackgroundDrawingTest, TilesThatNoLongerFitThePictureAreNotDrawnFrom)
{
    SetPicture(150, 140, false);
    BuildBackgroundTextures(m_layer, {});
    // A new frame of another size arrived without new tiles: the pixels are drawn.
    SetPicture(100, 80, false);
    EXPECT_FALSE(HasBackgroundTiles(m_layer));
    const std::vector<std::uint8_t> drawn = Draw(true);
    EXPECT_EQ(drawn, Draw(false));
}
