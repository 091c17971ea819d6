#include "tests/support/HeadlessGlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The drawing tests rely on immediate mode, a stencil buffer and bottom-row-first readback.
TEST(HeadlessGlContextTest, DrawsImmediateModeIntoItsFramebuffer)
{
    CHeadlessGlContext gl(4, 6);
    if (!gl.IsValid())
        GTEST_SKIP() << gl.FailureReason();

    GLint stencilBits = 0;
    GLint depthBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(stencilBits, 8);
    EXPECT_EQ(depthBits, 24);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4ub(255, 0, 0, 255);
    glBegin(GL_QUADS);  // the lower half of the viewport
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(-1.0f, 0.0f);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<std::uint8_t> pixels = gl.ReadPixels();
    ASSERT_EQ(pixels.size(), 4u * 6u * 4u);
    const auto pixelAt = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 4 + x) * 4;
        return std::vector<std::uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    };
    EXPECT_EQ(pixelAt(0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(3, 2), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(3, 5), (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST(HeadlessGlContextTest, ContextsFollowOneAnother)
{
    for (int i = 0; i < 3; ++i)
    {
        CHeadlessGlContext gl(2, 2);
        if (!gl.IsValid())
            GTEST_SKIP() << gl.FailureReason();
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(gl.ReadPixels()[1], 255);
    }
}

TEST(HeadlessGlContextTest, SizeOfNothingIsRefusedWithAReason)
{
    CHeadlessGlContext gl(0, 4);
    EXPECT_FALSE(gl.IsValid());
    EXPECT_FALSE(gl.FailureReason().empty());
}

}  // namespace
