/*
 * Checks that CSettingsStore reads and writes an INI file by section and key. Missing keys give
 * the caller's default, and lookups ignore case. A write leaves one spelling of a key, and text
 * that is not a whole int reads as the default. Values written through one store, synced and
 * released, are read back both by a reopened store and by a separate QSettings reader.
 */
#include "platform/settings/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Each test gets a new temporary folder, so it starts with no settings file.
class SettingsStoreTest : public ::testing::Test
{
protected:
    // The file need not exist; a store opened on a missing path reads every value as its default.
    std::string IniPath() const { return m_folder.filePath(QStringLiteral("settings.ini")).toStdString(); }

    void WriteIniFile(const QByteArray& text) const
    {
        QFile file(QString::fromStdString(IniPath()));
        // A failing ASSERT here returns only from this helper, not from the test; the file is
        // flushed and closed when `file` is destroyed, before any store opens it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The file as a fresh settings object reads it, independent of the store's own lookup.
    QVariant ReadBack(const QString& fullKey) const
    {
        QSettings settings(QString::fromStdString(IniPath()), QSettings::IniFormat);
        return settings.value(fullKey);
    }

    QTemporaryDir m_folder;
};
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefaults)
{
    const CSettingsStore store(IniPath());
    EXPECT_EQ(store.GetInt("Settings", "frameRate", 30), 30);
    EXPECT_EQ(store.GetString("Settings", "LibraryPath", "none"), "none");
    // Returning a default does not create the key.
    EXPECT_FALSE(store.Contains("Settings", "frameRate"));
}

TEST_F(SettingsStoreTest, ReadsWithoutRegardToCase)
{
    // The section and keys are written in lower and mixed case, unlike the lookups below.
    WriteIniFile("[settings]\nnumStageSizes=3\nlibraryPath=/home/lib\n");
    const CSettingsStore store(IniPath());
    EXPECT_EQ(store.GetInt("Settings", "NumStageSizes", 0), 3);
    EXPECT_EQ(store.GetString("SETTINGS", "LIBRARYPATH", ""), "/home/lib");
    EXPECT_TRUE(store.Contains("Settings", "numstagesizes"));
}

TEST_F(SettingsStoreTest, WriteReplacesEveryCaseVariant)
{
    WriteIniFile("[Settings]\nNumStageSizes=3\nNUMSTAGESIZES=4\nOther=1\n");
    {
        CSettingsStore store(IniPath());
        // A third spelling of the same key is written; the checks below expect the two old
        // variants gone, the key spelled as written here, and the section still spelled "Settings"
        // as in the file.
        store.WriteInt("settings", "numStageSizes", 5);
        EXPECT_EQ(store.GetInt("Settings", "NumStageSizes", 0), 5);
        store.Sync();
    }
    QSettings settings(QString::fromStdString(IniPath()), QSettings::IniFormat);
    EXPECT_EQ(settings.childGroups(), QStringList{QStringLiteral("Settings")});
    settings.beginGroup(QStringLiteral("Settings"));
    EXPECT_EQ(settings.childKeys(), (QStringList{QStringLiteral("Other"), QStringLiteral("numStageSizes")}));
    EXPECT_EQ(settings.value(QStringLiteral("numStageSizes")).toInt(), 5);
}

TEST_F(SettingsStoreTest, ValueThatIsNotANumberReadsAsTheDefault)
{
    CSettingsStore store(IniPath());
    // Text with letters, an empty string, a decimal, and 99999999999 (beyond int's 2147483647)
    // must all fall back; a default of -7 tells a fallback apart from a parse that yields 0.
    for (const char* text : {"abc", "12abc", "", "1.5", "99999999999"})
    {
        store.WriteString("Settings", "frameRate", text);
        EXPECT_EQ(store.GetInt("Settings", "frameRate", -7), -7) << text;
    }
    // A leading minus sign is accepted.
    store.WriteString("Settings", "frameRate", "-25");
    EXPECT_EQ(store.GetInt("Settings", "frameRate", -7), -25);
}

// Names with blanks, numeric keys and strings the INI syntax gives meaning to survive a trip
// through the file.
TEST_F(SettingsStoreTest, AwkwardNamesAndValuesRoundTripThroughTheFile)
{
    struct Entry
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // Blanks in names, digit keys, commas, semicolons, quotes, backslashes, non-ASCII text,
    // padding spaces, INI-like characters and an empty value all appear here.
    const Entry entries[] = {
        {"Settings", "Keys Curved", "1"},
        {"Settings", "HW SafeBlend", "0"},
        {"Stage Sizes", "0", "640 x 480"},
        {"Stage Sizes", "1", "1920, 1080"},
        {"Recent File List", "File1", "C:\\Effects\\Fire; \"best\".spf"},
        {"Settings", "LibraryPath", "/home/ünïcødé/Bibliothek ★/"},
        {"Settings", "Comment", "@at #hash =equals [bracket]"},
        {"Settings", "Padded", "  spaced  "},
        {"General", "Empty", ""},
    };
    {
        CSettingsStore store(IniPath());
        for (const Entry& entry : entries)
            store.WriteString(entry.section, entry.key, entry.value);
        store.Sync();
    }

    const CSettingsStore reopened(IniPath());
    for (const Entry& entry : entries)
    {
        // QSettings joins the section and key with '/' to form the full key.
        const QString fullKey = QString::fromUtf8(entry.section) + '/' + QString::fromUtf8(entry.key);
        EXPECT_EQ(ReadBack(fullKey).toString().toStdString(), entry.value) << fullKey.toStdString();
        EXPECT_EQ(reopened.GetString(entry.section, entry.key, "missing"), entry.value) << fullKey.toStdString();
    }
    // The reopened file is still looked up without regard to case, and "1" parses as 1.
    EXPECT_EQ(reopened.GetInt("settings", "keys curved", 5), 1);
}

TEST_F(SettingsStoreTest, IntegersRoundTripThroughTheFile)
{
    {
        CSettingsStore store(IniPath());
        // Both int extremes are written, so signs and the full range must survive the text form.
        store.WriteInt("Settings", "min", std::numeric_limits<int>::min());
        store.WriteInt("Settings", "max", std::numeric_limits<int>::max());
        store.Sync();
    }
    EXPECT_EQ(ReadBack(QStringLiteral("Settings/max")).toInt(), std::numeric_limits<int>::max());
    const CSettingsStore reopened(IniPath());
    EXPECT_EQ(reopened.GetInt("Settings", "min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.GetInt("Settings", "max", 0), std::numeric_limits<int>::max());
}
