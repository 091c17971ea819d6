#include "mainwnd/frame/PaneLayout.h"

#include <algorithm>

#include "platform/settings/SettingsStore.h"

namespace
{
const char* const kSection = "Settings";
constexpr int kMinimisedShowCmd = 2;
constexpr int kNormalShowCmd = 1;
constexpr int kNeverSaved = -1;
}

CPaneLayout ReadPaneLayout(const CSettingsStore& settings, const CScreenLimits& screen)
{
    const auto read = [&](const char* key, int defaultValue) {
        return settings.GetInt(kSection, key, defaultValue);
    };
    CPaneLayout layout;
    layout.flags = read("flags", 0);
    layout.showCmd = read("showCmd", kNormalShowCmd);
    if (layout.showCmd == kMinimisedShowCmd)
        layout.showCmd = kNormalShowCmd;
    layout.x1 = read("x1", kNeverSaved);
    layout.y1 = read("y1", 0);
    layout.x2 = read("x2", 800);
    layout.y2 = read("y2", 600);
    layout.firstRun = layout.x1 == kNeverSaved;
    if (layout.firstRun)
        layout.x1 = 0;
    layout.x1 = std::max(0, std::min(layout.x1, screen.width - screen.iconWidth));
    layout.y1 = std::max(0, std::min(layout.y1, screen.height - screen.iconHeight));
    layout.leftPanesWidth = read("leftPanesWidth", 150);
    layout.upperMiddlePaneWidth = std::max(kMinMiddlePaneSize, read("upperMiddlePaneWidth", 450));
    layout.upperLeftPaneHeight = read("upperLeftPaneHeight", 200);
    layout.upperMiddlePaneHeight = std::max(kMinMiddlePaneSize, read("upperMiddlePaneHeight", 300));
    layout.upperRightPaneHeight = read("upperRightPaneHeight", 150);
    layout.allFloating = read("allFloating", 0) == 1 ? 1 : 0;
    return layout;
}

void WritePaneLayout(CSettingsStore& settings, const CPaneLayout& layout)
{
    settings.WriteInt(kSection, "flags", layout.flags);
    settings.WriteInt(kSection, "showCmd", layout.showCmd);
    settings.WriteInt(kSection, "x1", layout.x1);
    settings.WriteInt(kSection, "y1", layout.y1);
    settings.WriteInt(kSection, "x2", layout.x2);
    settings.WriteInt(kSection, "y2", layout.y2);
    settings.WriteInt(kSection, "leftPanesWidth", layout.leftPanesWidth);
    settings.WriteInt(kSection, "upperMiddlePaneWidth", layout.upperMiddlePaneWidth);
    settings.WriteInt(kSection, "upperLeftPaneHeight", layout.upperLeftPaneHeight);
    settings.WriteInt(kSection, "upperMiddlePaneHeight", layout.upperMiddlePaneHeight);
    settings.WriteInt(kSection, "upperRightPaneHeight", layout.upperRightPaneHeight);
    settings.WriteInt(kSection, "allFloating", layout.allFloating);
}
