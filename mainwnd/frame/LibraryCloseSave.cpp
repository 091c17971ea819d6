/*
 * Saves the emitter library while the main window closes and, when the save fails, puts the choice
 * to the user: save under another name, close without saving, or stay open.
 */
#include "mainwnd/frame/LibraryCloseSave.h"

#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

bool SaveLibraryBeforeClose(CGlintmoteApp& app, int& libraryModified, const std::function<bool()>& saveLibraryAs)
{
    CLibrarySaveReport report;
    const bool saved = app.SaveEmitterLibrary(report);
    // A failed backup is reported on its own, whether or not the library itself was written.
    if (!report.backupFailure.empty())
        CurrentUi().ShowMessage("Error saving backup of library: " + app.m_libraryName + "\n" + report.backupFailure);
    if (saved)
    {
        libraryModified = 0;
        return true;
    }

    std::string question = "Error saving library: " + app.m_libraryName;
    if (!report.failure.empty())
        question += "\n" + report.failure;
    question += report.backupPath.empty() ? "\n\nNo backup of the changes could be written either."
                                          : "\n\nThe changes are kept in the backup " + report.backupPath + ".";
    question += "\n\nSave the library under another name before Sparvane closes?\n"
                "No closes Sparvane without saving the library; Cancel keeps Sparvane open.";
    switch (CurrentUi().AskYesNoCancel(question, MessageIcon::Warning))
    {
    // Yes lets the close go on only when a save-as callback is set and it reports success; an
    // empty callback keeps the window open.
    case Answer::Yes: return saveLibraryAs && saveLibraryAs();
    case Answer::No: return true;
    default: return false;
    }
}
