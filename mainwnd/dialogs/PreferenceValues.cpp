#include "mainwnd/dialogs/PreferenceValues.h"

#include <algorithm>

namespace
{

int Limit(int value, int lower, int upper)
{
    return std::max(std::min(value, upper), lower);
}

int Flag(int value)
{
    return value != 0 ? 1 : 0;
}

CRgbColor LimitColor(const CRgbColor& color)
{
    return {Limit(color.red, 0, 255), Limit(color.green, 0, 255), Limit(color.blue, 0, 255)};
}

} // namespace

CPreferenceValues PreferencesFrom(const CAppSettings& settings, int useHWOpenGL)
{
    CPreferenceValues values;
    values.frameRate = settings.m_defaultFrameRate;
    values.backgroundColor = settings.m_defaultBgColor;
    values.recentFiles = settings.m_recentFileCount;
    values.previewAccuracy = settings.m_previewAccuracy;
    values.undoDepth = settings.m_maxUndo;
    values.keysCurved = settings.m_keysCurved;
    values.showShapeAlpha = settings.m_showShapeAlpha;
    values.skipDeleteConfirm = settings.m_skipDeleteConfirm;
    values.stageWidth = settings.m_defaultStageWidth;
    values.stageHeight = settings.m_defaultStageHeight;
    values.libraryBackups = settings.m_numLibraryBackups;
    values.noTextureRAM = Flag(settings.m_hwBgUseTextureRAM) ? 0 : 1;
    values.halfResTextures = settings.m_hwBgHalfResTextures;
    values.greyTextures = settings.m_hwBgGreyTextures;
    values.safeBlend = settings.m_hwSafeBlend;
    values.useHWOpenGL = useHWOpenGL;
    return values;
}

void StorePreferences(const CPreferenceValues& values, bool hardwarePresent, CAppSettings& settings,
                      int& useHWOpenGL)
{
    settings.m_defaultFrameRate = Limit(values.frameRate, kMinFrameRate, kMaxFrameRate);
    settings.m_recentFileCount = Limit(values.recentFiles, 0, kMaxRecentFiles);
    settings.m_numLibraryBackups = Limit(values.libraryBackups, kMinLibraryBackups, kMaxLibraryBackups);
    settings.m_defaultBgColor = LimitColor(values.backgroundColor);
    settings.m_defaultStageWidth = Limit(values.stageWidth, kMinDefaultStageSide, kMaxDefaultStageSide);
    settings.m_defaultStageHeight = Limit(values.stageHeight, kMinDefaultStageSide, kMaxDefaultStageSide);
    settings.m_previewAccuracy = Limit(values.previewAccuracy, 0, kMaxPreviewAccuracy);
    settings.m_maxUndo = Limit(values.undoDepth, kMinUndoDepth, kMaxUndoDepth);
    settings.m_keysCurved = Flag(values.keysCurved);
    settings.m_showShapeAlpha = Flag(values.showShapeAlpha);
    settings.m_skipDeleteConfirm = Flag(values.skipDeleteConfirm);
    if (!hardwarePresent)
        return;
    settings.m_hwBgUseTextureRAM = Flag(values.noTextureRAM) ? 0 : 1;
    settings.m_hwBgHalfResTextures = Flag(values.halfResTextures);
    settings.m_hwBgGreyTextures = Flag(values.greyTextures);
    settings.m_hwSafeBlend = Flag(values.safeBlend);
    useHWOpenGL = Flag(values.useHWOpenGL);
}

CBackgroundTextureOptions BackgroundTextureOptionsOf(const CAppSettings& settings)
{
    return {settings.m_hwBgUseTextureRAM, settings.m_hwBgHalfResTextures, settings.m_hwBgGreyTextures};
}

CBackgroundTextureWork BackgroundTextureWork(const CBackgroundTextureOptions& before,
                                             const CBackgroundTextureOptions& after)
{
    CBackgroundTextureWork work;
    if (Flag(before.useTextureRAM) != Flag(after.useTextureRAM))
    {
        // Switched off: the textures go. Switched on: there are none yet to free.
        work.freeAll = !after.useTextureRAM;
        work.rebuildLoaded = after.useTextureRAM != 0;
        return work;
    }
    const bool tilesChanged =
        Flag(before.halfRes) != Flag(after.halfRes) || Flag(before.grey) != Flag(after.grey);
    if (tilesChanged && after.useTextureRAM)
    {
        work.freeAll = true;
        work.rebuildLoaded = true;
    }
    return work;
}
