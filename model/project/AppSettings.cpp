/*
 * Loads and stores the preferences through a settings store. Read takes each key from the
 * "Settings" section with its default and clamps it: numbers to their ranges, flags to 0 or 1,
 * colour channels to 0..255. It then loads the stage size list from its own section. Write stores
 * the same fields back as they are held.
 */
#include "model/project/AppSettings.h"

#include <algorithm>

#include "platform/settings/SettingsStore.h"

namespace {

const char* const kSection = "Settings";
const char* const kStageSizesSection = "Stage Sizes";
// A saved list longer than this is taken as damaged; the rest is ignored.
const int kMaxStageSizes = 256;
// The grey-line adjustment moves the output's read-back by at most this many pixels.
const int kMaxLineAdjustment = 2;

int Limited(int value, int lower, int upper)
{
    // Clamps into [lower, upper]: Limited(300, 5, 200) gives 200 and Limited(-4, 0, 16) gives 0.
    return std::max(std::min(value, upper), lower);
}

// A flag is on only when the stored value is exactly 1.
int ReadFlag(const CSettingsStore& store, const char* key, int defaultValue)
{
    // A stored 2 or -1 reads as off; a missing key gives the default passed in.
    return store.GetInt(kSection, key, defaultValue) == 1 ? 1 : 0;
}

CRgbColor ReadColor(const CSettingsStore& store, const char* red, const char* green, const char* blue)
{
    // Each channel defaults to 0 when its key is missing, so a missing colour reads as black.
    return {Limited(store.GetInt(kSection, red, 0), 0, 255), Limited(store.GetInt(kSection, green, 0), 0, 255),
            Limited(store.GetInt(kSection, blue, 0), 0, 255)};
}

void WriteColor(CSettingsStore& store, const CRgbColor& color, const char* red, const char* green, const char* blue)
{
    store.WriteInt(kSection, red, color.red);
    store.WriteInt(kSection, green, color.green);
    store.WriteInt(kSection, blue, color.blue);
}

}  // namespace

std::vector<std::string> DefaultStageSizes()
{
    return {"320 x 240", "640 x 480", "720 x 486", "768 x 576"};
}

void CAppSettings::Read(const CSettingsStore& store)
{
    m_recentFileCount = Limited(store.GetInt(kSection, "MRUNumber", 4), 0, 16);
    m_defaultFrameRate = Limited(store.GetInt(kSection, "DefaultFPS", 30), 1, 120);
    m_defaultBgColor = ReadColor(store, "DefaultBgRed", "DefaultBgGreen", "DefaultBgBlue");
    m_defaultPreviewColor = ReadColor(store, "DefaultPrevRed", "DefaultPrevGreen", "DefaultPrevBlue");
    // Not clamped here; a value other than 0 to 3 leaves the preview colour unchanged when the
    // selection is applied.
    m_previewColorSel = store.GetInt(kSection, "PreviewColorSel", 0);
    m_previewAccuracy = Limited(store.GetInt(kSection, "PreviewAccuracy", 16), 0, 16);
    m_maxUndo = Limited(store.GetInt(kSection, "MaxUndo", 20), 5, 200);
    m_defaultStageWidth = Limited(store.GetInt(kSection, "DefStageWidth", 320), 2, 8192);
    m_defaultStageHeight = Limited(store.GetInt(kSection, "DefStageHeight", 240), 2, 8192);
    m_numLibraryBackups = Limited(store.GetInt(kSection, "NumSELBackups", 10), 1, 100);
    // A stored 5 becomes 2 and a stored -9 becomes -2.
    m_lineAdjH = Limited(store.GetInt(kSection, "LineAdjH", 0), -kMaxLineAdjustment, kMaxLineAdjustment);
    m_lineAdjV = Limited(store.GetInt(kSection, "LineAdjV", 0), -kMaxLineAdjustment, kMaxLineAdjustment);
    m_keysCurved = ReadFlag(store, "Keys Curved", 0);
    m_incStageWidth = ReadFlag(store, "IncStageWidth", 0);
    m_incStageHeight = ReadFlag(store, "IncStageHeight", 0);
    m_showShapeAlpha = ReadFlag(store, "ShowShapeAlpha", 1);
    m_skipDeleteConfirm = ReadFlag(store, "SkipDeleteConfirm", 0);
    m_smallButtons = ReadFlag(store, "SmallButtons", 1);
    m_hwSafeBlend = ReadFlag(store, "HW SafeBlend", 0);
    m_hwBgUseTextureRAM = ReadFlag(store, "HW BgUseTextureRAM", 1);
    m_hwBgHalfResTextures = ReadFlag(store, "HW BgHalfResTextures", 0);
    m_hwBgGreyTextures = ReadFlag(store, "HW BgGreyTextures", 0);
    // Empty by default; start-up then falls back to the data folder.
    m_libraryPath = store.GetString(kSection, "LibraryPath", "");
    m_libraryName = store.GetString(kSection, "LibraryName", "Default");

    // A missing, zero or negative count gives the default list; a stored 1000 reads only the first
    // 256 entries.
    const int count = Limited(store.GetInt(kSection, "NumStageSizes", 0), 0, kMaxStageSizes);
    if (count == 0)
    {
        m_stageSizes = DefaultStageSizes();
        return;
    }
    // Cleared first so that entries from an earlier Read do not stay; an entry missing from the
    // store reads as "320 x 240".
    m_stageSizes.clear();
    for (int i = 0; i < count; ++i)
        m_stageSizes.push_back(store.GetString(kStageSizesSection, std::to_string(i), "320 x 240"));
}

