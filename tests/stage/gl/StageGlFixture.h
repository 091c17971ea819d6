/*
 * Gives OpenGL stage-drawing tests a headless context of Width x Height pixels with a view placed
 * on it, and on request a second framebuffer of the same size for the alpha image. The fixture is
 * itself the paint-target set that the drawing object binds through. Each Bind of the colour image
 * makes the headless context current again. Each Bind of the alpha image, once UseAlphaImage has
 * run, binds the extra framebuffer. Tests read pixels back with ReadBound or the context's
 * ReadPixels and locate them with PixelAt, which counts rows from the top although OpenGL stores
 * them bottom first.
 */
#pragma once

// The stage's OpenGL drawing in the headless context: a view placed on the context's framebuffer
// (the colour image) and, on request, a second framebuffer of the same size for the alpha image.

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "stage/painting/StagePaintView.h"
#include "stage/painting/gl/GlStageDrawing.h"
#include "stage/painting/gl/GlStageProjection.h"
#include "tests/model/EmitterFixture.h"
#include "tests/support/HeadlessGlContext.h"

// A framebuffer with colour and depth-stencil buffers in the current context.
class CExtraFramebuffer
{
public:
    // Resolves every framebuffer entry point through EGL before calling any of them. It then
    // allocates an RGBA8 colour renderbuffer and a combined 24-bit depth, 8-bit stencil
    // renderbuffer of the given size. The new framebuffer is left bound with both attached, so
    // drawing that follows goes into it.
    CExtraFramebuffer(int width, int height)
    {
        Load(m_genFramebuffers, "glGenFramebuffers");
        Load(m_deleteFramebuffers, "glDeleteFramebuffers");
        Load(m_bindFramebuffer, "glBindFramebuffer");
        Load(m_genRenderbuffers, "glGenRenderbuffers");
        Load(m_deleteRenderbuffers, "glDeleteRenderbuffers");
        Load(m_bindRenderbuffer, "glBindRenderbuffer");
        Load(m_renderbufferStorage, "glRenderbufferStorage");
        Load(m_framebufferRenderbuffer, "glFramebufferRenderbuffer");
        m_genRenderbuffers(2, m_renderbuffers.data());
        m_bindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
        m_renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        m_bindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
        m_renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        m_genFramebuffers(1, &m_framebuffer);
        // Binding has to come before attaching, because the attach calls act on whichever
        // framebuffer is bound at the time.
        Bind();
        m_framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
        m_framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
    }
    ~CExtraFramebuffer()
    {
        // Returns to framebuffer 0 before deleting, so the deleted framebuffer is no longer the
        // bound one.
        m_bindFramebuffer(GL_FRAMEBUFFER, 0);
        m_deleteFramebuffers(1, &m_framebuffer);
        m_deleteRenderbuffers(2, m_renderbuffers.data());
    }
    CExtraFramebuffer(const CExtraFramebuffer&) = delete;
    CExtraFramebuffer& operator=(const CExtraFramebuffer&) = delete;

    void Bind() { m_bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

private:
    // Resolves a GL entry point by name and records a test failure naming that entry point when
    // the lookup gives null.
    template <typename Function>
    static void Load(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(eglGetProcAddress(name));
        ASSERT_NE(function, nullptr) << name;
    }

    PFNGLGENFRAMEBUFFERSPROC m_genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC m_deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC m_bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC m_genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC m_deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC m_bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC m_renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC m_framebufferRenderbuffer = nullptr;
    GLuint m_framebuffer = 0;
    // Index 0 holds the colour renderbuffer and index 1 the depth-stencil one; the destructor
    // deletes both in one call.
    std::array<GLuint, 2> m_renderbuffers{};
};

using Rgb = std::array<int, 3>;

// Colours the drawing tests paint with and read back.
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kWhite{255, 255, 255};

template <int Width, int Height>
class StageGlFixture : public EmitterFixture, public CPaintTargets
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        // A test that cannot draw fails: it must not pass by skipping.
        ASSERT_TRUE(m_gl.IsValid()) << m_gl.FailureReason();
        // Places a stage the size of the whole surface at zoom 1 with no scroll; a derived fixture
        // may call PlaceView again with a smaller stage.
        PlaceView(Width, Height, 1.0f, 0.0f, 0.0f);
    }

    void TearDown() override
    {
        // The GL error state is checked only when a context exists to ask; any GL error left
        // behind by the test fails it here.
        if (m_gl.IsValid())
        {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        EmitterFixture::TearDown();
    }

    // Records zoom and scroll in the view, computes where a stage of the given size lands in the
    // Width x Height client, and sets the viewport and projection to match. The drawing object is
    // given this same m_view, so the placement applies to what it draws next.
    void PlaceView(int stageWidth, int stageHeight, float zoom, float scrollX, float scrollY)
    {
        m_view.zoom = zoom;
        m_view.scrollX = scrollX;
        m_view.scrollY = scrollY;
        m_view.placement = ComputeStagePlacement(Width, Height, zoom, stageWidth, stageHeight);
        glViewport(0, 0, Width, Height);
        ApplyStageProjection(m_view.placement, scrollX, scrollY);
    }

    // Assigning m_alpha destroys any earlier extra framebuffer, and the new one is left bound by
    // its constructor.
    void UseAlphaImage() { m_alpha = std::make_unique<CExtraFramebuffer>(Width, Height); }

    void Bind(PaintImage image) override
    {
        // Without UseAlphaImage, an alpha request falls back to the colour image in the headless
        // context.
        if (image == PaintImage::Alpha && m_alpha)
            m_alpha->Bind();
        else
            m_gl.MakeCurrent();
    }

    // The colour of window pixel (x, y), y counted from the top, in the framebuffer bound now.
    static Rgb PixelAt(const std::vector<std::uint8_t>& pixels, int x, int y)
    {
        // OpenGL rows run bottom first, so window row y is stored as row Height - 1 - y. With
        // Width and Height 64, pixel (16, 0) starts at byte (63 * 64 + 16) * 4 = 16192.
        const std::size_t at = (static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    static std::vector<std::uint8_t> ReadBound()
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width) * Height * 4);
        // A pack alignment of 1 keeps rows tightly packed, matching the Width * 4 byte stride that
        // PixelAt assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    CHeadlessGlContext m_gl{Width, Height};
    CStagePaintView m_view;
    std::unique_ptr<CExtraFramebuffer> m_alpha;
    // Declared after m_gl and m_view, so it is built once both exist. It is given m_view, the
    // application from the emitter fixture, and this fixture as its paint targets.
    CGlStageDrawing m_drawing{m_view, m_app, *this};
};
