#pragma once

// The program-wide settings that the Preferences edit, as the dialog holds them, the limits that
// OK applies on the way back, and the background-texture work that a change of the hardware
// texture options calls for.

#include "model/project/AppSettings.h"

struct CPreferenceValues
{
    int frameRate = 30;
    CRgbColor backgroundColor;
    int recentFiles = 4;
    int previewAccuracy = 16;
    int undoDepth = 20;
    int keysCurved = 0;
    int showShapeAlpha = 1;
    int skipDeleteConfirm = 0;
    int stageWidth = 320;
    int stageHeight = 240;
    int libraryBackups = 10;
    // The hardware OpenGL page.
    int noTextureRAM = 0;
    int halfResTextures = 0;
    int greyTextures = 0;
    int safeBlend = 0;
    int useHWOpenGL = 1;
};

inline constexpr int kMinFrameRate = 1;
inline constexpr int kMaxFrameRate = 120;
inline constexpr int kMaxRecentFiles = 16;
inline constexpr int kMaxPreviewAccuracy = 16;
inline constexpr int kMinUndoDepth = 5;
inline constexpr int kMaxUndoDepth = 200;
inline constexpr int kMinLibraryBackups = 1;
inline constexpr int kMaxLibraryBackups = 100;
inline constexpr int kMinDefaultStageSide = 2;
inline constexpr int kMaxDefaultStageSide = 8192;

// The dialog's values from the settings; `useHWOpenGL` is the switch that the next start uses.
CPreferenceValues PreferencesFrom(const CAppSettings& settings, int useHWOpenGL);

// Writes the values back, each limited to its range. The hardware options and the switch are
// written only when the hardware page was shown (`hardwarePresent`).
void StorePreferences(const CPreferenceValues& values, bool hardwarePresent, CAppSettings& settings,
                      int& useHWOpenGL);

struct CBackgroundTextureOptions
{
    int useTextureRAM = 1;
    int halfRes = 0;
    int grey = 0;
};

CBackgroundTextureOptions BackgroundTextureOptionsOf(const CAppSettings& settings);

// What the layers' background textures need after the options changed: all freed, and then the
// layers whose background picture is loaded built again.
struct CBackgroundTextureWork
{
    bool freeAll = false;
    bool rebuildLoaded = false;
};

CBackgroundTextureWork BackgroundTextureWork(const CBackgroundTextureOptions& before,
                                             const CBackgroundTextureOptions& after);
