/*
 * Tests drive the emitter type pane over a library built in memory or read from files in a
 * temporary folder. Mouse events go either straight to the tree's viewport or through the pane's
 * window. The fixture wires the pane to a recording preview, to a counter that stands for the
 * library's modified mark, and to a name prompt that answers with m_nameAnswer. A scripted user
 * interface supplies file choices and collects message texts. Each test builds the library with
 * MakeLibrary before calling Pane(), because Pane fills the tree from the app's folders; Describe
 * turns the folders back into text so the library's order can be compared after drags, loads and
 * renames.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <string>
#include <vector>

#include "editors/library/EmitterTypeView.h"
#include "editors/library/LibraryTreeCtrl.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/AccessibleContextMenus.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/AccessibleMenus.h"
#include "support/FileSizeLimit.h"
#include "support/MenuMnemonics.h"
#include "support/WindowWaits.h"

namespace
{
// Records what the pane asks of the preview, with the selection at that moment.
class CRecordingPreview final : public CLibraryPreviewLink
{
public:
    // Keeps a reference to the app, so each recorded call reads the selection as it stands when
    // the pane makes the call.
    explicit CRecordingPreview(CGlintmoteApp& app) : m_app(app) {}
    void SuspendPreview() override { m_calls.push_back("suspend"); }
    // Resume and load carry the selection, which lets tests see which type was current when the
    // preview was asked to act.
    void ResumePreview() override { m_calls.push_back("resume " + Selection()); }
    void LoadLibraryEmitter() override { m_calls.push_back("load " + Selection()); }
    void FreeLibraryTextures() override { m_calls.push_back("free"); }

    std::string Selection() const
    {
        // Formats as "folder,type"; the tests expect "-1,-1" when no type is selected.
        return std::to_string(m_app.m_selectedLibraryFolder) + "," + std::to_string(m_app.m_selectedLibraryEmitter);
    }

    CGlintmoteApp& m_app;
    // Calls in the order the pane made them; tests clear the list just before the step they check.
    std::vector<std::string> m_calls;
};

// Folder f holds types named after its letter and their index; counts give the types per folder.
void MakeLibrary(CGlintmoteApp& app, const std::vector<int>& counts, char firstLetter = 'a')
{
    // Cleared first, so calling it again in a loop starts from a fresh library. Example: counts
    // {2, 1} with 'a' give "Folder a" with a0, a1 and "Folder b" with b0.
    app.m_emitterFolders.clear();
    for (std::size_t f = 0; f < counts.size(); ++f)
    {
        // Folder f takes the letter firstLetter + f; WriteLibraryFile passes 'p', so a library
        // read from a file (p, q, r...) can be told apart from the one built in memory (a, b...).
        const std::string letter(1, static_cast<char>(firstLetter + f));
        auto folder = std::make_unique<CEmitterGroup>();
        folder->m_name = "Folder " + letter;
        for (int t = 0; t < counts[f]; ++t)
        {
            auto type = std::make_unique<CEmitterType>();
            type->m_name = letter + std::to_string(t);
            folder->m_emitterTypes.push_back(std::move(type));
            // Each type gets an emitter at x = t, so m_emitters stays parallel to m_emitterTypes
            // by index.
            folder->m_emitters.push_back(std::make_unique<CEmitter>(static_cast<float>(t), 0.0f));
        }
        app.m_emitterFolders.push_back(std::move(folder));
    }
}

std::string Describe(const CGlintmoteApp& app)
{
    std::string text;
    for (const auto& folder : app.m_emitterFolders)
    {
        // "|" separates folders and ":" ends a folder's name, so an empty folder shows as just its
        // name and colon. Example: {0, 2, 1} from 'p' gives "Folder p:|Folder q:q0,q1|Folder
        // r:r0".
        text += (text.empty() ? "" : "|") + folder->m_name + ":";
        for (std::size_t t = 0; t < folder->m_emitterTypes.size(); ++t)
            text += (t ? "," : "") + folder->m_emitterTypes[t]->m_name;
    }
    return text;
}

class EmitterTypeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Library files and backups are written into this folder, so without it every file test
        // would be meaningless.
        ASSERT_TRUE(m_folder.isValid());
        // The program folder is where the library_backups folder appears, as the backup tests
        // check.
        m_app.m_programFolder = m_folder.path().toStdString();
        // The library path keeps a trailing slash; tests compare it unchanged after loads.
        m_app.m_libraryPath = m_folder.path().toStdString() + "/";
        // The name the current library is saved under when a load must save it first, giving
        // Old.sel and Old_*.bak.
        m_app.m_libraryName = "Old";
    }

    // The pane over the library, shown, with its first focus behind it.
    CEmitterTypeView& Pane()
    {
        CLibraryPaneLinks links;
        links.preview = &m_preview;
        links.libraryModified = &m_libraryModified;
        links.askName = [this](const std::string& prompt, const std::string& name) {
            m_asked.push_back(prompt + ": " + name);
            // Copies the answer at the time of the question. An unset m_nameAnswer gives no name,
            // and the prompted name then stays as it was, as the new-folder test shows.
            std::optional<std::string> answer = m_nameAnswer;
            return answer;
        };
        // Replaces any earlier pane, so each pass of a loop works on a fresh pane built over the
        // library just made.
        m_pane = std::make_unique<CEmitterTypeView>(m_app, std::move(links));
        m_pane->resize(300, 400);
        // Builds the items from m_app's folders, so it must follow MakeLibrary; it also stores
        // each item on its model object.
        m_pane->FillTree();
        // Type rows must be visible for visualItemRect to give the points the mouse helpers use.
        m_pane->Tree().expandAll();
        m_pane->show();
        // Marks the first focus as already past; tests of the earlier state set it back to 1 after
        // calling Pane().
        m_pane->m_filling = 0;
        return *m_pane;
    }

    QTreeWidgetItem* TypeItem(int folder, int type)
    {
        // The model keeps its tree item as an untyped pointer, filled in by FillTree; indexes are
        // not checked.
        return static_cast<QTreeWidgetItem*>(m_app.m_emitterFolders[folder]->m_emitterTypes[type]->m_treeItem);
    }
    QTreeWidgetItem* FolderItem(int folder)
    {
        return static_cast<QTreeWidgetItem*>(m_app.m_emitterFolders[folder]->m_treeItem);
    }
    // Centre of the item's row, in viewport coordinates.
    QPoint At(QTreeWidgetItem* item) { return m_pane->Tree().visualItemRect(item).center(); }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* viewport = m_pane->Tree().viewport();
        // Built in viewport coordinates with the matching global position. sendEvent delivers it
        // at once, so the tree has handled it before Mouse returns, with no event loop or window
        // system involved.
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // Presses the left button on `from`, moves over each point and releases with `release`.
    void Drag(QTreeWidgetItem* from, const std::vector<QPoint>& path, Qt::MouseButton release = Qt::LeftButton)
    {
        // path must not be empty, since the release happens at path.back().
        Mouse(QEvent::MouseButtonPress, At(from), Qt::LeftButton, Qt::LeftButton);
        for (const QPoint& point : path)
            Mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        // The released button is passed as the event's button, with nothing held after it.
        Mouse(QEvent::MouseButtonRelease, path.back(), release, Qt::NoButton);
    }

    // A point of the tree's viewport in the pane's window.
    QPoint InWindow(QPoint at) { return m_pane->Tree().viewport()->mapTo(m_pane.get(), at); }
    // Through the pane's window: presses the left button on `from`, moves past the drag
    // distance and on to `to`, and holds the button there.
    void PressAndDragOnto(QTreeWidgetItem* from, QTreeWidgetItem* to)
    {
        // Going through the window lets Qt's own press tracking and mouse grab take part, unlike
        // Mouse, which goes straight to the viewport.
        QWindow* window = m_pane->windowHandle();
        const QPoint start = InWindow(At(from));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // First moves one pixel past the drag distance to the right of the start, so the drag has
        // begun before the pointer reaches `to`. With a distance of 10, the move is 11 pixels.
        QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 1, 0));
        QTest::mouseMove(window, InWindow(At(to)));
    }

    // Opens the pane's menu with a right click on `item` through the pane's window and chooses
    // the command of `mnemonic` with the keyboard.
    void ChooseFromMenu(QTreeWidgetItem* item, Qt::Key mnemonic)
    {
        bool chosen = false;
        // The menu runs its own loop, in which the timer answers it.
        QTimer answer;
        answer.setSingleShot(true);
        // The lambda captures chosen by reference; this is sound only because mouseClick returns
        // after the menu's own loop has ended.
        QObject::connect(&answer, &QTimer::timeout, [&chosen, mnemonic] {
            if (QWidget* menu = QApplication::activePopupWidget())
            {
                QTest::keyClick(menu->windowHandle(), mnemonic);
                chosen = true;
            }
        });
        // A zero interval fires at the first event processing, which happens inside the menu's
        // loop; if no popup is active then, no key is sent and chosen stays false.
        answer.start(0);
        QTest::mouseClick(m_pane->windowHandle(), Qt::RightButton, {}, InWindow(At(item)));
        EXPECT_TRUE(chosen) << "no menu";
    }

    // Path of `name` inside the temporary folder.
    std::string LibraryFile(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

    // Writes the library held as `name`.sel and gives the held one back.
    void WriteLibraryFile(const std::string& name, const std::vector<int>& counts)
    {
        // Moves the current library aside so that SaveEmitterLibrary writes the new one built
        // next.
        auto held = std::move(m_app.m_emitterFolders);
        MakeLibrary(m_app, counts, 'p');
        const std::string heldName = m_app.m_libraryName;
        // SaveEmitterLibrary writes under m_libraryName, so the name is swapped for the save and
        // restored afterwards.
        m_app.m_libraryName = name;
        ASSERT_TRUE(m_app.SaveEmitterLibrary());
        m_app.m_libraryName = heldName;
        m_app.m_emitterFolders = std::move(held);
    }

    QTemporaryDir m_folder;
    CGlintmoteApp m_app;
    CScriptedUserInterface m_ui;
    // Declared after m_ui, which it needs. It makes m_ui the current user interface for the
    // fixture's lifetime; a test may open a nested scope of its own.
    CCurrentUiScope m_uiScope{m_ui};
    // Declared after m_app, which it refers to.
    CRecordingPreview m_preview{m_app};
    // The pane sets this to 1 when it changes the library and to 0 after it saves.
    int m_libraryModified = 0;
    std::optional<std::string> m_nameAnswer;
    std::vector<std::string> m_asked;
    // Declared last, so it is destroyed first, before the preview, the counter and the app that
    // the pane refers to.
    std::unique_ptr<CEmitterTypeView> m_pane;
};

TEST_F(EmitterTypeViewTest, FillSelectsTheCurrentTypeAndAFolderSelectsAType)
{
    // The first two folders have no types, yet FolderItem(0) is still the first folder item.
    MakeLibrary(m_app, {0, 0, 2});
    m_app.m_selectedLibraryFolder = 2;
    m_app.m_selectedLibraryEmitter = 1;
    CEmitterTypeView& pane = Pane();
    EXPECT_EQ(pane.Tree().currentItem(), TypeItem(2, 1));
    EXPECT_EQ(pane.m_firstFolderItem, FolderItem(0));
    // Each item's UserRole data holds its index: a type's within its folder, a folder's among the
    // folders.
    EXPECT_EQ(TypeItem(2, 1)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(FolderItem(2)->data(0, Qt::UserRole).toInt(), 2);

    // A folder without types selects the first type of the next folder that has one.
    m_preview.m_calls.clear();
    // Folder 1 is empty, so the selection passes to the first type of folder 2, and the preview
    // gets a single load for it.
    pane.Tree().setCurrentItem(FolderItem(1));
    EXPECT_EQ(pane.Tree().currentItem(), TypeItem(2, 0));
    EXPECT_EQ(m_preview.Selection(), "2,0");
    EXPECT_EQ(m_preview.m_calls, std::vector<std::string>{"load 2,0"});
}

TEST_F(EmitterTypeViewTest, DragBeforeThePanesFirstFocusMovesTheDraggedType)
{
    MakeLibrary(m_app, {4, 1});
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 0;
    CEmitterTypeView& pane = Pane();
    // Before the pane's first focus the press itself hands the dragged type to the preview.
    pane.m_filling = 1;
    // a1 is dragged over a2 and a3 and released on a3, so it moves to just after a3.
    Drag(TypeItem(0, 1), {At(TypeItem(0, 2)), At(TypeItem(0, 3))});
    EXPECT_EQ(Describe(m_app), "Folder a:a0,a2,a3,a1|Folder b:b0");
    EXPECT_EQ(m_libraryModified, 1);
    // a1 now sits at index 3 of folder 0 and stays the current, previewed type.
    EXPECT_EQ(m_preview.Selection(), "0,3");
    EXPECT_EQ(pane.Tree().currentItem(), TypeItem(0, 3));
    // After the drop, no drag state remains: no drag flag, no running auto-scroll timer and no
    // drop target.
    EXPECT_FALSE(pane.Tree().IsDragging());
    EXPECT_FALSE(pane.Tree().AutoScrollTimer().isActive());
    EXPECT_EQ(pane.Tree().DropTarget(), nullptr);
}

TEST_F(EmitterTypeViewTest, DragShowsItsImageBesideThePointerAndHighlightsTheTarget)
{
    MakeLibrary(m_app, {3});
    Pane();
    CLibraryTreeCtrl& tree = m_pane->Tree();
    const QPoint over = At(TypeItem(0, 2));
    // The move is sent with the left button held, so the tree treats it as a drag from a0.
    Mouse(QEvent::MouseButtonPress, At(TypeItem(0, 0)), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(tree.IsDragging());
    EXPECT_EQ(tree.currentItem(), TypeItem(0, 0));
    EXPECT_EQ(tree.DropTarget(), TypeItem(0, 2));
    // The auto-scroll timer runs at 75 ms while a drag is on.
    EXPECT_TRUE(tree.AutoScrollTimer().isActive());
    EXPECT_EQ(tree.AutoScrollTimer().interval(), 75);
    // The image's hot spot lies at (-15, -15) of the image: the image starts 15 pixels past the
    // pointer in both directions.
    const QLabel* image = tree.viewport()->findChild<QLabel*>();
    ASSERT_NE(image, nullptr);
    // With the pointer at (x, y), the image sits at (x + 15, y + 15).
    EXPECT_EQ(image->pos(), over + QPoint(15, 15));
    Mouse(QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    // The release removes the drag image.
    EXPECT_EQ(tree.viewport()->findChild<QLabel*>(), nullptr);
}

TEST_F(EmitterTypeViewTest, FirstFocusEndsTheFillingAndResumesThePreviewUnlessHeld)
{
    MakeLibrary(m_app, {1});
    Pane();
    QWidget outside;
    outside.show();
    // Focus moves to another window first, so that focusing the tree again counts as a focus-in.
    QApplication::setActiveWindow(&outside);
    outside.setFocus();
    m_pane->m_filling = 1;
    // With the preview held, the first focus still ends the filling but asks nothing of the
    // preview.
    m_pane->m_holdPreview = 1;
    m_preview.m_calls.clear();
    QApplication::setActiveWindow(m_pane.get());
    m_pane->Tree().setFocus();
    ASSERT_TRUE(m_pane->Tree().hasFocus());
    EXPECT_EQ(m_pane->m_filling, 0);
    EXPECT_TRUE(m_preview.m_calls.empty());

    QApplication::setActiveWindow(&outside);
    outside.setFocus();
    m_pane->m_holdPreview = 0;
    QApplication::setActiveWindow(m_pane.get());
    m_pane->Tree().setFocus();
    // Once the hold is released, the focus-in resumes the preview; this test never set a
    // selection, so it reads -1,-1.
    EXPECT_EQ(m_preview.m_calls, std::vector<std::string>{"resume -1,-1"});
}

TEST_F(EmitterTypeViewTest, RightButtonReleaseDropsAndFoldersMoveAfterTheTarget)
{
    MakeLibrary(m_app, {1, 1, 1});
    Pane();
    // Folder a is dragged over folder b, then onto c0, and dropped with the right button. The
    // folder lands after c0's folder, giving b, c, a.
    Drag(FolderItem(0), {At(FolderItem(1)), At(TypeItem(2, 0))}, Qt::RightButton);
    EXPECT_EQ(Describe(m_app), "Folder b:b0|Folder c:c0|Folder a:a0");
    // The first folder item is now folder b's item, and the pane's m_firstFolderItem follows it.
    EXPECT_EQ(m_pane->m_firstFolderItem, FolderItem(0));
    EXPECT_EQ(m_libraryModified, 1);
}

TEST_F(EmitterTypeViewTest, DropOnNothingOrOnItselfChangesNothing)
{
    MakeLibrary(m_app, {3});
    Pane();
    // In a pane 400 pixels high, this point lies below the three rows; the assertion checks that
    // no item is there.
    const QPoint below(20, 390);
    ASSERT_EQ(m_pane->Tree().itemAt(below), nullptr);
    // Passing over an item and leaving the items clears the drop target.
    Drag(TypeItem(0, 0), {At(TypeItem(0, 2)), below});
    // Ends on the dragged item itself.
    Drag(TypeItem(0, 1), {At(TypeItem(0, 2)), At(TypeItem(0, 1))});
    // A single folder cannot be dragged at all.
    Drag(FolderItem(0), {At(TypeItem(0, 2))});
    EXPECT_EQ(Describe(m_app), "Folder a:a0,a1,a2");
    // None of the three drags counted as a change.
    EXPECT_EQ(m_libraryModified, 0);
}

TEST_F(EmitterTypeViewTest, LoadLibrarySavesTheModifiedLibraryFirstWithABackup)
{
    // New.sel holds folders p, q and r and is written before the library in memory is built.
    WriteLibraryFile("New", {0, 2, 1});
    MakeLibrary(m_app, {1});
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 0;
    // The library counts as modified, so loading must save Old first.
    m_libraryModified = 1;
    Pane();
    // Answers the next file dialog with this file.
    m_ui.QueueFile(LibraryFile("New.sel"));
    m_pane->OnLoadLibrary();

    EXPECT_TRUE(QFile::exists(QString::fromStdString(LibraryFile("Old.sel"))));
    // Exactly one backup of Old was written before it was saved.
    EXPECT_EQ(QDir(m_folder.filePath("library_backups")).entryList({"Old_*.bak"}).size(), 1);
    EXPECT_EQ(m_libraryModified, 0);
    ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
    EXPECT_EQ(m_ui.FileDialogs()[0].options.filter, "Sparvane Emitter Library files (*.sel)|*.sel||");
    EXPECT_EQ(m_ui.FileDialogs()[0].options.defaultExtension, "sel");
    // The library read from New.sel replaces the one in memory, empty folder p included.
    EXPECT_EQ(Describe(m_app), "Folder p:|Folder q:q0,q1|Folder r:r0");
    EXPECT_EQ(m_app.m_libraryName, "New");
    // New.sel lies in the same folder, so the library path stays as it was.
    EXPECT_EQ(m_app.m_libraryPath, m_folder.path().toStdString() + "/");
    // The first root item is selected last, which selects the first type found from it.
    EXPECT_EQ(m_preview.Selection(), "1,0");
    EXPECT_EQ(m_pane->Tree().currentItem(), TypeItem(1, 0));
    EXPECT_EQ(m_pane->m_holdPreview, 0);
    EXPECT_EQ(m_preview.m_calls.back(), "resume 1,0");
}

// Load Library chosen through the pane's menu, while the library has edits that were not saved:
// when they cannot be saved (the library's folder gone, the disk full) the load stops before
// asking for a file, and the library, its name and folder and its modified mark stay.
TEST_F(EmitterTypeViewTest, LoadLibraryStopsWhenTheModifiedLibraryCannotBeSaved)
{
    WriteLibraryFile("New", {0, 2, 1});
    // This folder is never created, so saving into it fails.
    const std::string gone = m_folder.filePath("gone").toStdString() + "/";
    // Builds the expected text of one failed write: what was being saved, the file and the reason.
    const auto cannotWrite = [](const std::string& what, const std::string& file, const std::string& reason) {
        return "Error saving " + what + ": Old\ncannot write '" + file + "': " + reason;
    };
    const struct
    {
        const char* what;
        std::string libraryPath;
        // RLIM_INFINITY means the case sets no file size limit.
        rlim_t fileSizeLimit;
        std::vector<std::string> errors;
    } cases[] = {
        // The backups stay in the program folder: the first one is written.
        {"folder gone", gone, RLIM_INFINITY, {cannotWrite("library", gone + "Old.sel", "No such file or directory")}},
        {"disk full", m_folder.path().toStdString() + "/", 0,
         {cannotWrite("backup of library", LibraryFile("library_backups/Old_00001.bak"), "File too large"),
          cannotWrite("library", LibraryFile("Old.sel"), "File too large")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeLibrary(m_app, {1, 2});
        m_app.m_libraryPath = c.libraryPath;
        m_app.m_selectedLibraryFolder = 1;
        m_app.m_selectedLibraryEmitter = 1;
        m_libraryModified = 1;
        Pane();
        // ChooseFromMenu clicks through the window, so the window must be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pane.get(), kWindowWaitMs));
        CScriptedUserInterface ui;
        // A fresh scripted interface per case, so each case's texts and file dialogs are counted
        // apart from the others.
        CCurrentUiScope uiScope(ui);
        ui.QueueFile(LibraryFile("New.sel"));
        {
            std::optional<CFileSizeLimit> limit;
            if (c.fileSizeLimit != RLIM_INFINITY)
            {
                // The limit lasts only for the block, so it no longer applies when the results are
                // checked.
                limit.emplace(c.fileSizeLimit);
                ASSERT_TRUE(limit->IsSet());
            }
            // The L mnemonic chooses Load Library from the menu opened on b1.
            ChooseFromMenu(TypeItem(1, 1), Qt::Key_L);
        }

        EXPECT_EQ(ui.Texts(), c.errors);
        // No file dialog was opened: the load stopped before asking for a file.
        EXPECT_TRUE(ui.FileDialogs().empty());
        EXPECT_EQ(Describe(m_app), "Folder a:a0|Folder b:b0,b1");
        EXPECT_EQ(m_app.m_libraryName, "Old");
        EXPECT_EQ(m_app.m_libraryPath, c.libraryPath);
        EXPECT_EQ(m_libraryModified, 1);
        EXPECT_EQ(m_pane->Tree().currentItem(), TypeItem(1, 1));
    }
}

TEST_F(EmitterTypeViewTest, UnreadableLibraryLeavesTheOldOneUsable)
{
    QFile corrupt(QString::fromStdString(LibraryFile("Corrupt.sel")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Writes 14 bytes that the library reader cannot take as a library.
    corrupt.write("\x07" "CRVlib1\xff\xff\xff\xff\x01\x02", 14);
    corrupt.close();
    // One file that does not exist and one that cannot be read; the old library must survive both.
    for (const std::string& file : {LibraryFile("Missing.sel"), LibraryFile("Corrupt.sel")})
    {
        MakeLibrary(m_app, {1, 2});
        m_app.m_libraryName = "Old";
        m_app.m_selectedLibraryFolder = 1;
        m_app.m_selectedLibraryEmitter = 1;
        Pane();
        m_ui.QueueFile(file);
        m_pane->OnLoadLibrary();
        EXPECT_EQ(Describe(m_app), "Folder a:a0|Folder b:b0,b1") << file;
        EXPECT_EQ(m_app.m_libraryName, "Old") << file;
        EXPECT_EQ(m_app.m_libraryPath, m_folder.path().toStdString() + "/") << file;
        EXPECT_EQ(m_preview.Selection(), "1,1") << file;
        EXPECT_EQ(m_pane->Tree().currentItem(), TypeItem(1, 1)) << file;
        EXPECT_EQ(m_preview.m_calls.back(), "resume 1,1") << file;
    }
    // One message was shown for each of the two failed loads.
    EXPECT_EQ(m_ui.Shown().size(), 2u);
}

TEST_F(EmitterTypeViewTest, LibraryWithoutTypesLeavesNoSelection)
{
    // A library with two folders and no types at all.
    WriteLibraryFile("Empty", {0, 0});
    MakeLibrary(m_app, {1, 3});
    m_app.m_selectedLibraryFolder = 1;
    m_app.m_selectedLibraryEmitter = 2;
    Pane();
    m_ui.QueueFile(LibraryFile("Empty.sel"));
    m_pane->OnLoadLibrary();
    EXPECT_EQ(Describe(m_app), "Folder p:|Folder q:");
    // No type exists anywhere, so the selection is -1,-1.
    EXPECT_EQ(m_preview.Selection(), "-1,-1");
    EXPECT_EQ(m_preview.m_calls.back(), "resume -1,-1");
}

TEST_F(EmitterTypeViewTest, SaveLibraryAsNamesTheLibraryAfterTheFile)
{
    MakeLibrary(m_app, {2});
    m_libraryModified = 1;
    Pane();
    m_ui.QueueFile(LibraryFile("Copy.sel"));
    m_pane->OnSaveLibraryAs();
    // The library takes the name of the chosen file without its .sel.
    EXPECT_EQ(m_app.m_libraryName, "Copy");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(LibraryFile("Copy.sel"))));
    // The backup is named after the new name as well.
    EXPECT_EQ(QDir(m_folder.filePath("library_backups")).entryList({"Copy_*.bak"}).size(), 1);
    EXPECT_EQ(m_libraryModified, 0);
}

TEST_F(EmitterTypeViewTest, NewFolderAfterCancelAndRenames)
{
    MakeLibrary(m_app, {2});
    Pane();
    // Appends "New Folder" after the existing folders. m_nameAnswer is unset here, so the default
    // name stays.
    m_pane->OnNewFolder();
    EXPECT_EQ(Describe(m_app), "Folder a:a0,a1|New Folder:");
    EXPECT_EQ(FolderItem(1)->text(0), "New Folder");
    EXPECT_EQ(m_libraryModified, 1);

    m_libraryModified = 0;
    // OnRename renames the current type; OnRenameFolder renames the folder that holds it.
    m_pane->Tree().setCurrentItem(TypeItem(0, 1));
    m_nameAnswer = "Sparks";
    m_pane->OnRename();
    m_nameAnswer = "Fire";
    m_pane->OnRenameFolder();
    EXPECT_EQ(Describe(m_app), "Fire:a0,Sparks|New Folder:");
    EXPECT_EQ(TypeItem(0, 1)->text(0), "Sparks");
    EXPECT_EQ(FolderItem(0)->text(0), "Fire");
    EXPECT_EQ(m_libraryModified, 1);
    // The prompts in order, each with the name offered: the new folder's default, the type's name,
    // then the folder's name.
    EXPECT_EQ(m_asked, (std::vector<std::string>{"New Library Emitter Name: New Folder", "New Library Emitter Name: a1",
                                                 "New Library Folder Name: Folder a"}));
}

TEST_F(EmitterTypeViewTest, ContextMenuShowsTheLibraryNameAndGreysRenameOnAFolder)
{
    MakeLibrary(m_app, {1});
    Pane();
    // A selected folder with types passes the selection on to its first type unless the pane is
    // still filling.
    m_pane->m_filling = 1;
    m_pane->Tree().setCurrentItem(FolderItem(0));
    std::unique_ptr<QMenu> menu = m_pane->CreateContextMenu();
    const QList<QAction*> actions = menu->actions();
    // Seven entries, in the order the accessibility test reads them.
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), "\"Old\"");
    // The first entry shows the library's name in quotes and cannot be chosen.
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[5]->text(), "&Rename");
    // Rename, the sixth entry, is greyed while a folder is current.
    EXPECT_FALSE(actions[5]->isEnabled());
    EXPECT_TRUE(menu->testAttribute(Qt::WA_NoMouseReplay));

    m_pane->Tree().setCurrentItem(TypeItem(0, 0));
    // The same entry is enabled once a type is current.
    EXPECT_TRUE(m_pane->CreateContextMenu()->actions()[5]->isEnabled());
}

TEST_F(EmitterTypeViewTest, TheOpenContextMenuIsReachedFromTheApplicationsAccessibleTree)
{
    // Must run before the menu opens for the menu to be reachable from the accessible tree.
    MakeContextMenusAccessible();
    MakeLibrary(m_app, {1});
    Pane();
    std::string reached;
    std::string shown;
    RightClickAndReadMenu(m_pane->windowHandle(), InWindow(At(TypeItem(0, 0))), reached, shown);
    // Both texts are the entries in menu order, joined by "|".
    EXPECT_EQ(shown, "\"Old\"|Properties|Load Library|Save Library As...|New Folder|Rename|Rename Folder");
    EXPECT_EQ(reached, shown);
}

TEST_F(EmitterTypeViewTest, NoTwoEntriesOfTheContextMenuShareAMnemonic)
{
    MakeLibrary(m_app, {1});
    Pane();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pane->windowHandle()));
    // Checks the menu opened on a type and the menu opened on a folder, whose enabled entries
    // differ.
    RightClickAndCheckMnemonics(m_pane->windowHandle(), InWindow(At(TypeItem(0, 0))), "on a type");
    RightClickAndCheckMnemonics(m_pane->windowHandle(), InWindow(At(FolderItem(0))), "on a folder");
}

TEST_F(EmitterTypeViewTest, DoubleClickOpensTheLibraryEditorOnlyWhileStopped)
{
    MakeLibrary(m_app, {1});
    Pane();
    int opened = 0;
    // Counts the times the pane opens the library editor.
    m_pane->SetLibraryEditor([&opened] { ++opened; });
    const QPoint at = At(TypeItem(0, 0));
    Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    // While playing, a double click must not open the editor.
    m_app.m_playing = 1;
    Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    m_app.m_playing = 0;
    // Only the double click made while stopped opened it.
    EXPECT_EQ(opened, 1);
}

// In a window that is not active yet the pane's first focus comes after the clicks: a click
// chooses the row it selects all the same, and a double click opens the library editor on the
// double-clicked row, a folder's row on the folder's first type.
TEST_F(EmitterTypeViewTest, BeforeThePanesFirstFocusAClickChoosesItsRowAndADoubleClickOpensTheEditorOnIt)
{
    MakeLibrary(m_app, {2, 1});
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 0;
    Pane();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pane->windowHandle()));
    // A second window to take the activation away from the pane between cases.
    QWidget other;
    other.show();
    std::vector<std::string> openedOn;
    // Records the selection at the moment the editor opens, which shows the row it was opened on.
    m_pane->SetLibraryEditor([this, &openedOn] { openedOn.push_back(m_preview.Selection()); });

    const struct
    {
        QTreeWidgetItem* row;
        bool doubleClick;
        const char* selection;
    } cases[] = {{TypeItem(0, 1), false, "0,1"}, {FolderItem(1), true, "1,0"}};
    for (const auto& [row, doubleClick, selection] : cases)
    {
        SCOPED_TRACE(selection);
        // A click activates the pane's window, and the activation comes after it.
        QApplication::setActiveWindow(&other);
        // Lets the deactivation arrive before the click, so the click is what activates the pane
        // again.
        QCoreApplication::processEvents();
        m_pane->m_filling = 1;
        m_preview.m_calls.clear();
        openedOn.clear();
        if (doubleClick)
            QTest::mouseDClick(m_pane->windowHandle(), Qt::LeftButton, {}, InWindow(At(row)));
        else
            QTest::mouseClick(m_pane->windowHandle(), Qt::LeftButton, {}, InWindow(At(row)));
        // Exactly one load, made with the clicked row's selection.
        EXPECT_EQ(m_preview.m_calls, std::vector<std::string>{std::string("load ") + selection});
        EXPECT_EQ(openedOn, doubleClick ? std::vector<std::string>{selection} : std::vector<std::string>{});
    }
}

// A release of either button drops; hiding the pane or activating another window ends the drag
// without a drop. However the drag ends, the mouse is free again: the next click selects the
// item under it.
TEST_F(EmitterTypeViewTest, ADragThroughTheWindowDropsAndFreesTheMouse)
{
    enum class End { LeftRelease, RightRelease, Hidden, OtherWindowActivated };
    // The two releases drop; hiding the pane and activating another window end the drag without a
    // drop.
    for (End end : {End::LeftRelease, End::RightRelease, End::Hidden, End::OtherWindowActivated})
    {
        SCOPED_TRACE(static_cast<int>(end));
        MakeLibrary(m_app, {2, 1});
        Pane();
        QWindow* window = m_pane->windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        CLibraryTreeCtrl& tree = m_pane->Tree();
        const QPoint onFolder = InWindow(At(FolderItem(1)));
        PressAndDragOnto(TypeItem(0, 1), FolderItem(1));
        // The message is shown if the moves through the window did not start a drag.
        ASSERT_TRUE(tree.IsDragging()) << "the moves arrive with the left button held";
        EXPECT_EQ(tree.DropTarget(), FolderItem(1));
        switch (end)
        {
        case End::LeftRelease:
            QTest::mouseRelease(window, Qt::LeftButton, {}, onFolder);
            break;
        case End::RightRelease:
            // The right button's release drops; the left release after it has no drag left to end.
            QTest::mousePress(window, Qt::RightButton, {}, onFolder);
            QTest::mouseRelease(window, Qt::RightButton, {}, onFolder);
            QTest::mouseRelease(window, Qt::LeftButton, {}, onFolder);
            break;
        case End::Hidden:
            // The release arrives while the pane is hidden.
            m_pane->hide();
            QTest::mouseRelease(window, Qt::LeftButton, {}, onFolder);
            m_pane->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            break;
        case End::OtherWindowActivated: {
            QWidget other;
            other.show();
            // The release arrives after another window has been activated.
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            QTest::mouseRelease(window, Qt::LeftButton, {}, onFolder);
            break;
        }
        }
        const bool dropped = end == End::LeftRelease || end == End::RightRelease;
        EXPECT_FALSE(tree.IsDragging());
        // No widget still holds the mouse once the drag has ended.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(tree.viewport()->findChild<QLabel*>(), nullptr) << "the drag image is gone";
        // Dropped on a folder, a1 goes to the start of folder b, before b0.
        EXPECT_EQ(Describe(m_app), dropped ? "Folder a:a0|Folder b:a1,b0" : "Folder a:a0,a1|Folder b:b0");

        // The click must select a0, which proves the mouse is free again.
        QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(At(TypeItem(0, 0))));
        EXPECT_EQ(tree.currentItem(), TypeItem(0, 0));
        EXPECT_EQ(m_preview.Selection(), "0,0");
    }
}

// A drag let go outside the tree drops nothing, though above the tree the auto-scroll has made
// the first visible item the drop target: dragged up and to the left, the pointer leaves the
// library pane for the stage.
TEST_F(EmitterTypeViewTest, ADragReleasedOutsideTheTreeLeavesTheLibraryAsItWas)
{
    const struct
    {
        const char* where;
        QPoint outside;
    } cases[] = {{"above", {40, -30}}, {"above and to the left", {-40, -30}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        MakeLibrary(m_app, {2, 3});
        Pane();
        QWindow* window = m_pane->windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        CLibraryTreeCtrl& tree = m_pane->Tree();
        // Drags b2 up onto folder a before the pointer leaves the tree.
        PressAndDragOnto(TypeItem(1, 2), FolderItem(0));
        ASSERT_TRUE(tree.IsDragging());
        QTest::mouseMove(window, c.outside);
        // Waits until the auto-scroll has set a drop target while the pointer is outside.
        QTRY_VERIFY_WITH_TIMEOUT(tree.DropTarget() != nullptr, kWindowWaitMs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, c.outside);
        EXPECT_FALSE(tree.IsDragging());
        // The release outside drops nothing, whatever the drop target is.
        EXPECT_EQ(Describe(m_app), "Folder a:a0,a1|Folder b:b0,b1,b2");
        EXPECT_EQ(m_libraryModified, 0);
    }
}
} // namespace
