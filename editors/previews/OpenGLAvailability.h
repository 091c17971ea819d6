#pragma once

// Whether this display can give the previews an OpenGL context. A window that holds an OpenGL
// child must have it before the window is first shown: adding one later makes Qt re-create the
// window's native window, which loses its modality and leaves it unpainted on an X screen.

// True when a context of the stage's surface format can be made current on this display; tried
// once, on the first call (Qt's offscreen platform has none).
bool OpenGLContextAvailable();
