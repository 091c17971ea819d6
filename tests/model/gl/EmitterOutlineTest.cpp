// The editing displays of emitters and deflectors land on the expected stage pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/layers/Deflector.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{

constexpr int kOutlineSurfaceSize = 64;

class OutlineDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsValid())
            GTEST_SKIP() << m_gl.FailureReason();
        glViewport(0, 0, kOutlineSurfaceSize, kOutlineSurfaceSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Whole numbers at pixel centres, y growing downwards as on the stage.
        glOrtho(-0.5, kOutlineSurfaceSize - 0.5, kOutlineSurfaceSize - 0.5, -0.5, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Red of the pixel at stage-window position (x, y).
    int RedAt(int x, int y) const
    {
        const std::vector<std::uint8_t> pixels = m_gl.ReadPixels();
        return pixels[static_cast<std::size_t>(((kOutlineSurfaceSize - 1 - y) * kOutlineSurfaceSize + x) * 4)];
    }

    CHeadlessGlContext m_gl{kOutlineSurfaceSize, kOutlineSurfaceSize};
    CGlintmoteApp m_app;
    CLayer m_layer;
};

} // namespace

TEST_F(OutlineDrawingTest, PointEmitterMarkerAndShadowSitAroundItsPosition)
{
    m_layer.m_offsetX = 4.0f;
    CEmitter emitter(-6.0f, 0.0f);
    emitter.m_layer = &m_layer;
    emitter.DrawOutline(false, 32, 32, 1.0f);
    // The position is at (30, 32); the marker ring passes (0, -3) and (-3, 0) from it.
    EXPECT_EQ(RedAt(30, 29), 100);
    EXPECT_EQ(RedAt(27, 32), 100);
    // The shadow of (2, 0) lies one pixel right and down, where no coloured point falls.
    EXPECT_EQ(RedAt(33, 33), 0);
    EXPECT_EQ(RedAt(5, 5), 0);
}

TEST_F(OutlineDrawingTest, DeflectorLinesAreDrawnOnlyWhileVisibleAndActive)
{
    CDeflector deflector(0.0f, 0.0f);
    deflector.m_layer = &m_layer;
    deflector.m_angle = 90.0f;
    deflector.m_points.push_back(std::make_unique<CEPoint>(-10.0f, 0.0f));
    deflector.m_points.push_back(std::make_unique<CEPoint>(10.0f, 0.0f));

    deflector.DrawLines(32, 32);
    EXPECT_EQ(RedAt(32, 36), 0) << "not visible";

    deflector.m_visible = 1;
    deflector.m_active = 0.0f;
    deflector.DrawLines(32, 32);
    EXPECT_EQ(RedAt(32, 36), 0) << "inactive";

    deflector.m_active = 1.0f;
    deflector.DrawLines(32, 32);
    // Turned by 90 degrees the line runs from (32, 42) up to (32, 22).
    EXPECT_EQ(RedAt(32, 36), 180);
    EXPECT_EQ(RedAt(32, 26), 180);
    EXPECT_EQ(RedAt(36, 32), 0);
}

// A file may hold an emission direction and spread far past the graph's: the arc is drawn as the
// one turn they stand for, 3e9 degrees being 8333333 turns and 120 degrees.
TEST_F(OutlineDrawingTest, AnEmissionArcPastTheGraphsRangesIsDrawnAsTheTurnItStandsFor)
{
    const auto drawArc = [this](float angle, float range) {
        glClear(GL_COLOR_BUFFER_BIT);
        CEmitter emitter(0.0f, 0.0f);
        emitter.m_layer = &m_layer;
        emitter.m_emissionAngle = angle;
        emitter.m_emissionRange = range;
        emitter.DrawOutline(false, 32, 32, 1.0f);
        return m_gl.ReadPixels();
    };
    const std::vector<std::uint8_t> fullTurn = drawArc(120.0f, 360.0f);
    EXPECT_EQ(drawArc(3.0e9f, 1.0e9f), fullTurn);
    // A spread of a turn draws no lines to the centre; one of less does.
    EXPECT_NE(drawArc(120.0f, 300.0f), fullTurn);
}
