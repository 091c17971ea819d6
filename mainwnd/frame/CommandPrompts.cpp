/*
 * Gives the main window's commands their status-bar prompts. MainFramePrompt strips the '&'
 * mnemonic marks and looks the plain text up in a fixed table; a text not in the table gets an
 * empty string. SetMainFramePrompts walks three groups: the menus of the window's direct menu bars
 * with their sub-menus, the direct toolbars, and the actions added to the window itself. It sets
 * the status tip of each plain command it reaches. An action reached more than once gets the same
 * tip each time.
 */
#include "mainwnd/frame/CommandPrompts.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <QWidgetAction>

namespace
{

// By the command's text without its mnemonic marks, as the menus and buttons show it.
const QHash<QString, QString>& Prompts()
{
    // The table is built once, on the first call, as a function-local static, and C++ makes that
    // first initialisation thread-safe; it lives until the program ends. "Open" and "Open..." are
    // both listed so that either text finds a prompt.
    static const QHash<QString, QString> prompts{
        // File
        {"New", "Starts a new project"},
        {"Open", "Opens a saved project"},
        {"Open...", "Opens a saved project"},
        {"Save", "Saves the project"},
        {"Save As...", "Saves the project under a new name"},
        {"Project Notes", "Shows the notes kept with the project, to read and edit"},
        {"Exit", "Closes Sparvane, asking first to save a changed project"},
        // Edit
        {"Undo", "Takes back the last change"},
        {"Redo", "Makes the change that was taken back again"},
        {"Cut", "Moves the selected objects to the stage clipboard"},
        {"Copy", "Copies the selected objects to the stage clipboard"},
        {"Paste", "Puts the objects of the stage clipboard on the current layer"},
        {"Delete", "Deletes the selected objects or the selected point; while the graph has the focus, its chosen key"},
        {"Select All", "Selects every object of the current layer"},
        // View
        {"Main", "Shows or hides the main toolbar"},
        {"Playback", "Shows or hides the Playback toolbar"},
        {"Nudge", "Shows or hides the Nudge toolbar"},
        {"Status Bar", "Shows or hides the status bar"},
        {"Small", "Shows the toolbars with small buttons"},
        {"Large", "Shows the toolbars with large buttons"},
        {"Project Settings", "Changes the project's frame rate, stage size, background color and motion blur"},
        {"Preferences...", "Changes how Sparvane works and draws"},
        {"Show Particles", "Shows or hides the particles on the stage"},
        {"Zoom", "Zooms the stage: drag on it up to zoom in, down to zoom out"},
        {"Scroll", "Scrolls the stage: drag on it to move the view"},
        {"Next Pane", "Moves the keyboard to the next pane"},
        {"Previous Pane", "Moves the keyboard to the previous pane"},
        // Playback
        {"Play", "Plays the project from the current frame, or stops it while it plays"},
        {"Rewind", "Goes back to the frame where playing started; pressed again, to the first frame"},
        {"Next Frame", "Goes one frame forward"},
        {"Previous Frame", "Goes one frame back"},
        {"Next Key", "Goes to the next key of the selected object"},
        {"Previous Key", "Goes to the previous key of the selected object"},
        {"Save Output", "Writes the project's frames to pictures or a movie; stops the writing while it runs"},
        {"Enter Value", "Asks for a value and keys it at the current frame in the graph"},
        {"Enter Frame", "Asks for a frame number and goes to that frame in the graph"},
        // Object
        {"Select Mode", "Select Mode: a click on the stage selects and drags objects instead of placing them"},
        {"Add Deflector", "Deflector placing: while Select Mode is off, a click on the stage places a deflector"},
        {"Add Blocker", "Blocker placing: while Select Mode is off, a click on the stage places a blocker"},
        {"Move", "Moves the selected objects with the mouse until the next click"},
        {"Select Next", "Selects the next object of the current layer"},
        {"Select Previous", "Selects the previous object of the current layer"},
        {"Nudge Left", "Moves the selection one pixel left; with Ctrl its whole path"},
        {"Nudge Up", "Moves the selection one pixel up; with Ctrl its whole path"},
        {"Nudge Down", "Moves the selection one pixel down; with Ctrl its whole path"},
        {"Nudge Right", "Moves the selection one pixel right; with Ctrl its whole path"},
        {"Delete Key", "Deletes the selected object's key at the current frame"},
        {"Properties", "Opens the properties of the selected object"},
        // Help
        {"Help Topics", "Lists the help topics"},
        {"Contact...", "Shows how to reach the makers of Sparvane"},
        {"About Sparvane...", "Shows the version of Sparvane"},
    };
    return prompts;
}

void SetPrompt(QAction& action)
{
    // Separators, actions that open a sub-menu and widget actions keep whatever status tip they
    // already had; only plain commands get one. A command whose text is not in the table gets an
    // empty tip, which replaces any earlier one.
    if (action.isSeparator() || action.menu() || qobject_cast<QWidgetAction*>(&action))
        return;
    action.setStatusTip(MainFramePrompt(action.text()));
}

void SetMenuPrompts(const QMenu& menu)
{
    for (QAction* action : menu.actions())
    {
        // The sub-menu is walked before its own action is handed to SetPrompt, which then skips
        // that action because it has a menu.
        if (action->menu())
            SetMenuPrompts(*action->menu());
        SetPrompt(*action);
    }
}

} // namespace

QString MainFramePrompt(const QString& text)
{
    QString plain = text;
    // For example "Save &As..." becomes "Save As...", the key the table uses.
    plain.remove('&');
    return Prompts().value(plain);
}

void SetMainFramePrompts(QWidget& frame)
{
    // Only direct children are searched, so menu bars or toolbars nested inside other widgets are
    // not visited. The top-level entries of a menu bar get no tip themselves; only the contents of
    // their menus do.
    for (QMenuBar* bar : frame.findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        for (QAction* top : bar->actions())
            if (top->menu())
                SetMenuPrompts(*top->menu());
    for (QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        for (QAction* action : bar->actions())
            SetPrompt(*action);
    // The actions added to the window itself are what the header calls its keys. They can exist
    // without a menu entry or a button, so they need this separate pass.
    for (QAction* action : frame.actions())
        SetPrompt(*action);
}

// Every recent-project entry gets this one fixed prompt; its text is never looked up in the table.
QString RecentFilePrompt()
{
    return "Opens this project";
}
