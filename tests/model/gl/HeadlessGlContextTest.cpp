/*
 * Checks the headless OpenGL context the drawing tests use. It covers the buffers the context
 * offers, immediate-mode drawing read back bottom row first, contexts made one after another, and
 * the refusal of a zero size with a reason. It also checks how the SPARVANE_REQUIRE_GL variable
 * decides whether a missing context fails the test. CRequireGlScope sets that variable for one
 * scope and puts back the old value on leaving it, so each case starts from a known setting.
 */
#include "tests/support/HeadlessGlContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/GlContextRequirement.h"

namespace {

// Sets SPARVANE_REQUIRE_GL (or removes it, for nullopt) and puts back what was there.
class CRequireGlScope
{
public:
    // Keeps the old value before changing anything, so the destructor can restore it or remove the
    // variable again.
    explicit CRequireGlScope(const std::optional<std::string>& value)
    {
        if (const char* old = std::getenv(kName))
            m_old = old;
        if (value)
            setenv(kName, value->c_str(), 1);
        else
            unsetenv(kName);
    }
    ~CRequireGlScope()
    {
        if (m_old)
            setenv(kName, m_old->c_str(), 1);
        else
            unsetenv(kName);
    }
    // Copying is refused, so two scopes never both restore the same saved value.
    CRequireGlScope(const CRequireGlScope&) = delete;
    CRequireGlScope& operator=(const CRequireGlScope&) = delete;

private:
    static constexpr const char* kName = "SPARVANE_REQUIRE_GL";
    std::optional<std::string> m_old;
};

// Global because the statement given to EXPECT_FATAL_FAILURE may not refer to local variables; it
// must be set before MakeTooWideContext runs.
int g_tooWide = 0;

void MakeTooWideContext()
{
    CHeadlessGlContext gl(g_tooWide, 1);
    EXPECT_FALSE(gl.IsValid());
}

void ReportNoDisplay()
{
    ReportMissingGlContext("no display here");
}

// The drawing tests rely on immediate mode, a stencil buffer and bottom-row-first readback.
TEST(HeadlessGlContextTest, DrawsImmediateModeIntoItsFramebuffer)
{
    CHeadlessGlContext gl(4, 6);
    if (!gl.IsValid())
        GTEST_SKIP() << gl.FailureReason();

    // The tests expect exactly 8 stencil bits and 24 depth bits.
    GLint stencilBits = 0;
    GLint depthBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(stencilBits, 8);
    EXPECT_EQ(depthBits, 24);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4ub(255, 0, 0, 255);
    // With the default identity projection, y from -1 to 0 is the bottom half, rows 0 to 2 of the
    // 6.
    glBegin(GL_QUADS);  // the lower half of the viewport
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(-1.0f, 0.0f);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<std::uint8_t> pixels = gl.ReadPixels();
    ASSERT_EQ(pixels.size(), 4u * 6u * 4u);
    // Row 0 is the bottom row: (3, 2) sits at byte (2 * 4 + 3) * 4 = 44, the last red row, and (3,
    // 5), the top row, keeps the blue clear colour.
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
    // Each pass makes and destroys its own context; the green byte of the first pixel shows each
    // new one draws.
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

// The caller's mistake, not a missing context: refused without failing the test.
TEST(HeadlessGlContextTest, SizeOfNothingIsRefusedWithAReason)
{
    // Set to required, so a passing test shows a zero size is not reported as a missing context.
    const CRequireGlScope required("1");
    CHeadlessGlContext gl(0, 4);
    EXPECT_FALSE(gl.IsValid());
    EXPECT_FALSE(gl.FailureReason().empty());
}

TEST(GlContextRequirementTest, RequiredWhenTheVariableIsSetToAnythingButZero)
{
    const struct
    {
        std::optional<std::string> value;
        bool required;
    } cases[] = {{std::nullopt, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases)
    {
        const CRequireGlScope scope(c.value);
        EXPECT_EQ(IsGlContextRequired(), c.required) << c.value.value_or("(unset)");
    }
}

TEST(GlContextRequirementTest, AMissingContextFailsTheTestOnlyWhereOneIsRequired)
{
    {
        // The inner block ends this scope before the variable is set to required below.
        const CRequireGlScope notRequired(std::nullopt);
        ReportNoDisplay();
    }
    const CRequireGlScope required("1");
    EXPECT_FATAL_FAILURE(ReportNoDisplay(), "no display here");
}

// A framebuffer wider than any renderbuffer can be made gets no context, as a machine without
// OpenGL gets none.
TEST(GlContextRequirementTest, AContextThatCannotBeMadeFailsTheTestWhereOneIsRequired)
{
    // The largest renderbuffer size is read from a working 1 x 1 context, closed before the
    // oversized attempt.
    GLint maxSize = 0;
    {
        CHeadlessGlContext gl(1, 1);
        if (!gl.IsValid())
            GTEST_SKIP() << gl.FailureReason();
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    }
    ASSERT_GT(maxSize, 0);
    g_tooWide = maxSize + 1;
    {
        const CRequireGlScope notRequired("0");
        MakeTooWideContext();
    }
    const CRequireGlScope required("1");
    EXPECT_FATAL_FAILURE(MakeTooWideContext(), "the framebuffer object is incomplete");
}

}  // namespace
