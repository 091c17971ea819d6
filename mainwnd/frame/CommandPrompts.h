#pragma once

// The one-line prompts that the status bar shows while the pointer rests on a command of the
// main window's menus and toolbars.

#include <QString>

class QAction;
class QWidget;

// The prompt of the main window's command that reads `text` (mnemonic marks and all); empty
// for a text that names no command.
QString MainFramePrompt(const QString& text);

// Gives each command of the window's menu bar, toolbars and keys its prompt.
void SetMainFramePrompts(QWidget& frame);

// The prompt of an entry of the File menu's recent projects.
QString RecentFilePrompt();
