/*
 * Plans the next numbered backup of a library file. It lists the folder's names that match the
 * backup pattern and sorts them so the zero-padded numbers order them. It then picks the first
 * free number after the highest, and names the oldest backup for deletion once the count reaches
 * the limit.
 */
#include "model/library/LibraryBackups.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/files/ProgramFolder.h"

namespace {

constexpr std::size_t kNumberDigits = 5;
const std::string kBackupExtension = ".bak";

bool IsBackupOf(const std::string& fileName, const std::string& libraryName)
{
    const std::string prefix = libraryName + "_";
    // For library "Lib", "Lib_00042.bak" has 4 + 5 + 4 = 13 characters; any other length is
    // refused before the prefix, extension and digits are checked.
    if (fileName.size() != prefix.size() + kNumberDigits + kBackupExtension.size())
        return false;
    if (fileName.compare(0, prefix.size(), prefix) != 0
        || fileName.compare(fileName.size() - kBackupExtension.size(), kBackupExtension.size(), kBackupExtension) != 0)
        return false;
    return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       fileName.end() - static_cast<std::ptrdiff_t>(kBackupExtension.size()),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

int BackupNumber(const std::string& backupName)
{
    // Only called on names that passed IsBackupOf, so the five digits sit just before ".bak".
    const std::size_t digitsStart = backupName.size() - kBackupExtension.size() - kNumberDigits;
    return std::stoi(backupName.substr(digitsStart, kNumberDigits));
}

std::string BackupName(const std::string& libraryName, long number)
{
    char digits[24];
    // The number is padded to five digits, so 7 gives "_00007"; larger numbers get more digits.
    std::snprintf(digits, sizeof digits, "_%05ld", number);
    return libraryName + digits + kBackupExtension;
}

std::vector<std::string> ListBackups(const std::string& backupFolder, const std::string& libraryName)
{
    std::vector<std::string> backups;
    const QStringList entries = QDir(QString::fromStdString(backupFolder)).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
    {
        const std::string name = entry.toStdString();
        if (IsBackupOf(name, libraryName))
            backups.push_back(name);
    }
    // Equal length and zero padding make the string order numeric, so front is the oldest and back
    // the newest.
    std::sort(backups.begin(), backups.end());
    return backups;
}

}  // namespace

CLibraryBackupPlan PlanLibraryBackup(const std::string& backupFolder, const std::string& libraryName,
                                     int backupsToKeep)
{
    const std::vector<std::string> backups = ListBackups(backupFolder, libraryName);

    // Backups numbered 00003 to 00012 give 13; no backups give 0.
    long number = backups.empty() ? 0 : BackupNumber(backups.back()) + 1;
    // Past 99999 the names have more digits and no longer count as backups, so the same
    // number comes round again: step over whatever is already there.
    while (QFileInfo::exists(QString::fromStdString(JoinFolder(backupFolder, BackupName(libraryName, number)))))
        ++number;

    CLibraryBackupPlan plan;
    plan.newBackupPath = JoinFolder(backupFolder, BackupName(libraryName, number));
    // Only the single oldest name is returned, even when the count is over the limit by more than
    // one.
    if (!backups.empty() && static_cast<long>(backups.size()) >= backupsToKeep)
        plan.oldestBackupPath = JoinFolder(backupFolder, backups.front());
    return plan;
}
