#pragma once

// A user interface for tests: it records everything shown, answers questions and file dialogs
// from queues filled beforehand, and turns the fatal-error exit into an exception.

#include "platform/ui/Ui.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by CScriptedUserInterface::FatalError in place of ending the process.
class CFatalErrorExit : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CScriptedUserInterface : public CUserInterface
{
public:
    enum class Kind { Message, YesNo, YesNoCancel, OkCancel, FatalError };

    struct CShown
    {
        Kind kind;
        std::string text;
        MessageIcon icon;
    };

    struct CFileDialogRequest
    {
        bool save;
        CFileDialogOptions options;
    };

    // The answer to the next question. A question without one, or with one that is not among its
    // buttons, throws std::logic_error naming the question.
    void QueueAnswer(Answer answer);
    // The outcome of the next file dialog: a path, or nullopt for Cancel. A dialog without one
    // throws std::logic_error.
    void QueueFile(std::optional<std::string> path);
    // What the next calls of OpenWithShell report (true unless set).
    void SetShellOpenSucceeds(bool succeeds);

    const std::vector<CShown>& Shown() const { return m_shown; }
    // The texts of Shown(), in order.
    std::vector<std::string> Texts() const;
    const std::vector<CFileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    const std::vector<std::string>& OpenedWithShell() const { return m_openedWithShell; }
    // True when every queued answer and file was used.
    bool ScriptUsedUp() const { return m_answers.empty() && m_files.empty(); }

    void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::Warning) override;
    Answer AskYesNo(const std::string& text, MessageIcon icon = MessageIcon::Question) override;
    Answer AskYesNoCancel(const std::string& text,
                          MessageIcon icon = MessageIcon::Question) override;
    Answer AskOkCancel(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> ChooseFileToOpen(const CFileDialogOptions& options) override;
    std::optional<std::string> ChooseFileToSave(const CFileDialogOptions& options) override;
    bool OpenWithShell(const std::string& urlOrPath) override;
    [[noreturn]] void FatalError(const std::string& text) override;

private:
    Answer Ask(Kind kind, const std::string& text, MessageIcon icon,
               std::initializer_list<Answer> buttons);
    std::optional<std::string> ChooseFile(bool save, const CFileDialogOptions& options);

    std::vector<CShown> m_shown;
    std::vector<CFileDialogRequest> m_fileDialogs;
    std::vector<std::string> m_openedWithShell;
    std::deque<Answer> m_answers;
    std::deque<std::optional<std::string>> m_files;
    bool m_shellOpenSucceeds = true;
};
