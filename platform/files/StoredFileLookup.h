#pragma once

// Finding the files that a stored document names when the document was written on another
// machine: the Windows program stored whole folders ("C:\Effects\Fire") and matched names without
// regard to case. Stored paths reach here with '/' separators already (ToLocalPath).

#include <string>

// The existing file or folder whose every part matches `path`'s without regard to case; the
// spelling as written first. Empty when there is none.
std::string FindPathIgnoringCase(const std::string& path);

// Where the file `name` of the stored folder `storedFolder` lies: the stored path itself (parts
// in any case), else, relative to `documentFolder`, the stored folder's trailing parts, longest
// first, and at last the document's folder itself: "C:/Work/Fire/Images" tries
// Work/Fire/Images, Fire/Images, Images and then no folder. A drive ("C:") is never one of the
// parts tried. Empty when the file is nowhere; `documentFolder` empty tries the stored path only.
std::string LocateStoredFile(const std::string& storedFolder, const std::string& name,
                             const std::string& documentFolder);

// The folder of the document file being read while a CDocumentReadScope lives; empty otherwise.
std::string DocumentFolderBeingRead();

// Marks the document file at `documentPath` as the one being read, for the lifetime of the
// object, and puts the previous mark back.
class CDocumentReadScope
{
public:
    explicit CDocumentReadScope(const std::string& documentPath);
    ~CDocumentReadScope();
    CDocumentReadScope(const CDocumentReadScope&) = delete;
    CDocumentReadScope& operator=(const CDocumentReadScope&) = delete;

private:
    std::string m_previousFolder;
};
