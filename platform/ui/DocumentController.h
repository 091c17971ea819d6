#pragma once

// The file commands of the single project document: New, Open, Save and Save As, the modified
// flag with its question before anything is discarded, the window title and the recent-file
// list. The document itself is reached through CControlledDocument; questions, messages and
// file dialogs go through CurrentUi().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CArchive;
class CSettingsStore;

class CControlledDocument
{
public:
    enum class LoadResult
    {
        Loaded,
        // Loaded, but reading changed it (the user relinked or dropped missing files), so it
        // differs from the file and counts as modified.
        LoadedWithChanges,
        // Not a document of this kind; the user has been told and nothing changed.
        Refused,
    };

    virtual ~CControlledDocument() = default;

    // The whole document in its file layout. Raises CArchiveError when it cannot be stored.
    virtual std::vector<std::uint8_t> SaveToBytes() = 0;
    // Replaces the document with the one that `ar` reads. A damaged file raises CArchiveError,
    // a file that needs more memory than there is std::bad_alloc (or std::length_error); then,
    // as after Refused, the document is exactly as it was.
    virtual LoadResult LoadFromArchive(CArchive& ar) = 0;
    // After a load, once the window title names the loaded file: the windows show the loaded
    // document, which may take long.
    virtual void ShowLoaded() {}
    // Clears to a new, empty document.
    virtual void DeleteContents() = 0;
    // Whether a file that starts with `header` (the first kArchiveHeaderSize bytes, or the
    // whole of a shorter file) may hold a document of this kind. A file that may not is not
    // read further, and RefuseFile tells the user, as LoadFromArchive does when it refuses.
    virtual bool AcceptsFileHeader(const std::vector<std::uint8_t>& /*header*/) const { return true; }
    virtual void RefuseFile() {}
};

class CDocumentController
{
public:
    // The most entries the recent-file list holds: the File menu has sixteen commands for them.
    static constexpr int kMaxRecentFiles = 16;

    // Reads the recent-file list from `settings` (none: the list is kept in memory only).
    CDocumentController(CControlledDocument& document, CSettingsStore* settings, int recentFileCount);

    // New: after the question about unsaved changes, a new, empty "Untitled" document. False
    // when the user cancelled.
    bool New();
    // Open: the Open dialog, then Open(path). False on Cancel or when the file did not open.
    bool OpenWithDialog();
    // Opens a project file after the question about unsaved changes. A file that does not
    // open, damaged or too large for the memory there is, is reported and leaves the open
    // document, its file name and its modified flag as they were. Opening the file that is already open does nothing and succeeds.
    bool Open(const std::string& path);
    // Opens entry `index` of the recent-file list; an entry that fails to open (not one the
    // user cancelled) is removed from the list.
    bool OpenRecentFile(std::size_t index);
    // Save writes to the document's file, or runs Save As for a document without one. False
    // when cancelled or failed; a failed save is reported and the document stays modified.
    bool Save();
    bool SaveAs();
    // Asks "Save changes to <title>?" when the document is modified: Yes saves (a failed or
    // cancelled save answers false), No discards, Cancel answers false. True to go on.
    bool SaveModified();

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    // The document's file, empty while it has none.
    const std::string& PathName() const { return m_pathName; }
    // The file's name, or "Untitled".
    std::string Title() const;
    // "<title> - Sparvane".
    std::string WindowTitle() const;

    // Most recent first.
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    // A new limit (0 to kMaxRecentFiles); older entries beyond it are dropped.
    void SetRecentFileCount(int count);

    // Called after the title, the modified flag or the recent-file list changed.
    void SetChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }
    // Called every time the document is marked modified, also when it already was: each edit
    // reports itself here, and what shows the document follows.
    void SetEditedCallback(std::function<void()> callback) { m_edited = std::move(callback); }

private:
    enum class OpenOutcome { Opened, Cancelled, Failed };

    OpenOutcome OpenFile(const std::string& path);
    bool SaveTo(const std::string& path);
    void SetPathName(const std::string& path);
    void AddRecentFile(const std::string& path);
    void ReadRecentFiles();
    void WriteRecentFiles();
    void NotifyChanged();

    CControlledDocument& m_document;
    CSettingsStore* m_settings;
    int m_recentFileCount;
    std::string m_pathName;
    bool m_modified = false;
    std::vector<std::string> m_recentFiles;
    std::function<void()> m_changed;
    std::function<void()> m_edited;
};
