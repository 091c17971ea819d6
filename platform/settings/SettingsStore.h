#pragma once

// Profile-style settings: named values in named sections, kept in an INI file. Section and
// key names are matched without regard to case, so a value written as "numStageSizes" is
// found as "NumStageSizes" and replaced by a later write under either spelling.
// Names must not contain '/' or '\\' (the INI layer reads them as group separators).

#include <QSettings>
#include <QString>
#include <QStringList>
#include <string>

class CSettingsStore
{
public:
    // The user's settings file of organisation "Corvath", application "Sparvane".
    CSettingsStore();
    // The settings in the given INI file.
    explicit CSettingsStore(const std::string& iniFilePath);

    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // The stored value, or defaultValue when there is none or it is not a whole number.
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;

    // Replace every stored spelling of section/key with one value under the given key spelling.
    void WriteInt(const std::string& section, const std::string& key, int value);
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    bool Contains(const std::string& section, const std::string& key) const;

    // Write pending changes to the file and pick up changes made by others.
    void Sync();

private:
    // Full names ("section/key") of every stored spelling of section/key, the exact one first.
    QStringList StoredSpellings(const std::string& section, const std::string& key) const;
    // The spelling of the stored section that matches, or the given one when none is stored.
    QString SectionSpelling(const std::string& section) const;
    void Write(const std::string& section, const std::string& key, const QVariant& value);

    QSettings m_settings;
};