// Values are written as held, without the limits applied on reading; the next Read clamps them
// again.
void CAppSettings::Write(CSettingsStore& store) const
{
    store.WriteInt(kSection, "MRUNumber", m_recentFileCount);
    store.WriteInt(kSection, "DefaultFPS", m_defaultFrameRate);
    WriteColor(store, m_defaultBgColor, "DefaultBgRed", "DefaultBgGreen", "DefaultBgBlue");
    WriteColor(store, m_defaultPreviewColor, "DefaultPrevRed", "DefaultPrevGreen", "DefaultPrevBlue");
    store.WriteInt(kSection, "PreviewColorSel", m_previewColorSel);
    store.WriteInt(kSection, "PreviewAccuracy", m_previewAccuracy);
    store.WriteInt(kSection, "MaxUndo", m_maxUndo);
    store.WriteInt(kSection, "DefStageWidth", m_defaultStageWidth);
    store.WriteInt(kSection, "DefStageHeight", m_defaultStageHeight);
    store.WriteInt(kSection, "NumSELBackups", m_numLibraryBackups);
    store.WriteInt(kSection, "LineAdjH", m_lineAdjH);
    store.WriteInt(kSection, "LineAdjV", m_lineAdjV);
    store.WriteInt(kSection, "Keys Curved", m_keysCurved);
    store.WriteInt(kSection, "IncStageWidth", m_incStageWidth);
    store.WriteInt(kSection, "IncStageHeight", m_incStageHeight);
    store.WriteInt(kSection, "ShowShapeAlpha", m_showShapeAlpha);
    store.WriteInt(kSection, "SkipDeleteConfirm", m_skipDeleteConfirm);
    store.WriteInt(kSection, "SmallButtons", m_smallButtons);
    store.WriteInt(kSection, "HW SafeBlend", m_hwSafeBlend);
    store.WriteInt(kSection, "HW BgUseTextureRAM", m_hwBgUseTextureRAM);
    store.WriteInt(kSection, "HW BgHalfResTextures", m_hwBgHalfResTextures);
    store.WriteInt(kSection, "HW BgGreyTextures", m_hwBgGreyTextures);
    store.WriteString(kSection, "LibraryName", m_libraryName);
    store.WriteString(kSection, "LibraryPath", m_libraryPath);
    store.WriteInt(kSection, "numStageSizes", static_cast<int>(m_stageSizes.size()));
    // Entries are keyed "0", "1", and so on in the "Stage Sizes" section, the keys Read looks up.
    for (std::size_t i = 0; i < m_stageSizes.size(); ++i)
        store.WriteString(kStageSizesSection, std::to_string(i), m_stageSizes[i]);
}
