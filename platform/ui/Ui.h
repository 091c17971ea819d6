#pragma once

// The one way the program talks to the user outside its own windows: message boxes, questions,
// file dialogs, the shell's "open" and the fatal-error box. The running program installs the Qt
// implementation; tests install a scripted one that answers and records.

#include <optional>
#include <string>

enum class MessageIcon { None, Information, Warning, Stop, Question };

enum class Answer { Ok, Cancel, Yes, No };

struct CFileDialogOptions
{
    std::string title;
    // Pairs of description and patterns, all separated by '|', patterns separated by ';', the
    // list ending in "||": "Text files (*.txt)|*.txt||".
    std::string filter;
    // Appended to a chosen name that has no extension. When several are listed, as in
    // "bmp;tga|bmp|tga||", the first one ("bmp") is used.
    std::string defaultExtension;
    // A folder to start in, or a file to start with selected.
    std::string initialPath;
};

class CUserInterface
{
public:
    virtual ~CUserInterface() = default;

    // A box with the caption "Sparvane" and an OK button.
    virtual void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::Warning) = 0;
    virtual Answer AskYesNo(const std::string& text, MessageIcon icon = MessageIcon::Question) = 0;
    virtual Answer AskYesNoCancel(const std::string& text,
                                  MessageIcon icon = MessageIcon::Question) = 0;
    virtual Answer AskOkCancel(const std::string& text, MessageIcon icon) = 0;

    // The chosen file's full path, or nothing on Cancel. Open accepts existing files only; Save
    // asks before it lets an existing file be chosen.
    virtual std::optional<std::string> ChooseFileToOpen(const CFileDialogOptions& options) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const CFileDialogOptions& options) = 0;

    // Hands a URL or a file path to the desktop's default handler; false when that failed.
    virtual bool OpenWithShell(const std::string& urlOrPath) = 0;

    // Shows the text in a box captioned "MGL Fatal Error!" and ends the program with exit code 1.
    [[noreturn]] virtual void FatalError(const std::string& text) = 0;
};

// The interface installed for the whole process. Throws std::logic_error when none is installed.
CUserInterface& CurrentUi();
// Installs ui (not owned; nullptr uninstalls).
void SetCurrentUi(CUserInterface* ui);
// Asks the installed interface the question with Yes and No; true when the answer is Yes.
bool UserConfirms(const std::string& question);

// Installs a user interface for the lifetime of the object and puts the previous one back.
class CCurrentUiScope
{
public:
    explicit CCurrentUiScope(CUserInterface& ui);
    ~CCurrentUiScope();

    CCurrentUiScope(const CCurrentUiScope&) = delete;
    CCurrentUiScope& operator=(const CCurrentUiScope&) = delete;

private:
    CUserInterface* m_previous;
};
