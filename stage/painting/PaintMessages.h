#pragma once

// Reports raised while the stage paints (out of memory for particles, blocker images, textures)
// are held back and shown after the paint: a message box inside a paint would re-enter painting.
//
//     void CGlintmoteView::paintGL()
//     {
//         {
//             CPaintMessageScope scope(m_deferredMessages);
//             ... painting ...
//         }
//         if (m_deferredMessages.HasPending())
//             QMetaObject::invokeMethod(this, [this] { m_deferredMessages.ShowPending(CurrentUi()); },
//                                       Qt::QueuedConnection);
//     }

#include <string>
#include <vector>

#include "platform/ui/Ui.h"

class CDeferredMessages
{
public:
    bool HasPending() const { return !m_pending.empty(); }
    // Shows the held messages in the order they came and forgets them.
    void ShowPending(CUserInterface& ui);

private:
    friend class CPaintMessageScope;

    struct CMessage
    {
        std::string text;
        MessageIcon icon;
    };

    // A message already held is not held twice: a failure repeated for every particle or every
    // frame of a catch-up is one report.
    void Hold(const std::string& text, MessageIcon icon);

    std::vector<CMessage> m_pending;
};

// Installs, for its lifetime, a user interface that holds messages in `messages` instead of
// showing them. Nothing inside a paint can wait for the user: questions get their cautious answer
// (No, Cancel) and file dialogs are cancelled without showing; the fatal-error exit goes to the
// interface that was current before.
class CPaintMessageScope
{
public:
    explicit CPaintMessageScope(CDeferredMessages& messages);
    CPaintMessageScope(const CPaintMessageScope&) = delete;
    CPaintMessageScope& operator=(const CPaintMessageScope&) = delete;

private:
    class CHoldingUi : public CUserInterface
    {
    public:
        CHoldingUi(CDeferredMessages& messages, CUserInterface& outer) : m_messages(messages), m_outer(outer) {}

        void ShowMessage(const std::string& text, MessageIcon icon) override;
        Answer AskYesNo(const std::string& text, MessageIcon icon) override;
        Answer AskYesNoCancel(const std::string& text, MessageIcon icon) override;
        Answer AskOkCancel(const std::string& text, MessageIcon icon) override;
        std::optional<std::string> ChooseFileToOpen(const CFileDialogOptions& options) override;
        std::optional<std::string> ChooseFileToSave(const CFileDialogOptions& options) override;
        bool OpenWithShell(const std::string& urlOrPath) override;
        [[noreturn]] void FatalError(const std::string& text) override;

    private:
        CDeferredMessages& m_messages;
        CUserInterface& m_outer;
    };

    CHoldingUi m_ui;
    CCurrentUiScope m_scope;
};
