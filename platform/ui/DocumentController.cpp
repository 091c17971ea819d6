/*
 * Runs the open project's file actions: new, open, save, save as, the modified flag and a
 * recent-file list kept in settings. Every action that replaces the document first goes through
 * SaveModified, which may ask the user and save. OpenFile reads through an archive whose header
 * the document may refuse, turns read and memory failures into messages, and records the absolute
 * path only on success, which also moves it to the top of the recent list and writes that list
 * back. Changes to the path, the modified flag or the recent list are reported through the changed
 * callback.
 */
#include "platform/ui/DocumentController.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

#include <QFileInfo>
#include <QString>

#include "platform/archive/Archive.h"
#include "platform/archive/ReadErrorText.h"
#include "platform/settings/SettingsStore.h"
#include "platform/files/StoredFileLookup.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WaitCursor.h"

namespace
{

const char* const kUntitled = "Untitled";
const char* const kRecentFileSection = "Recent File List";
const char* const kProjectExtension = "spf";
const char* const kSaveFilter = "Sparvane Project Files (*.spf)|*.spf||";
const char* const kOpenFilter = "Sparvane Project Files (*.spf)|*.spf|All Files (*.*)|*.*||";
const char* const kOutOfMemoryText = "Failed to open document.\nOut of memory.";

std::string RecentFileKey(int index)
{
    // Keys are one-based: index 0 is stored as "File1".
    return "File" + std::to_string(index + 1);
}

// Recent files and the open document are compared by their absolute, cleaned path.
std::string AbsolutePath(const std::string& path)
{
    // A relative "a.spf" opened in the working folder "/work" becomes "/work/a.spf", so both
    // spellings name one recent entry.
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace

CDocumentController::CDocumentController(CControlledDocument& document, CSettingsStore* settings,
                                         int recentFileCount)
    : m_document(document), m_settings(settings),
      m_recentFileCount(std::clamp(recentFileCount, 0, kMaxRecentFiles))
{
    // Read after the clamp, since the count limits how many slots are read.
    ReadRecentFiles();
}

bool CDocumentController::New()
{
    // When the user cancels, the current document stays untouched.
    if (!SaveModified())
        return false;
    m_document.DeleteContents();
    m_pathName.clear();
    m_modified = false;
    NotifyChanged();
    return true;
}

bool CDocumentController::OpenWithDialog()
{
    CFileDialogOptions options;
    options.title = "Open";
    options.filter = kOpenFilter;
    options.defaultExtension = kProjectExtension;
    const std::optional<std::string> path = CurrentUi().ChooseFileToOpen(options);
    // A cancelled dialog returns false before anything asks about unsaved changes.
    return path && Open(*path);
}

bool CDocumentController::Open(const std::string& path)
{
    // Both a cancelled and a failed open give false.
    return OpenFile(path) == OpenOutcome::Opened;
}

bool CDocumentController::OpenRecentFile(std::size_t index)
{
    if (index >= m_recentFiles.size())
        return false;
    const OpenOutcome outcome = OpenFile(m_recentFiles[index]);
    // Only a file that failed to open leaves the list; a cancelled open keeps it.
    if (outcome == OpenOutcome::Failed)
    {
        m_recentFiles.erase(m_recentFiles.begin() + static_cast<std::ptrdiff_t>(index));
        WriteRecentFiles();
        NotifyChanged();
    }
    return outcome == OpenOutcome::Opened;
}

CDocumentController::OpenOutcome CDocumentController::OpenFile(const std::string& path)
{
    const std::string absolutePath = AbsolutePath(path);
    // Opening the file that is already open does nothing and counts as opened: no question about
    // unsaved changes, and no move to the top of the recent list.
    if (!m_pathName.empty() && absolutePath == m_pathName)
        return OpenOutcome::Opened;
    if (!SaveModified())
        return OpenOutcome::Cancelled;

    // Stops the read of a file whose start is not a document's.
    struct CRefusedHeader
    {
    };
    CControlledDocument::LoadResult result;
    try
    {
        const CDocumentReadScope reading(absolutePath);
        std::optional<CArchive> ar;
        {
            // Loading may ask the user things; only opening the file is under the wait cursor.
            CWaitCursor wait;
            // The header check runs while the file is opened; throwing here abandons the read
            // before LoadFromArchive.
            ar.emplace(OpenArchiveFile(absolutePath, [this](const std::vector<std::uint8_t>& header) {
                if (!m_document.AcceptsFileHeader(header))
                    throw CRefusedHeader();
            }));
        }
        result = m_document.LoadFromArchive(*ar);
    }
    catch (const CRefusedHeader&)
    {
        // The refusal is left to the document; no message is shown here.
        m_document.RefuseFile();
        return OpenOutcome::Failed;
    }
    catch (const CArchiveError& error)
    {
        CurrentUi().ShowMessage(DescribeReadError("Failed to open document.", error));
        return OpenOutcome::Failed;
    }
    // A file whose records together take more memory than there is: the document loads into
    // fresh objects, so the open project is still whole.
    catch (const std::bad_alloc&)
    {
        CurrentUi().ShowMessage(kOutOfMemoryText);
        return OpenOutcome::Failed;
    }
    catch (const std::length_error&)
    {
        CurrentUi().ShowMessage(kOutOfMemoryText);
        return OpenOutcome::Failed;
    }
    // A refused load leaves the path and the modified flag as they were.
    if (result == CControlledDocument::LoadResult::Refused)
        return OpenOutcome::Failed;

    // A file that loaded with changes counts as modified, so leaving it asks to save.
    m_modified = result == CControlledDocument::LoadResult::LoadedWithChanges;
    // The path changes only after a successful load, so every failure above keeps the old name.
    SetPathName(absolutePath);
    m_document.ShowLoaded();
    return OpenOutcome::Opened;
}

bool CDocumentController::Save()
{
    if (m_pathName.empty())
        return SaveAs();
    return SaveTo(m_pathName);
}

bool CDocumentController::SaveAs()
{
    CFileDialogOptions options;
    options.title = "Save As";
    options.filter = kSaveFilter;
    options.defaultExtension = kProjectExtension;
    // Without a path the dialog offers "Untitled.spf".
    options.initialPath = m_pathName.empty() ? std::string(kUntitled) + "." + kProjectExtension : m_pathName;
    const std::optional<std::string> path = CurrentUi().ChooseFileToSave(options);
    if (!path)
        return false;
    const std::string absolutePath = AbsolutePath(*path);
    // The path switches only after a successful write, so a failed Save As keeps the old name.
    if (!SaveTo(absolutePath))
        return false;
    SetPathName(absolutePath);
    return true;
}

bool CDocumentController::SaveTo(const std::string& path)
{
    try
    {
        WriteArchiveFile(path, m_document.SaveToBytes());
    }
    catch (const CArchiveError& error)
    {
        CurrentUi().ShowMessage("Failed to save document.\n" + error.message());
        return false;
    }
    // Notifies only when the document was modified before.
    SetModified(false);
    return true;
}

bool CDocumentController::SaveModified()
{
    if (!m_modified)
        return true;
    // On Yes the outcome of Save decides, so a cancelled Save As also cancels the action that
    // asked; any answer but Yes and No stops it.
    switch (CurrentUi().AskYesNoCancel("Save changes to " + Title() + "?", MessageIcon::Warning))
    {
    case Answer::Yes: return Save();
    case Answer::No: return true;
    default: return false;
    }
}

void CDocumentController::SetModified(bool modified)
{
    // The edited callback runs on every change to modified, also when already modified, before the
    // check that skips an unchanged flag.
    if (modified && m_edited)
        m_edited();
    if (m_modified == modified)
        return;
    m_modified = modified;
    NotifyChanged();
}

std::string CDocumentController::Title() const
{
    if (m_pathName.empty())
        return kUntitled;
    return QFileInfo(QString::fromStdString(m_pathName)).fileName().toStdString();
}

std::string CDocumentController::WindowTitle() const
{
    return Title() + " - Sparvane";
}

void CDocumentController::SetRecentFileCount(int count)
{
    m_recentFileCount = std::clamp(count, 0, kMaxRecentFiles);
    // Raising the count reads no more entries from settings; only lowering it trims the list and
    // rewrites it.
    if (m_recentFiles.size() <= static_cast<std::size_t>(m_recentFileCount))
        return;
    m_recentFiles.resize(static_cast<std::size_t>(m_recentFileCount));
    WriteRecentFiles();
    NotifyChanged();
}

void CDocumentController::SetPathName(const std::string& path)
{
    m_pathName = path;
    AddRecentFile(path);
    NotifyChanged();
}

void CDocumentController::AddRecentFile(const std::string& path)
{
    // Erasing first moves a known path to the front: adding a to [b, a] gives [a, b].
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > static_cast<std::size_t>(m_recentFileCount))
        m_recentFiles.resize(static_cast<std::size_t>(m_recentFileCount));
    WriteRecentFiles();
}

void CDocumentController::ReadRecentFiles()
{
    if (!m_settings)
        return;
    for (int i = 0; i < m_recentFileCount; ++i)
    {
        const std::string path = m_settings->GetString(kRecentFileSection, RecentFileKey(i), "");
        // Empty slots are skipped and duplicates dropped, so a gap between File1 and a later slot
        // does not stop the read.
        if (!path.empty() && std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
            m_recentFiles.push_back(path);
    }
}

// Every slot up to the limit is written, the unused ones empty, so no entry of a longer
// earlier list survives.
void CDocumentController::WriteRecentFiles()
{
    if (!m_settings)
        return;
    for (int i = 0; i < kMaxRecentFiles; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        const std::string path = slot < m_recentFiles.size() ? m_recentFiles[slot] : std::string();
        // An empty slot is written only where its key already exists, so a settings file gains no
        // blank entries.
        if (!path.empty() || m_settings->Contains(kRecentFileSection, RecentFileKey(i)))
            m_settings->WriteString(kRecentFileSection, RecentFileKey(i), path);
    }
}

void CDocumentController::NotifyChanged()
{
    // With no callback set, changes go unreported.
    if (m_changed)
        m_changed();
}
