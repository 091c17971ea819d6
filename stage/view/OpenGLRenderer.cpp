/*
 * Turns the hardware OpenGL setting into environment variables and Qt's application-wide OpenGL
 * defaults, and builds the one surface format that every OpenGL window asks for. It also
 * recognises a software rasterizer by its renderer string.
 */
#include "stage/view/OpenGLRenderer.h"

#include <QCoreApplication>
#include <QString>

#include <array>

#include "platform/settings/SettingsStore.h"

bool UseHardwareOpenGL(const CSettingsStore& settings)
{
    return settings.GetInt("Settings", "useHWOpenGL", 1) == 1;
}

void PrepareOpenGL(bool hardware)
{
    if (!hardware)
    {
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
        // With glvnd another vendor's library (a GPU driver's) would otherwise still be picked.
        qputenv("__GLX_VENDOR_LIBRARY_NAME", "mesa");
    }
    // Qt requires this attribute to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Every surface created afterwards without a format of its own uses this default.
    QSurfaceFormat::setDefaultFormat(StageSurfaceFormat());
}

QSurfaceFormat StageSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

bool IsSoftwareRenderer(const std::string& renderer)
{
    // The match is case-insensitive and on substrings, so any renderer string that contains
    // "LLVMPIPE" or "swrast" anywhere counts as software.
    static constexpr std::array<const char*, 4> kSoftwareNames{"llvmpipe", "softpipe", "software rasterizer", "swrast"};
    const QString name = QString::fromStdString(renderer);
    for (const char* software : kSoftwareNames)
    {
        if (name.contains(QLatin1String(software), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
