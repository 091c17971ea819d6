// The emitter library of the application object: its file, its numbered backups and start-up's
// search for a library that loads.

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "model/project/GlintmoteApp.h"
#include "model/library/LibraryBackups.h"
#include "model/library/LibraryHeader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ReadErrorText.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/Ui.h"

namespace {

// Written at the start of every library; reading takes any string there.
const std::string kLibraryMagic = "CRVlib1";
const std::string kLibraryExtension = ".sel";
const std::string kBackupFolderName = "library_backups";
const std::string kDefaultLibraryFileName = "Default.sel";
const std::string kOutOfMemoryText = "Out of memory.";

// Particle type records name their shapes in the library form while this is alive.
class CLibraryBusyScope
{
public:
    explicit CLibraryBusyScope(int& busy) : m_busy(busy) { m_busy = 1; }
    ~CLibraryBusyScope() { m_busy = 0; }
    CLibraryBusyScope(const CLibraryBusyScope&) = delete;
    CLibraryBusyScope& operator=(const CLibraryBusyScope&) = delete;

private:
    int& m_busy;
};

}  // namespace

std::string CGlintmoteApp::LibraryFilePath() const
{
    const std::string written = JoinFolder(m_libraryPath, m_libraryName + kLibraryExtension);
    const std::string found = FindFileIgnoringCase(written);
    return found.empty() ? written : found;
}

void CGlintmoteApp::SerializeLibrary(CArchive& ar)
{
    CLibraryBusyScope busy(m_libraryBusy);
    if (ar.IsStoring())
    {
        ar.WriteString(kLibraryMagic);
        ar.WriteObjectArray(m_shapeFolders);
        ar.WriteObjectArray(m_emitterFolders);
        ar.WriteDword(m_libraryCounter);
        return;
    }

    // Emitters made while the library is read must not take an emitter type of the library
    // being replaced.
    const int wasLoaded = m_libraryLoaded;
    m_libraryLoaded = 0;
    // The particle types of the emitter folders find their shapes in m_shapeFolders, so the new
    // shape folders stand there while the rest is read, and the old ones go back if that fails.
    std::vector<std::unique_ptr<CTextureGroup>> shapeFolders;
    bool shapeFoldersSwapped = false;
    try
    {
        // Libraries of other versions carry other magic strings; files of other kinds fail on
        // the records that follow.
        ar.ReadString();
        shapeFolders = ar.ReadObjectArray<CTextureGroup>();
        std::swap(shapeFolders, m_shapeFolders);
        shapeFoldersSwapped = true;
        auto emitterFolders = ar.ReadObjectArray<CEmitterGroup>();
        const std::uint32_t counter = ar.ReadDword();
        m_emitterFolders = std::move(emitterFolders);
        m_libraryCounter = counter;
        m_libraryLoaded = 1;
    }
    catch (...)
    {
        if (shapeFoldersSwapped)
            std::swap(shapeFolders, m_shapeFolders);
        m_libraryLoaded = wasLoaded;
        throw;
    }
}

bool CGlintmoteApp::LoadEmitterLibrary()
{
    std::string failure;
    std::string reason;
    if (LoadEmitterLibrary(failure, reason))
        return true;
    CurrentUi().ShowMessage(failure + "\n" + reason);
    return false;
}

bool CGlintmoteApp::LoadEmitterLibrary(std::string& failure, std::string& reason)
{
    // A file whose records together take more memory than there is is refused like a damaged
    // one; reading replaces the library only once the whole file is in.
    try
    {
        std::optional<CArchive> ar;
        try
        {
            ar.emplace(OpenArchiveFile(LibraryFilePath(), CheckLibraryHeader));
        }
        catch (const CArchiveError& error)
        {
            const bool opening = error.kind() == CArchiveError::Kind::ReadFailed;
            failure = ReadErrorHeadline((opening ? "Error opening library: " : "Error reading library: ") + m_libraryName, error);
            reason = error.what();
            return false;
        }

        try
        {
            SerializeLibrary(*ar);
        }
        catch (const CArchiveError& error)
        {
            failure = ReadErrorHeadline("Error reading library: " + m_libraryName, error);
            reason = error.what();
            return false;
        }
    }
    catch (const std::bad_alloc&)
    {
        failure = "Error reading library: " + m_libraryName;
        reason = kOutOfMemoryText;
        return false;
    }
    catch (const std::length_error&)
    {
        failure = "Error reading library: " + m_libraryName;
        reason = kOutOfMemoryText;
        return false;
    }
    return true;
}

