#include "platform/imaging/ImageFileSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

TEST(ImageFileSupportTest, EveryWrittenFormatComesBack)
{
    EXPECT_TRUE(LoadImageFileSupport());
}

// In a process of its own, where ImageMagick has loaded no coders yet and finds none.
TEST(ImageFileSupportDeathTest, FailsWithoutTheCoders)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("MAGICK_CODER_MODULE_PATH", "/nonexistent/coders", 1);
            std::_Exit(LoadImageFileSupport() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
