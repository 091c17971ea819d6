// The blocker's image lands on the stage pixels under its polygon.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/layers/Blocker.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{

constexpr int kBlockerSurfaceSize = 64;
constexpr int kCentre = 32;
constexpr int kNoClipBottom = 10000;
constexpr int kNoClipLeft = -10000;

class BlockerDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsValid())
            GTEST_SKIP() << m_gl.FailureReason();
        glViewport(0, 0, kBlockerSurfaceSize, kBlockerSurfaceSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Whole numbers at pixel corners, y growing downwards: a raster position (x, y) puts
        // the first drawn row in pixel row y - 1.
        glOrtho(0.0, kBlockerSurfaceSize, kBlockerSurfaceSize, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        // A square from (-5, -5) to (5, 5) in the project colour red: its image of 11 x 11
        // pixels has its bottom row at raster (27, 37). The right column and the bottom row
        // are transparent, the top row is not drawn: red covers pixels (27..35, 27..35).
        m_app.m_bgColor = {255, 0, 0};
        m_blocker.m_layer = &m_layer;
        m_blocker.m_bgLayer = &m_layer;
        for (const auto& [x, y] : {std::pair{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}})
            m_blocker.m_points.push_back(std::make_unique<CEPoint>(x, y));
        m_blocker.RebuildImage();
        ASSERT_TRUE(m_blocker.HasImage());
    }

    std::array<int, 3> ColourAt(int x, int y) const
    {
        const std::vector<std::uint8_t> pixels = m_gl.ReadPixels();
        const std::size_t at = static_cast<std::size_t>(((kBlockerSurfaceSize - 1 - y) * kBlockerSurfaceSize + x) * 4);
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    CHeadlessGlContext m_gl{kBlockerSurfaceSize, kBlockerSurfaceSize};
    CGlintmoteApp m_app;
    CLayer m_layer;
    CBlocker m_blocker;
};

constexpr std::array<int, 3> kRed{255, 0, 0};
constexpr std::array<int, 3> kBlue{0, 0, 255};
constexpr std::array<int, 3> kBlack{0, 0, 0};

} // namespace

TEST_F(BlockerDrawTest, ImageCoversThePolygon)
{
    m_blocker.DrawImage(kCentre, kCentre, 1.0f, kNoClipBottom, kNoClipLeft, false, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ColourAt(27, 27), kRed);
    EXPECT_EQ(ColourAt(35, 35), kRed);
    EXPECT_EQ(ColourAt(26, 30), kBlue);
    EXPECT_EQ(ColourAt(36, 30), kBlue) << "the right edge's column is transparent";
    EXPECT_EQ(ColourAt(30, 36), kBlue) << "the lower edge's row is transparent";
    EXPECT_EQ(ColourAt(30, 26), kBlue) << "the top row is not drawn";
}

TEST_F(BlockerDrawTest, BlackOnlyFromTheLeftClip)
{
    m_blocker.DrawImage(kCentre, kCentre, 1.0f, kNoClipBottom, 30, true, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ColourAt(30, 30), kBlue);
    EXPECT_EQ(ColourAt(31, 30), kBlack);
    EXPECT_EQ(ColourAt(35, 35), kBlack);

    // The pixel-transfer scales are back to 1 afterwards.
    glClear(GL_COLOR_BUFFER_BIT);
    m_blocker.DrawImage(kCentre, kCentre, 1.0f, kNoClipBottom, kNoClipLeft, false, false);
    EXPECT_EQ(ColourAt(31, 30), kRed);
}

TEST_F(BlockerDrawTest, SoftwareModeBelowZoomOneDrawsTheScaledCopy)
{
    glPixelZoom(0.5f, 0.5f);
    m_blocker.DrawImage(kCentre, kCentre, 0.5f, kNoClipBottom, kNoClipLeft, false, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(m_blocker.m_scaledWidth, 5);
    ASSERT_EQ(m_blocker.m_scaledHeight, 5);
    // Five pixels from raster (27, 37) at pixel zoom 1.
    EXPECT_EQ(ColourAt(28, 34), kRed);
    EXPECT_EQ(ColourAt(32, 34), kBlue);
    EXPECT_EQ(ColourAt(28, 31), kBlue);
    GLfloat zoom[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ZOOM_X, &zoom[0]);
    glGetFloatv(GL_ZOOM_Y, &zoom[1]);
    EXPECT_EQ(zoom[0], 0.5f);
    EXPECT_EQ(zoom[1], 0.5f);
}
