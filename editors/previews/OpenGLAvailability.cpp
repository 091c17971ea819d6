/*
 * Probes once for a usable OpenGL context by making a throwaway context current on an offscreen
 * surface.
 */
#include "editors/previews/OpenGLAvailability.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "stage/view/OpenGLRenderer.h"

namespace
{
bool TryOpenGLContext()
{
    QOpenGLContext context;
    context.setFormat(StageSurfaceFormat());
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}
} // namespace

bool OpenGLContextAvailable()
{
    // The function-local static runs the probe on the first call only and keeps the answer.
    static const bool available = TryOpenGLContext();
    return available;
}
