#pragma once

// Whether drawing tests may skip when no OpenGL context can be made. Locally they skip; where
// SPARVANE_REQUIRE_GL is set to anything but "0" (CI sets it) a missing context fails the
// running test, so a machine without OpenGL cannot pass every pixel test unseen.

#include <string>

bool IsGlContextRequired();

// Records a fatal failure of the running test when a context is required; nothing otherwise.
void ReportMissingGlContext(const std::string& reason);
