// A layer picture used as a stencil: particles show only in its fully transparent holes, where
// the picture is drawn, and every stencil layer keeps its own mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "tests/stage/gl/StageGlFixture.h"

namespace
{

// With the fixture's own PlaceView, the 64 x 64 stage fills the whole 64 x 64 surface.
constexpr int kStencilSurfaceSize = 64;
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlack{0, 0, 0};

// Window pixels, y from the top, inclusive.
struct CArea
{
    int left;
    int top;
    int right;
    int bottom;

    // Both edges are included, so an area from left 20 to right 27 covers 8 columns.
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A 32 x 32 picture on the 64 x 64 stage lies at x0 = 16, y0 = 47: picture column c in window
// column 16 + c, picture row r (rows bottom first) in window row 46 - r.
constexpr int kPicture = 32;

// Maps a square hole given in picture columns and bottom-first rows to window pixels, so the
// vertical range flips. For column 4, row 20, size 8: left 20, right 27, top 46 - 27 = 19, bottom
// 46 - 20 = 26.
CArea WindowAreaOfHole(int firstColumn, int firstRow, int size)
{
    return {16 + firstColumn, 46 - (firstRow + size - 1), 16 + firstColumn + size - 1, 46 - firstRow};
}

class StencilDrawingTest : public StageGlFixture<kStencilSurfaceSize, kStencilSurfaceSize>
{
protected:
    void SetUp() override
    {
        StageGlFixture::SetUp();
        // With no context the project textures are not built, matching TearDown, which frees them
        // only when the context is valid.
        if (HasFatalFailure())
            return;
        // A 4 x 4, 32-bit particle shape whose 64 bytes are all 255, so every texel has 255 in
        // each channel.
        auto frame = std::make_unique<CTexture>();
        frame->m_hasColor = 1;
        frame->m_width = 4;
        frame->m_height = 4;
        frame->m_bitsPerPixel = 32;
        frame->m_bytesPerLine = 16;
        frame->m_pixels.assign(64, 255);
        auto shape = std::make_unique<CMultiTexture>();
        shape->m_frames.push_back(std::move(frame));
        m_app.m_projectShapes.push_back(std::move(shape));
        m_app.BuildProjectTextures();
        // m_type takes a non-owning pointer to the shape that the application's list now owns.
        m_type.m_shape = m_app.m_projectShapes.back().get();
    }

    void TearDown() override
    {
        if (m_gl.IsValid())
            m_app.FreeProjectTextures();
        StageGlFixture::TearDown();
    }

    // An opaque picture with a square hole of fully transparent pixels.
    static void SetStencilPicture(CLayer& layer, int holeColumn, int holeRow, int holeSize)
    {
        layer.m_imageWidth = kPicture;
        layer.m_imageHeight = kPicture;
        // Every byte starts at 90. The loop then rewrites only the fourth byte of each pixel, the
        // alpha: 0 inside the hole and 255 outside it.
        layer.m_imagePixels.assign(kPicture * kPicture * 4, 90);
        for (int row = 0; row < kPicture; ++row)
        {
            for (int column = 0; column < kPicture; ++column)
            {
                // A hole size of 0 makes this test false everywhere, so such a picture has no
                // fully transparent pixel.
                const bool hole = column >= holeColumn && column < holeColumn + holeSize && row >= holeRow &&
                                  row < holeRow + holeSize;
                layer.m_imagePixels[static_cast<std::size_t>((row * kPicture + column) * 4 + 3)] = hole ? 0 : 255;
            }
        }
        layer.m_imageLoaded = 1;
        layer.m_useAsStencil = 1;
        layer.m_colorKeysOn = 1;
        // Setting m_stencilChanged asks for the mask to be built from this picture; the first test
        // checks that painting resets it to 0.
        layer.m_stencilChanged = 1;
    }

    // An emitter of the layer with one particle over the whole stage.
    CEmitter& AddCoveringEmitter(CLayer& layer, const Rgb& colour)
    {
        // Visibility 1, life 1 and alpha 255 leave the particle fully opaque, so each pixel shows
        // exactly the particle colour or the blue clear colour, with nothing in between.
        auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        emitter->m_layer = &layer;
        emitter->m_layerRelative = 1;
        emitter->m_visibility = 1.0f;
        CParticle& p = emitter->m_particles.emplace_back();
        p.m_type = &m_type;
        p.m_life = 1.0f;
        p.m_size = p.m_prevSize = 40.0f;
        p.SetColor(colour[0], colour[1], colour[2]);
        p.SetAlpha(255);
        layer.m_emitters.push_back(std::move(emitter));
        // The reference points into the layer's emitter list and stays usable while the layer
        // holds that emitter.
        return *layer.m_emitters.back();
    }

    // BeginStencil and EndStencil bracket every emitter of the layer, so all of its particles are
    // clipped by that layer's mask and by no other.
    void PaintLayer(CLayer& layer)
    {
        m_drawing.BeginStencil(layer);
        for (auto& emitter : layer.m_emitters)
            m_drawing.DrawParticles(*emitter, PaintImage::Colour, false);
        m_drawing.EndStencil();
    }

