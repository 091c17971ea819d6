/*
 * Builds a window-free OpenGL context step by step in Create, recording the first failing step in
 * m_failureReason, whose emptiness is what IsValid reports. Create checks for the surfaceless EGL
 * platform, initialises a display, binds desktop OpenGL, picks a config, makes a context current
 * without a surface and hands off to CreateFramebuffer. CreateFramebuffer builds an off-screen
 * framebuffer object through entry points looked up at run time. MakeCurrent rebinds that
 * framebuffer, ReadPixels reads from whatever is bound, and the destructor makes the context
 * current before deleting it.
 */
#include "tests/support/HeadlessGlContext.h"

#include "tests/support/GlContextRequirement.h"

#include <cstdlib>
#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Framebuffer-object entry points; beyond OpenGL 1.1, so they are looked up at run time.
struct CFramebufferFunctions
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    // Stops at the first entry point that cannot be found and leaves the later ones as they were;
    // each CreateFramebuffer calls it again and looks them all up anew.
    bool Load()
    {
        return LoadOne(genFramebuffers, "glGenFramebuffers")
               && LoadOne(deleteFramebuffers, "glDeleteFramebuffers")
               && LoadOne(bindFramebuffer, "glBindFramebuffer")
               && LoadOne(genRenderbuffers, "glGenRenderbuffers")
               && LoadOne(deleteRenderbuffers, "glDeleteRenderbuffers")
               && LoadOne(bindRenderbuffer, "glBindRenderbuffer")
               && LoadOne(renderbufferStorage, "glRenderbufferStorage")
               && LoadOne(framebufferRenderbuffer, "glFramebufferRenderbuffer")
               && LoadOne(checkFramebufferStatus, "glCheckFramebufferStatus");
    }

private:
    template <typename Function>
    static bool LoadOne(Function& function, const char* name)
    {
        // eglGetProcAddress gives a generic function pointer; the cast gives it the typed
        // signature from glext.h.
        function = reinterpret_cast<Function>(eglGetProcAddress(name));
        return function != nullptr;
    }
};

// One table for the whole process, shared by every context, so DestroyFramebuffer uses the
// pointers that CreateFramebuffer loaded.
CFramebufferFunctions& Framebuffers()
{
    static CFramebufferFunctions functions;
    return functions;
}

// Whole-word search in a space-separated extension list; a null list, which eglQueryString gives
// when it cannot answer, counts as not having the extension.
bool HasExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr)
        return false;
    const std::size_t length = std::strlen(name);
    // A hit that is only part of a longer name, such as name inside name_ext or x_name, is
    // skipped, and the search resumes just after it.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + length, name))
    {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

}  // namespace

// On failure, a context already made (when making it current or building its framebuffer failed)
// is released and destroyed here, so the destructor finds m_context null and does nothing.
CHeadlessGlContext::CHeadlessGlContext(int width, int height)
    : m_width(width), m_height(height)
{
    if (!Create())
    {
        if (m_context != nullptr)
        {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
            m_context = nullptr;
        }
        // Keeps IsValid false whenever Create failed, even on a path that set no reason.
        if (m_failureReason.empty())
            m_failureReason = "no OpenGL context could be made";
        // A size that is not positive is the caller's error, so it is refused without failing the
        // test the way a missing context would.
        if (!m_sizeRefused)
            ReportMissingGlContext(m_failureReason);
    }
}

CHeadlessGlContext::~CHeadlessGlContext()
{
    if (m_context == nullptr)
        return;
    // The framebuffer and renderbuffer names belong to this context, so it must be current before
    // they are deleted.
    MakeCurrent();
    DestroyFramebuffer();
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    // The display stays initialised: other contexts of the process may still use it.
}

