#pragma once

// What the library pane needs from the windows around it: the library preview it drives, the
// main frame's library-modified flag, the library editor and the name dialog.

#include <functional>
#include <optional>
#include <string>

class CETPreviewView;
class CGlintmoteApp;
class QWidget;

class CLibraryPreviewLink
{
public:
    virtual ~CLibraryPreviewLink() = default;
    virtual void SuspendPreview() = 0;
    // Plays the selected library emitter; with none selected the preview shows no emitter.
    virtual void ResumePreview() = 0;
    // Loads the selected library emitter and plays it from its start.
    virtual void LoadLibraryEmitter() = 0;
    // The library's shape textures are freed; the preview builds them again when it resumes.
    virtual void FreeLibraryTextures() = 0;
};

// The link to the main window's library preview pane.
class CPreviewPaneLink final : public CLibraryPreviewLink
{
public:
    CPreviewPaneLink(CETPreviewView& preview, CGlintmoteApp& app) : m_preview(preview), m_app(app) {}
    void SuspendPreview() override;
    void ResumePreview() override;
    void LoadLibraryEmitter() override;
    void FreeLibraryTextures() override;

private:
    CETPreviewView& m_preview;
    CGlintmoteApp& m_app;
};

struct CLibraryPaneLinks
{
    CLibraryPreviewLink* preview = nullptr;
    // The main frame's flag; the library is saved at close while it is set.
    int* libraryModified = nullptr;
    // Opens the library editor; nothing happens until it is set.
    std::function<void()> editLibrary;
    // The Enter Name dialog: the name entered after OK, nothing after Cancel.
    std::function<std::optional<std::string>(const std::string& prompt, const std::string& name)> askName;
};

// The Enter Name dialog over `parent`.
std::optional<std::string> AskNameInDialog(QWidget* parent, const std::string& prompt, const std::string& name);