bool CGlintmoteApp::SaveEmitterLibrary()
{
    CLibrarySaveReport report;
    const bool saved = SaveEmitterLibrary(report);
    if (!report.backupFailure.empty())
        CurrentUi().ShowMessage("Error saving backup of library: " + m_libraryName + "\n" + report.backupFailure);
    if (!saved)
        CurrentUi().ShowMessage("Error saving library: " + m_libraryName +
                                (report.failure.empty() ? "" : "\n" + report.failure));
    return saved;
}

bool CGlintmoteApp::SaveEmitterLibrary(CLibrarySaveReport& report)
{
    report = CLibrarySaveReport();
    // A library that cannot be written whole (a record that fails its checks, no memory) is
    // not written at all, neither as a backup nor over the file.
    CArchive ar = CArchive::ForStoring();
    try
    {
        SerializeLibrary(ar);
    }
    catch (const std::exception&)
    {
        return false;
    }

    try
    {
        const std::string backupFolder = JoinFolder(m_programFolder, kBackupFolderName);
        std::error_code folderError;
        std::filesystem::create_directories(backupFolder, folderError);
        if (folderError)
            throw std::runtime_error("cannot create '" + backupFolder + "': " + folderError.message());
        const CLibraryBackupPlan backup = PlanLibraryBackup(backupFolder, m_libraryName, m_numLibraryBackups);
        WriteArchiveFile(backup.newBackupPath, ar.Bytes());
        report.backupPath = backup.newBackupPath;
        if (!backup.oldestBackupPath.empty())
            QFile::remove(QString::fromStdString(backup.oldestBackupPath));
    }
    catch (const std::exception& error)
    {
        report.backupFailure = error.what();
    }

    try
    {
        WriteArchiveFile(LibraryFilePath(), ar.Bytes());
    }
    catch (const std::exception& error)
    {
        report.failure = error.what();
        return false;
    }
    return true;
}

void CGlintmoteApp::ClearEmitterLibrary()
{
    m_emitterFolders.clear();
    m_shapeFolders.clear();
}

bool CGlintmoteApp::LoadLibraryAtStartup()
{
    std::string failure;
    std::string reason;
    // The start-up's own message tells what failed: the library's message is not shown.
    while (!LoadEmitterLibrary(failure, reason))
    {
        const std::string libraryFile = LibraryFilePath();
        if (QFileInfo::exists(QString::fromStdString(libraryFile)))
        {
            CurrentUi().ShowMessage("The library file: " + libraryFile + " could not be read:\n" + reason +
                                    "\nA valid library file MUST be selected.");
        }
        else
        {
            CurrentUi().ShowMessage("The library file: " + m_libraryPath + m_libraryName +
                                    " does not exist.\nA valid library file MUST be selected.");
        }
        const std::optional<std::string> chosen = CurrentUi().ChooseFileToOpen(
            {"", "Sparvane Emitter Library files (*.sel)|*.sel||", "sel", m_libraryPath});
        if (!chosen)
        {
            CurrentUi().ShowMessage("A valid library file MUST be selected\nin order for Sparvane to run.");
            return false;
        }
        const QFileInfo file(QString::fromStdString(*chosen));
        m_libraryName = file.completeBaseName().toStdString();
        m_libraryPath = JoinFolder(file.absolutePath().toStdString(), "");
    }

    const bool anyEmitterType = std::any_of(m_emitterFolders.begin(), m_emitterFolders.end(),
                                            [](const auto& folder) { return !folder->m_emitterTypes.empty(); });
    if (!anyEmitterType)
    {
        CurrentUi().ShowMessage("No Emitter Types defined.", MessageIcon::Stop);
        return false;
    }
    return true;
}

void CGlintmoteApp::InstallDefaultLibrary(const std::string& executablePath)
{
    const std::string target = JoinFolder(m_programFolder, kDefaultLibraryFileName);
    if (LibraryFilePath() != target || QFileInfo::exists(QString::fromStdString(target)))
        return;
    const std::string shipped = ShippedDefaultLibrary(executablePath);
    if (shipped.empty())
        return;

    const QString copy = QString::fromStdString(target);
    // An installed library is read-only; the user's copy is saved over later.
    if (QFile::copy(QString::fromStdString(shipped), copy))
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
}