    void BeginFrame()
    {
        // Each paint starts a frame and clears to blue, so leftovers of an earlier paint cannot
        // pass for particles.
        m_drawing.BeginFrame();
        m_drawing.Clear(PaintImage::Colour, {0, 0, 255});
    }

    // Every pixel: `inside` within the areas, else `outside`. The number of wrong pixels.
    static int WrongPixels(const std::vector<std::uint8_t>& pixels, const std::vector<std::pair<CArea, Rgb>>& areas,
                           const Rgb& outside)
    {
        int wrong = 0;
        for (int y = 0; y < kStencilSurfaceSize; ++y)
        {
            for (int x = 0; x < kStencilSurfaceSize; ++x)
            {
                Rgb expected = outside;
                // Where areas overlap, the last one that contains the pixel sets the expected
                // colour.
                for (const auto& [area, colour] : areas)
                {
                    if (area.Contains(x, y))
                        expected = colour;
                }
                // Counting every mismatch, rather than stopping at the first, reports how many
                // pixels a mask leaks or hides.
                wrong += PixelAt(pixels, x, y) != expected ? 1 : 0;
            }
        }
        return wrong;
    }

    CEmParticleType m_type;
    CLayer m_first;
    CLayer m_second;
};

} // namespace

TEST_F(StencilDrawingTest, ParticlesShowOnlyInThePicturesHoleWhereThePictureIsDrawn)
{
    // The hole covers picture columns 4 to 11 and rows 20 to 27, which are window columns 20 to 27
    // and rows 19 to 26.
    SetStencilPicture(m_first, 4, 20, 8);
    AddCoveringEmitter(m_first, kRed);
    BeginFrame();
    PaintLayer(m_first);
    EXPECT_EQ(WrongPixels(m_gl.ReadPixels(), {{WindowAreaOfHole(4, 20, 8), kRed}}, kBlue), 0);
    EXPECT_EQ(m_first.m_stencilChanged, 0);

    // A new picture with the hole elsewhere.
    SetStencilPicture(m_first, 18, 2, 6);
    // The layer is painted again after SetStencilPicture set m_stencilChanged, so the red must
    // follow the new hole and leave the old one blue.
    BeginFrame();
    PaintLayer(m_first);
    EXPECT_EQ(WrongPixels(m_gl.ReadPixels(), {{WindowAreaOfHole(18, 2, 6), kRed}}, kBlue), 0);
}

TEST_F(StencilDrawingTest, TwoStencilLayersKeepTheirOwnMasksFromPaintToPaint)
{
    SetStencilPicture(m_first, 4, 20, 8);
    AddCoveringEmitter(m_first, kRed);
    SetStencilPicture(m_second, 20, 4, 8);
    AddCoveringEmitter(m_second, kGreen);
    const std::vector<std::pair<CArea, Rgb>> expected{{WindowAreaOfHole(4, 20, 8), kRed},
                                                      {WindowAreaOfHole(20, 4, 8), kGreen}};
    // Three paints in a row check that each layer's mask survives the other layer's stencil pass
    // and also the next frame.
    for (int paint = 0; paint < 3; ++paint)
    {
        BeginFrame();
        PaintLayer(m_first);
        PaintLayer(m_second);
        EXPECT_EQ(WrongPixels(m_gl.ReadPixels(), expected, kBlue), 0) << "paint " << paint;
    }
}

TEST_F(StencilDrawingTest, APictureWithoutAFullyTransparentPixelHidesEveryParticle)
{
    // A hole size of 0 leaves every alpha at 255, so the whole window is expected to stay blue.
    SetStencilPicture(m_first, 0, 0, 0);
    AddCoveringEmitter(m_first, kRed);
    BeginFrame();
    PaintLayer(m_first);
    EXPECT_EQ(WrongPixels(m_gl.ReadPixels(), {}, kBlue), 0);
}

TEST_F(StencilDrawingTest, TheColourAndAlphaImagesOfAnOutputFrameAreBothMasked)
{
    // The alpha framebuffer has to exist before drawing, so that Bind of the alpha image reaches
    // it and not the colour image.
    UseAlphaImage();
    SetStencilPicture(m_first, 4, 20, 8);
    CEmitter& emitter = AddCoveringEmitter(m_first, kRed);
    m_drawing.BeginFrame();
    m_drawing.Clear(PaintImage::Colour, {0, 0, 255});
    m_drawing.Clear(PaintImage::Alpha, {0, 0, 0});
    // Two passes under the same stencil check that the second pass still masks both images.
    for (int paint = 0; paint < 2; ++paint)
    {
        m_drawing.BeginStencil(m_first);
        m_drawing.DrawParticles(emitter, PaintImage::Colour, false);
        m_drawing.DrawParticles(emitter, PaintImage::Alpha, false);
        m_drawing.EndStencil();
    }
    Bind(PaintImage::Alpha);
    // The alpha image was cleared to black and is expected to turn white only inside the hole, so
    // the particle's alpha is masked like its colour.
    EXPECT_EQ(WrongPixels(ReadBound(), {{WindowAreaOfHole(4, 20, 8), kWhite}}, kBlack), 0);
    Bind(PaintImage::Colour);
    EXPECT_EQ(WrongPixels(ReadBound(), {{WindowAreaOfHole(4, 20, 8), kRed}}, kBlue), 0);
}
