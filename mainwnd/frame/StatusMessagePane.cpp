/*
 * Setters for the lasting message and the command prompt the pane shows.
 */
#include "mainwnd/frame/StatusMessagePane.h"

void CStatusMessagePane::SetMessage(const QString& text)
{
    m_message = text;
}

void CStatusMessagePane::ShowPrompt(const QString& text)
{
    m_prompt = text;
}
