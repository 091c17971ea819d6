#pragma once

// The values of the "Settings" section that the user sets in the Preferences, with their
// defaults, read once at start-up and written back when the main window closes.

#include <string>
#include <vector>

class CSettingsStore;

struct CRgbColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const CRgbColor&) const = default;
};

struct CAppSettings
{
    int m_recentFileCount = 4;
    int m_defaultFrameRate = 30;
    CRgbColor m_defaultBgColor;
    CRgbColor m_defaultPreviewColor;
    int m_previewColorSel = 0;
    int m_previewAccuracy = 16;
    int m_maxUndo = 20;
    int m_defaultStageWidth = 320;
    int m_defaultStageHeight = 240;
    int m_numLibraryBackups = 10;
    int m_lineAdjH = 0;
    int m_lineAdjV = 0;
    int m_keysCurved = 0;
    int m_incStageWidth = 0;
    int m_incStageHeight = 0;
    int m_showShapeAlpha = 1;
    int m_skipDeleteConfirm = 0;
    int m_smallButtons = 1;
    int m_hwSafeBlend = 0;
    int m_hwBgUseTextureRAM = 1;
    int m_hwBgHalfResTextures = 0;
    int m_hwBgGreyTextures = 0;
    std::string m_libraryName = "Default";
    std::string m_libraryPath;
    std::vector<std::string> m_stageSizes;

    // Reads section "Settings" and the "Stage Sizes" list. Values are limited to what the
    // Preferences allow, so nothing read from the store can divide by zero or loop.
    void Read(const CSettingsStore& store);
    // Writes them back in the order they are read.
    void Write(CSettingsStore& store) const;
};

// The stage sizes offered when no list was saved.
std::vector<std::string> DefaultStageSizes();
