#pragma once

// What the status bar's message pane shows: the last lasting message (output progress, a
// report), unless a command's prompt is up while the pointer rests on the command.

#include <QString>

class CStatusMessagePane
{
public:
    // A lasting message; it shows once no prompt is up.
    void SetMessage(const QString& text);
    void ClearMessage() { SetMessage(QString()); }
    // The prompt of the command under the pointer; an empty one ends it, and the lasting
    // message shows again.
    void ShowPrompt(const QString& text);
    QString Shown() const { return m_prompt.isEmpty() ? m_message : m_prompt; }

private:
    QString m_message;
    QString m_prompt;
};
