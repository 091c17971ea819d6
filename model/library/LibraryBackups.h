#pragma once

// Numbered backups of a library file, kept as "<library name>_NNNNN.bak" in one folder: every
// save writes the next number and, once enough backups exist, deletes the oldest one.

#include <string>

struct CLibraryBackupPlan
{
    // The file the new backup goes to; never an existing file.
    std::string newBackupPath;
    // The oldest backup, to delete once the new one is written; empty when fewer than the
    // backups to keep exist.
    std::string oldestBackupPath;
};

// Looks at the backups of `libraryName` in `backupFolder` (which may not exist yet). Only names
// of the form name + "_" + five digits + ".bak" count as backups.
CLibraryBackupPlan PlanLibraryBackup(const std::string& backupFolder, const std::string& libraryName,
                                     int backupsToKeep);
