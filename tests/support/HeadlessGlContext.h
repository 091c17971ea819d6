#pragma once

// An OpenGL context for drawing tests and benchmarks that needs no window system: Mesa's
// surfaceless EGL platform, desktop OpenGL with the compatibility profile (immediate mode works),
// made current without a surface and drawing into a framebuffer object of the given size
// (RGBA8 colour, 24-bit depth, 8-bit stencil).
//
//     CHeadlessGlContext gl(64, 64);
//     if (!gl.IsValid())
//         GTEST_SKIP() << gl.FailureReason();
//
// Where a context is required (GlContextRequirement.h), one that cannot be made also fails the
// running test, so the skip does not count as a pass. A size that is not positive is the
// caller's fault and only refused.

#include <cstdint>
#include <string>
#include <vector>

class CHeadlessGlContext
{
public:
    // Creates the context and its framebuffer and leaves both current on the calling thread.
    CHeadlessGlContext(int width, int height);
    ~CHeadlessGlContext();
    CHeadlessGlContext(const CHeadlessGlContext&) = delete;
    CHeadlessGlContext& operator=(const CHeadlessGlContext&) = delete;

    // False when no context could be made; FailureReason() then says why.
    bool IsValid() const { return m_failureReason.empty(); }
    const std::string& FailureReason() const { return m_failureReason; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Makes the context and its framebuffer current again (after other code released it).
    void MakeCurrent();

    // The framebuffer's pixels, 4 bytes each (red, green, blue, alpha), bottom row first.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    bool Create();
    bool CreateFramebuffer();
    void DestroyFramebuffer();

    int m_width;
    int m_height;
    std::string m_failureReason;
    bool m_sizeRefused = false;
    void* m_display = nullptr;
    void* m_context = nullptr;
    unsigned int m_framebuffer = 0;
    unsigned int m_colorBuffer = 0;
    unsigned int m_depthStencilBuffer = 0;
};
