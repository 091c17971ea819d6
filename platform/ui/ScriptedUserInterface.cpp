/*
 * Answers the user-interface calls from queues and logs each call instead of showing anything.
 * Every message, question and fatal error is appended to m_shown, file dialogs to m_fileDialogs
 * and shell opens to m_openedWithShell. Questions consume m_answers through Ask, and file dialogs
 * consume m_files through ChooseFile, front first.
 */
#include "platform/ui/ScriptedUserInterface.h"

#include <algorithm>

void CScriptedUserInterface::QueueAnswer(Answer answer)
{
    m_answers.push_back(answer);
}

void CScriptedUserInterface::QueueFile(std::optional<std::string> path)
{
    m_files.push_back(std::move(path));
}

void CScriptedUserInterface::SetShellOpenSucceeds(bool succeeds)
{
    m_shellOpenSucceeds = succeeds;
}

std::vector<std::string> CScriptedUserInterface::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(m_shown.size());
    for (const CShown& shown : m_shown)
        texts.push_back(shown.text);
    return texts;
}

void CScriptedUserInterface::ShowMessage(const std::string& text, MessageIcon icon)
{
    m_shown.push_back({Kind::Message, text, icon});
}

Answer CScriptedUserInterface::AskYesNo(const std::string& text, MessageIcon icon)
{
    return Ask(Kind::YesNo, text, icon, {Answer::Yes, Answer::No});
}

Answer CScriptedUserInterface::AskYesNoCancel(const std::string& text, MessageIcon icon)
{
    return Ask(Kind::YesNoCancel, text, icon, {Answer::Yes, Answer::No, Answer::Cancel});
}

Answer CScriptedUserInterface::AskOkCancel(const std::string& text, MessageIcon icon)
{
    return Ask(Kind::OkCancel, text, icon, {Answer::Ok, Answer::Cancel});
}

std::optional<std::string> CScriptedUserInterface::ChooseFileToOpen(const CFileDialogOptions& options)
{
    return ChooseFile(false, options);
}

std::optional<std::string> CScriptedUserInterface::ChooseFileToSave(const CFileDialogOptions& options)
{
    return ChooseFile(true, options);
}

bool CScriptedUserInterface::OpenWithShell(const std::string& urlOrPath)
{
    m_openedWithShell.push_back(urlOrPath);
    // The call is logged whether or not it is reported as a success.
    return m_shellOpenSucceeds;
}

void CScriptedUserInterface::FatalError(const std::string& text)
{
    // Logged before the throw, so a test that catches CFatalErrorExit still finds the text in
    // Shown().
    m_shown.push_back({Kind::FatalError, text, MessageIcon::Warning});
    throw CFatalErrorExit(text);
}

Answer CScriptedUserInterface::Ask(Kind kind, const std::string& text, MessageIcon icon,
                                   std::initializer_list<Answer> buttons)
{
    // Logged first, so a question that throws still appears in Shown().
    m_shown.push_back({kind, text, icon});
    if (m_answers.empty())
        throw std::logic_error("No scripted answer for the question: " + text);
    const Answer answer = m_answers.front();
    // The answer is taken off the queue before it is checked, so a wrong answer is used up even
    // though the question throws.
    m_answers.pop_front();
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
        throw std::logic_error("The scripted answer is not a button of the question: " + text);
    return answer;
}

std::optional<std::string> CScriptedUserInterface::ChooseFile(bool save,
                                                              const CFileDialogOptions& options)
{
    // The request is logged before the queue is checked; a queued nullopt is returned as it is and
    // stands for Cancel.
    m_fileDialogs.push_back({save, options});
    if (m_files.empty())
        throw std::logic_error("No scripted file for the dialog: " + options.title);
    std::optional<std::string> path = std::move(m_files.front());
    m_files.pop_front();
    return path;
}
