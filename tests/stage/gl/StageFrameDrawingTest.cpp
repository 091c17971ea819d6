// The frame-level drawings: the clip planes around the stage, the layer-mode overlays and the
// opaque alpha at the end of a paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/layers/Layer.h"
#include "tests/stage/gl/StageGlFixture.h"

namespace
{

constexpr int kFrameSurfaceSize = 96;

class StageFrameDrawingTest : public StageGlFixture<kFrameSurfaceSize, kFrameSurfaceSize>
{
protected:
    void SetUp() override
    {
        StageGlFixture::SetUp();
        // A 64 x 48 stage in the 96 x 96 client: left 16, top 24, right 80, bottom 72.
        PlaceView(64, 48, 1.0f, 0.0f, 0.0f);
        m_drawing.BeginFrame();
        m_drawing.Clear(PaintImage::Colour, {0, 0, 255});
    }

    // The window pixels of the colour, as a bounding box; false when there are none.
    bool BoundsOf(const Rgb& colour, int& left, int& top, int& right, int& bottom) const
    {
        const std::vector<std::uint8_t> pixels = m_gl.ReadPixels();
        left = top = kFrameSurfaceSize;
        right = bottom = -1;
        for (int y = 0; y < kFrameSurfaceSize; ++y)
        {
            for (int x = 0; x < kFrameSurfaceSize; ++x)
            {
                if (PixelAt(pixels, x, y) != colour)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return right >= 0;
    }
};

} // namespace

TEST_F(StageFrameDrawingTest, TheClipPlanesKeepTheStageShiftedUpByOneRowAsThePictureIs)
{
    m_drawing.SetClipPlanes(true);
    glColor3ub(255, 255, 255);
    glRecti(-100, -100, 200, 200);
    m_drawing.SetClipPlanes(false);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    ASSERT_TRUE(BoundsOf(kWhite, left, top, right, bottom));
    // x from left to right, y from top - 1 to bottom - 1: pixel columns 16 to 79, rows 23 to 70.
    EXPECT_EQ(left, 16);
    EXPECT_EQ(right, 79);
    EXPECT_EQ(top, 23);
    EXPECT_EQ(bottom, 70);
}

TEST_F(StageFrameDrawingTest, TheOffsetPathAndGizmoAreDrawnAroundTheStageCentre)
{
    CLayer layer;
    layer.SetOffsetKey(10, 20.0f, 0.0f);
    m_app.m_currentFrame = 5;
    m_drawing.DrawLayerOffsetPath(layer);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The marker at frame 5 sits at (10, 0) from the centre (48, 48): its arrows reach 7 pixels
    // out; the path runs from the centre to the key at (20, 0).
    ASSERT_TRUE(BoundsOf({0, 235, 0}, left, top, right, bottom));
    EXPECT_GE(left, 48 - 1);
    EXPECT_LE(right, 48 + 20 + 1);
    EXPECT_GE(top, 48 - 7 - 1);
    EXPECT_LE(bottom, 48 + 7 + 1);
    EXPECT_LE(left, 48 + 10 - 7 + 1);
    EXPECT_GE(right, 48 + 20 - 1);

    m_drawing.Clear(PaintImage::Colour, {0, 0, 255});
    m_drawing.DrawLayerGizmo(layer);
    // Angle 0: the line runs right from the hub for 1.7 x 32 = 54 pixels, cut by the window.
    ASSERT_TRUE(BoundsOf({235, 235, 0}, left, top, right, bottom));
    EXPECT_GE(left, 48 - 4 - 1);
    EXPECT_EQ(right, kFrameSurfaceSize - 1);
    EXPECT_GE(top, 48 - 6 - 1);
    EXPECT_LE(bottom, 48 + 6 + 1);
}

TEST_F(StageFrameDrawingTest, TheFramebufferEndsOpaqueWithItsColoursKept)
{
    MakeFramebufferOpaque();
    const std::vector<std::uint8_t> pixels = m_gl.ReadPixels();
    EXPECT_EQ(PixelAt(pixels, 5, 5), kBlue);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[pixels.size() - 1], 255);
}
