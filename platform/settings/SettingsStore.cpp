/*
 * Reads and writes section/key values through QSettings in INI format, matching names without
 * regard to case. Every read, write and lookup goes through StoredSpellings, which scans all
 * stored keys for case-insensitive matches with the exact spelling first. Reads take that first
 * match. Write removes every match before it stores one value under the stored section's spelling
 * and the caller's key spelling. Whole numbers are read back as trimmed text.
 */
#include "platform/settings/SettingsStore.h"

namespace
{
// The name QSettings uses for a value, e.g. section "Recent File List" and key "File1" give
// "Recent File List/File1".
QString FullName(const QString& section, const std::string& key)
{
    return section + QLatin1Char('/') + QString::fromStdString(key);
}

// The first name equal to wanted without regard to case, an exact match preferred.
QString FindIgnoringCase(const QStringList& names, const QString& wanted)
{
    // The exact spelling wins even when a differently cased one comes earlier in the list.
    if (names.contains(wanted))
        return wanted;
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}
}

CSettingsStore::CSettingsStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvath"), QStringLiteral("Sparvane"))
{
}

CSettingsStore::CSettingsStore(const std::string& iniFilePath)
    : m_settings(QString::fromStdString(iniFilePath), QSettings::IniFormat)
{
}

int CSettingsStore::GetInt(const std::string& section, const std::string& key, int defaultValue) const
{
    const QStringList spellings = StoredSpellings(section, key);
    if (spellings.isEmpty())
        return defaultValue;
    bool ok = false;
    // The value is read as trimmed text, so " 42 " gives 42, while "4x" or an empty value fails to
    // parse and gives defaultValue.
    const int value = m_settings.value(spellings.front()).toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

std::string CSettingsStore::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const
{
    const QStringList spellings = StoredSpellings(section, key);
    if (spellings.isEmpty())
        return defaultValue;
    return m_settings.value(spellings.front()).toString().toStdString();
}

void CSettingsStore::WriteInt(const std::string& section, const std::string& key, int value)
{
    Write(section, key, value);
}

void CSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Write(section, key, QString::fromStdString(value));
}

bool CSettingsStore::Contains(const std::string& section, const std::string& key) const
{
    return !StoredSpellings(section, key).isEmpty();
}

void CSettingsStore::Sync()
{
    m_settings.sync();
}

QStringList CSettingsStore::StoredSpellings(const std::string& section, const std::string& key) const
{
    const QString wanted = FullName(QString::fromStdString(section), key);
    QStringList found;
    // Every key of the file is checked on each call, so lookups grow with the number of stored
    // values.
    for (const QString& stored : m_settings.allKeys())
    {
        // Prepending keeps the exact spelling at the front, which GetInt and GetString read; with
        // "Settings/numStageSizes" and "Settings/NumStageSizes" both stored, asking for
        // "NumStageSizes" reads the second.
        if (stored == wanted)
            found.prepend(stored);
        else if (stored.compare(wanted, Qt::CaseInsensitive) == 0)
            found.append(stored);
    }
    return found;
}

QString CSettingsStore::SectionSpelling(const std::string& section) const
{
    const QString wanted = QString::fromStdString(section);
    const QString stored = FindIgnoringCase(m_settings.childGroups(), wanted);
    // With no stored match, a new section keeps the caller's spelling.
    return stored.isEmpty() ? wanted : stored;
}

void CSettingsStore::Write(const std::string& section, const std::string& key, const QVariant& value)
{
    // Taken before the removal below, while the matching keys still keep the stored section among
    // the groups.
    const QString sectionSpelling = SectionSpelling(section);
    for (const QString& spelling : StoredSpellings(section, key))
        m_settings.remove(spelling);
    // The section keeps its stored spelling but the key takes the caller's: writing
    // "numStageSizes" when "Settings/NumStageSizes" is stored leaves only
    // "Settings/numStageSizes".
    m_settings.setValue(FullName(sectionSpelling, key), value);
}
