/*
 * Tests for the library editing command, run through EditStyleLibrary with fake dialogs and
 * windows over the default library. The fixture places the library and program folders in
 * temporary directories, so any file the command writes can be listed. One test checks that every
 * ending but OK restores the library, its selection, its flag and the frame rate and writes
 * nothing. Another checks that OK writes the library under its own name with one backup. A third
 * checks the graph target, the stage size and the order of window calls around the dialog.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ExchangeFakes.h"
#include "editors/exchange/LibraryEditor.h"
#include "editors/exchange/StageLibraryExchange.h"
#include "editors/properties/EmitterStructureEdits.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/library/LibrarySnapshot.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "model/project/UndoController.h"
#include "model/project/UndoViews.h"
#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "support/FileBytes.h"

namespace
{

// Every file under the folder, by its path relative to it.
std::vector<std::string> FilesUnder(const QTemporaryDir& dir)
{
    // Sorted so that comparisons do not depend on the order the directory is walked in.
    std::vector<std::string> files;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(QDir(dir.path()).relativeFilePath(it.next()).toStdString());
    std::sort(files.begin(), files.end());
    return files;
}

// The default library, held as "Sparks" in a folder of its own, with its second folder's last
// emitter selected, and a program folder apart.
class LibraryEditorTest : public ::testing::Test
{
protected:
    // The emitter index is the folder's type count minus one: with 5 types, emitter 4 is selected.
    // Both paths end in a slash because the command joins file names onto them.
    LibraryEditorTest()
    {
        BuildDefaultLibrary(m_app);
        m_app.m_libraryName = "Sparks";
        m_app.m_libraryPath = m_libraryDir.path().toStdString() + "/";
        m_app.m_programFolder = m_programDir.path().toStdString() + "/";
        m_app.m_selectedLibraryFolder = 1;
        m_app.m_selectedLibraryEmitter = static_cast<int>(m_app.m_emitterFolders[1]->m_emitterTypes.size()) - 1;
        m_app.m_selectedShapeFolder = 1;
        m_app.m_selectedShape = 2;
        m_app.m_frameRate = 24;
        m_stage.m_stageWidth = 640;
        m_stage.m_stageHeight = 360;
    }

    // A fresh context over the fixture's members for each run, so a test can change them between
    // runs.
    void Run()
    {
        CLibraryExchangeContext context{m_app, m_stage, m_undo, m_undoViews, m_libraryModified, m_views, m_dialogs};
        EditStyleLibrary(context);
    }

    std::vector<int> Selection() const
    {
        return {m_app.m_selectedLibraryFolder, m_app.m_selectedLibraryEmitter, m_app.m_selectedShapeFolder,
                m_app.m_selectedShape};
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CStageContent m_stage;
    // Declared after the app and stage they take, and the controller after the views, since
    // members are built in declaration order.
    CModelUndoViews m_undoViews{m_app, m_stage};
    CUndoController m_undo{m_app, m_stage, m_undoViews};
    int m_libraryModified = 0;
    CFakeExchangeViews m_views;
    CFakeExchangeDialogs m_dialogs;
    QTemporaryDir m_libraryDir;
    QTemporaryDir m_programDir;
};

// The library is compared as snapshot bytes, so any added, removed or renamed folder shows as a
// difference.
TEST_F(LibraryEditorTest, AnyEndButOkBringsBackTheLibraryItsSelectionAndItsFlagAndWritesNothing)
{
    ASSERT_GE(m_app.m_emitterFolders.size(), 2u);
    const std::vector<std::uint8_t> library = SaveLibrarySnapshot(m_app);
    const std::vector<int> selection = Selection();
    struct Case
    {
        const char* name;
        int libraryModified;
        bool edits;
    };
    for (const Case c : {Case{"cancel after edits", 0, true}, Case{"cancel after edits, modified", 1, true},
                         Case{"dialog that does not open", 1, false}})
    {
        SCOPED_TRACE(c.name);
        m_libraryModified = c.libraryModified;
        // Reset so the count checked below belongs to this case alone.
        m_dialogs.m_libraryDialogRuns = 0;
        // The script edits folders, selection, frame rate and flag before returning false, so each
        // of these must be restored afterwards. The third case returns false without editing.
        m_dialogs.m_libraryDialog = [&] {
            if (!c.edits)
                return false;
            AppendLibraryFolder(m_app);
            AppendLibraryFolder(m_app);
            DeleteLibraryFolder(m_app, 0);
            m_app.m_emitterFolders[0]->m_name = "Renamed";
            m_app.m_selectedLibraryFolder = 2;
            m_app.m_selectedLibraryEmitter = 0;
            m_app.m_selectedShapeFolder = 0;
            m_app.m_selectedShape = 0;
            m_app.m_frameRate = 60;
            m_libraryModified = 1;
            return false;
        };

        Run();

        EXPECT_EQ(m_dialogs.m_libraryDialogRuns, 1);
        EXPECT_EQ(SaveLibrarySnapshot(m_app), library);
        EXPECT_EQ(Selection(), selection);
        EXPECT_EQ(m_libraryModified, c.libraryModified);
        EXPECT_EQ(m_app.m_frameRate, 24);
        EXPECT_EQ(m_app.m_editingLibraryEmitter, 0);
        EXPECT_TRUE(FilesUnder(m_programDir).empty());
        EXPECT_TRUE(FilesUnder(m_libraryDir).empty());
        EXPECT_TRUE(m_ui.Shown().empty());
    }
}

// Before the run, the first particle type is disabled, the library emitter is made layer-relative
// and loses its type, and the checks inside the script show the command restores the emitter's
// type, clears layer-relative and sets the editing flag before the dialog runs.
TEST_F(LibraryEditorTest, OkWritesTheLibraryUnderItsOwnNameWithItsBackup)
{
    m_libraryModified = 1;
    CEmitterType* type = SelectedLibraryEmitterType(m_app);
    ASSERT_NE(type, nullptr);
    type->m_particleTypes[0]->m_enabled = 0;
    SelectedLibraryEmitter(m_app)->m_layerRelative = 1;
    SelectedLibraryEmitter(m_app)->m_emitterType = nullptr;
    m_dialogs.m_libraryDialog = [&] {
        // The dialog works on the library emitter beside the selected type.
        EXPECT_EQ(SelectedLibraryEmitter(m_app)->m_emitterType, type);
        EXPECT_EQ(SelectedLibraryEmitter(m_app)->m_layerRelative, 0);
        EXPECT_EQ(m_app.m_editingLibraryEmitter, 1);
        AppendLibraryFolder(m_app);
        return true;
    };

    Run();

    EXPECT_EQ(m_libraryModified, 0);
    // Only the library file is written to the library folder, and its bytes match the edited
    // library.
    EXPECT_EQ(FilesUnder(m_libraryDir), std::vector<std::string>{"Sparks.sel"});
    EXPECT_EQ(ReadBytes(m_libraryDir.filePath("Sparks.sel").toStdString()), SaveLibrarySnapshot(m_app));
    EXPECT_EQ(m_app.m_emitterFolders.back()->m_name, "New Folder");
    const std::vector<std::string> programFiles = FilesUnder(m_programDir);
    // The one file in the program folder is the backup, whose name holds the library name followed
    // by an underscore.
    ASSERT_EQ(programFiles.size(), 1u);
    EXPECT_NE(programFiles[0].find("Sparks_"), std::string::npos);
    EXPECT_EQ(type->m_particleTypes[0]->m_enabled, 1);
}

// The graph is aimed at a working copy's track during the dialog, which must be undone, while the
// rebuild hook changes the stage size to 320 by 240, which must not last.
TEST_F(LibraryEditorTest, TheGraphLosesItsTargetAndTheStageKeepsItsSizeAndPaintsOnlyItsFillMeanwhile)
{
    m_app.m_playing = 1;
    // Making the stage's graphics again must not bring back a default stage size.
    m_views.m_onRebuild = [&] {
        m_stage.m_stageWidth = 320;
        m_stage.m_stageHeight = 240;
    };
    CEmitter workingCopy;
    m_dialogs.m_libraryDialog = [&] {
        m_app.m_graphKeys = &workingCopy.m_tracks[3];
        m_app.m_graphPropertyId = 3;
        return false;
    };

    Run();

    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    EXPECT_EQ(m_app.m_graphPropertyId, -1);
    EXPECT_EQ(m_stage.m_stageWidth, 640);
    EXPECT_EQ(m_stage.m_stageHeight, 360);
    // Playback stops and textures are freed before the stage switches to fill only, and full
    // painting returns only after the textures are rebuilt.
    EXPECT_EQ(m_views.m_calls,
              (std::vector<std::string>{"stop playback", "free textures", "fill only", "graph", "rebuild textures",
                                        "full paint", "redraw", "library changed", "tree selection"}));
    EXPECT_FALSE(m_dialogs.m_cancelDisabled);
}

} // namespace
