// The choice of hardware or software OpenGL from the settings, and the renderers counted as
// software.
#include "stage/view/OpenGLRenderer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "platform/settings/SettingsStore.h"

// Only a stored value of exactly 1, or no stored value at all, picks hardware OpenGL; 0 and 2 both
// pick software.
TEST(OpenGLRendererTest, OnlyAStoredValueOtherThan1ChoosesSoftware)
{
    QTemporaryDir folder;
    CSettingsStore settings(folder.filePath("settings.ini").toStdString());
    EXPECT_TRUE(UseHardwareOpenGL(settings));
    settings.WriteInt("Settings", "useHWOpenGL", 1);
    EXPECT_TRUE(UseHardwareOpenGL(settings));
    settings.WriteInt("Settings", "useHWOpenGL", 0);
    EXPECT_FALSE(UseHardwareOpenGL(settings));
    settings.WriteInt("Settings", "useHWOpenGL", 2);
    EXPECT_FALSE(UseHardwareOpenGL(settings));
    // The store's own spelling of the name does not matter.
    settings.WriteInt("settings", "USEHWOPENGL", 1);
    // Section and key match regardless of case, so this write replaces the stored 2 and hardware
    // is chosen again.
    EXPECT_TRUE(UseHardwareOpenGL(settings));
}

// Software is recognised from the name regardless of case ("LLVMPIPE" counts). An "LLVM" inside a
// longer hardware name does not make it software, and an empty name counts as hardware.
TEST(OpenGLRendererTest, SoftwareRasterizersAreToldFromHardwareByTheirNames)
{
    const std::vector<std::string> software{"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                                            "Mesa X11 swrast", "LLVMPIPE"};
    const std::vector<std::string> hardware{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                                            "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                                            "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", ""};
    for (const std::string& name : software)
        EXPECT_TRUE(IsSoftwareRenderer(name)) << name;
    for (const std::string& name : hardware)
        EXPECT_FALSE(IsSoftwareRenderer(name)) << name;
}