bool CHeadlessGlContext::Create()
{
    // Checked before anything is created, so a refused size leaves no EGL state behind.
    if (m_width <= 0 || m_height <= 0)
    {
        m_sizeRefused = true;
        m_failureReason = "the framebuffer size must be positive";
        return false;
    }
    // Mesa's software renderer draws the same pixels on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

    // EGL_NO_DISPLAY asks for the client extensions, which name the platforms that
    // eglGetPlatformDisplayEXT can open.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
    {
        m_failureReason = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
    {
        m_failureReason = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr))
    {
        m_failureReason = "the surfaceless EGL display could not be initialised";
        return false;
    }
    // Without this extension eglMakeCurrent would need a surface, and this class never creates
    // one.
    if (!HasExtension(eglQueryString(m_display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        m_failureReason = "the EGL display cannot make a context current without a surface";
        return false;
    }
    // EGL defaults to OpenGL ES; binding desktop OpenGL makes eglCreateContext below give that API
    // instead.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        m_failureReason = "EGL does not offer desktop OpenGL";
        return false;
    }

    // Only configs that render desktop OpenGL with 8 bits per channel; the surface type does not
    // matter because nothing is drawn to a surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // One config is enough: the first one eglChooseConfig ranks is taken.
    if (!eglChooseConfig(m_display, configAttributes, &config, 1, &configCount) || configCount < 1)
    {
        m_failureReason = "no EGL configuration renders desktop OpenGL";
        return false;
    }
    // No version asked: a legacy context with the compatibility profile.
    const EGLint contextAttributes[] = {EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    // EGL_NO_CONTEXT is stored as null so the constructor and destructor need only test for
    // nullptr.
    if (m_context == EGL_NO_CONTEXT)
    {
        m_context = nullptr;
        m_failureReason = "the OpenGL context could not be created";
        return false;
    }
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
    {
        m_failureReason = "the OpenGL context could not be made current";
        return false;
    }
    return CreateFramebuffer();
}

bool CHeadlessGlContext::CreateFramebuffer()
{
    CFramebufferFunctions& fb = Framebuffers();
    // Entry points are looked up only here, once a context is current.
    if (!fb.Load())
    {
        m_failureReason = "OpenGL has no framebuffer objects";
        return false;
    }
    fb.genRenderbuffers(1, &m_colorBuffer);
    fb.bindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    // GL_RGBA8 matches the four bytes per pixel that ReadPixels reads; the combined depth-stencil
    // buffer fills both attachments at once below.
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    fb.genRenderbuffers(1, &m_depthStencilBuffer);
    fb.bindRenderbuffer(GL_RENDERBUFFER, m_depthStencilBuffer);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    // Only the renderbuffer binding is released; the framebuffer stays bound, so drawing after
    // construction goes into it.
    fb.bindRenderbuffer(GL_RENDERBUFFER, 0);

    fb.genFramebuffers(1, &m_framebuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               m_depthStencilBuffer);
    // Drawing into an incomplete framebuffer is an OpenGL error, so this counts as a failed
    // context; its objects are deleted here while the context is still current.
    if (fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        DestroyFramebuffer();
        m_failureReason = "the framebuffer object is incomplete";
        return false;
    }
    // Covers the whole framebuffer, since there is no window whose size could set the viewport.
    glViewport(0, 0, m_width, m_height);
    return true;
}

void CHeadlessGlContext::DestroyFramebuffer()
{
    CFramebufferFunctions& fb = Framebuffers();
    // Unbinds before deleting, and zeroes the names afterwards so a second call deletes name 0,
    // which OpenGL ignores.
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    fb.deleteFramebuffers(1, &m_framebuffer);
    fb.deleteRenderbuffers(1, &m_colorBuffer);
    fb.deleteRenderbuffers(1, &m_depthStencilBuffer);
    m_framebuffer = m_colorBuffer = m_depthStencilBuffer = 0;
}

void CHeadlessGlContext::MakeCurrent()
{
    // An invalid object may have no context or display to make current.
    if (!IsValid())
        return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    // Rebinding is needed because other code may have bound a different framebuffer in this
    // context.
    Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

std::vector<std::uint8_t> CHeadlessGlContext::ReadPixels() const
{
    // Full size even when invalid, so callers indexing it stay in range; its bytes are then all
    // zero. At 64 x 64 it holds 16,384 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * m_height * 4);
    if (!IsValid())
        return pixels;
    // Does not make the context current itself, so the caller must have it current; alignment 1
    // keeps rows unpadded to match the vector's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
