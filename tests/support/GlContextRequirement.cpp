#include "tests/support/GlContextRequirement.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

bool IsGlContextRequired()
{
    const char* required = std::getenv("SPARVANE_REQUIRE_GL");
    return required != nullptr && *required != '\0' && std::strcmp(required, "0") != 0;
}

void ReportMissingGlContext(const std::string& reason)
{
    // Fatal, so that a fixture whose context failed never runs its test body without one.
    if (IsGlContextRequired())
        FAIL() << "SPARVANE_REQUIRE_GL is set, and no OpenGL context could be made: " << reason;
}
