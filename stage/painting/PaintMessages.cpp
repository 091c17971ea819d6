/*
 * Holds messages raised during a paint and shows them afterwards. While a CPaintMessageScope
 * lives, its CHoldingUi is the current interface, so ShowMessage ends in CDeferredMessages::Hold,
 * which drops exact repeats. ShowPending later empties the queue into a real interface. Questions
 * and dialogs get fixed refusals, and FatalError goes to the interface that was current when the
 * scope was made.
 */
#include "stage/painting/PaintMessages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

void CDeferredMessages::ShowPending(CUserInterface& ui)
{
    // Taken first: a message box may let another paint hold new messages meanwhile.
    const std::vector<CMessage> messages = std::exchange(m_pending, {});
    for (const CMessage& message : messages)
        ui.ShowMessage(message.text, message.icon);
}

// A repeat means the same text with the same icon; the same text with another icon is held again.
void CDeferredMessages::Hold(const std::string& text, MessageIcon icon)
{
    const bool held = std::any_of(m_pending.begin(), m_pending.end(), [&](const CMessage& message) {
        return message.text == text && message.icon == icon;
    });
    if (!held)
        m_pending.push_back({text, icon});
}

// Members are built in declared order, so CurrentUi() is read for m_ui before m_scope installs it,
// and m_outer is the interface that was current before.
CPaintMessageScope::CPaintMessageScope(CDeferredMessages& messages) : m_ui(messages, CurrentUi()), m_scope(m_ui)
{
}

void CPaintMessageScope::CHoldingUi::ShowMessage(const std::string& text, MessageIcon icon)
{
    m_messages.Hold(text, icon);
}

Answer CPaintMessageScope::CHoldingUi::AskYesNo(const std::string&, MessageIcon)
{
    return Answer::No;
}

Answer CPaintMessageScope::CHoldingUi::AskYesNoCancel(const std::string&, MessageIcon)
{
    return Answer::Cancel;
}

Answer CPaintMessageScope::CHoldingUi::AskOkCancel(const std::string&, MessageIcon)
{
    return Answer::Cancel;
}

std::optional<std::string> CPaintMessageScope::CHoldingUi::ChooseFileToOpen(const CFileDialogOptions&)
{
    return std::nullopt;
}

std::optional<std::string> CPaintMessageScope::CHoldingUi::ChooseFileToSave(const CFileDialogOptions&)
{
    return std::nullopt;
}

bool CPaintMessageScope::CHoldingUi::OpenWithShell(const std::string&)
{
    return false;
}

void CPaintMessageScope::CHoldingUi::FatalError(const std::string& text)
{
    m_outer.FatalError(text);
    // The interface promises the exit; it is not left to the one forwarded to.
    std::exit(1);
}
