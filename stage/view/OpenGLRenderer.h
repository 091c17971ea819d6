#pragma once

// Hardware or software OpenGL, and the surface that every OpenGL window of the program asks for.
// The choice is made once, before the QApplication exists: the OpenGL library reads it from the
// environment when it loads, and Qt fixes its share group when the application object is made.

#include <QSurfaceFormat>
#include <string>

class CSettingsStore;

// The "useHWOpenGL" setting of section "Settings": hardware unless it is stored as anything but 1.
bool UseHardwareOpenGL(const CSettingsStore& settings);

// Call before the QApplication exists. Without `hardware` Mesa's software rasterizer (llvmpipe)
// draws; with it the environment is left as the user set it. Either way every OpenGL window
// shares one group of textures and asks for StageSurfaceFormat().
void PrepareOpenGL(bool hardware);

// RGBA8, depth 24, stencil 8, compatibility profile (immediate mode).
QSurfaceFormat StageSurfaceFormat();

// Whether an OpenGL renderer string names a software rasterizer.
bool IsSoftwareRenderer(const std::string& renderer);
