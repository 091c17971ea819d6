// The library pane in the program's window. The library editor opened from it: Cancel in the
// Emitter Properties dialog gives back the library and the stage image of before, OK writes the
// library under its own name. Its New Folder, and a library emitter dragged onto the stage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "editors/exchange/LibraryExchangeWindow.h"
#include "editors/library/EmitterTypeView.h"
#include "editors/library/LibraryTreeCtrl.h"
#include "editors/previews/ETPreviewView.h"
#include "editors/properties/EmitterPropertiesDlg.h"
#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/library/EmitterGroup.h"
#include "model/library/LibrarySnapshot.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "support/FileBytes.h"
#include "support/WindowWaits.h"

namespace
{

class LibraryEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.m_libraryName = "Sparks";
        m_app.m_libraryPath = m_dir.path().toStdString() + "/library/";
        m_app.m_programFolder = m_dir.path().toStdString() + "/program/";
        QDir().mkpath(m_dir.filePath("library"));
        m_app.m_selectedLibraryFolder = 0;
        m_app.m_selectedLibraryEmitter = 0;
        m_app.LoadCursors();
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        CGlintmoteView& stage = *m_window->view;
        auto* preview = new CETPreviewView(m_app, [&stage] { return stage.Content().m_motionBlurFrames; });
        m_window->frame->SetPaneWidget(FramePane::Preview, preview);
        m_previewLink = std::make_unique<CPreviewPaneLink>(*preview, m_app);
        CLibraryPaneLinks links;
        links.preview = m_previewLink.get();
        links.libraryModified = &m_window->frame->m_libraryModified;
        // The Enter Name dialog is answered with Cancel.
        links.askName = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
        m_pane = new CEmitterTypeView(m_app, std::move(links));
        m_window->frame->SetPaneWidget(FramePane::Library, m_pane);
        preview->SetLibraryPane(m_pane);
        m_pane->FillTree();
        m_exchange = std::make_unique<CLibraryExchangeWindow>(m_app, *m_window, *preview, [this] { m_pane->FillTree(); });
        m_pane->SetLibraryEditor([this] { m_exchange->EditStyleLibrary(); });
        ShowMainFrame(*m_window->frame, false);

        m_view = m_window->view;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view->context() != nullptr && m_view->context()->isValid()) << "no OpenGL context";
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->frame->IsStageReady(); }, kWindowWaitMs));
    }

    QImage StageImage()
    {
        m_window->panes.RedrawFully();
        return m_view->grabFramebuffer();
    }

    // Opens the library editor from the pane; once the dialog shows, it adds a folder and closes
    // with OK or Cancel.
    void EditInTheDialog(bool ok)
    {
        bool seen = false;
        auto* poll = new QTimer(m_window->frame.get());
        QObject::connect(poll, &QTimer::timeout, [&seen, ok, poll] {
            CEmitterPropertiesDlg* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<CEmitterPropertiesDlg*>(window); shown && shown->isVisible())
                    dialog = shown;
            if (!dialog)
                return;
            poll->stop();
            seen = true;
            dialog->m_btnNewFolder->click();
            (ok ? dialog->m_btnOk : dialog->m_btnCancel)->click();
        });
        poll->start(20);
        m_pane->OnProperties();
        delete poll;
        EXPECT_TRUE(seen) << "the dialog did not open";
    }

    // Opens the library pane's menu with a right click on `item` through the main window and
    // chooses the command of `mnemonic` with the keyboard.
    void ChooseFromPaneMenu(QTreeWidgetItem* item, Qt::Key mnemonic)
    {
        CLibraryTreeCtrl& tree = m_pane->Tree();
        tree.scrollToItem(item);
        const QPoint at = tree.viewport()->mapTo(m_window->frame.get(), tree.visualItemRect(item).center());
        bool chosen = false;
        // The menu runs its own loop, in which the timer answers it.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&chosen, mnemonic] {
            if (QWidget* menu = QApplication::activePopupWidget())
            {
                QTest::keyClick(menu->windowHandle(), mnemonic);
                chosen = true;
            }
        });
        answer.start(0);
        QTest::mouseClick(m_window->frame->windowHandle(), Qt::RightButton, {}, at);
        EXPECT_TRUE(chosen) << "no menu";
    }

    // The editor of a tree item's label, when it has the keyboard.
    QLineEdit* LabelEditor()
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && m_pane->Tree().isAncestorOf(editor) ? editor : nullptr;
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CPreviewPaneLink> m_previewLink;
    std::unique_ptr<CLibraryExchangeWindow> m_exchange;
    std::unique_ptr<CMainWindow> m_window;
    CEmitterTypeView* m_pane = nullptr;
    CGlintmoteView* m_view = nullptr;
};

} // namespace

TEST_F(LibraryEditorWindowTest, CancelGivesBackTheLibraryAndTheStageImageAndOkWritesTheLibrary)
{
    const QImage before = StageImage();
    const std::vector<std::uint8_t> library = SaveLibrarySnapshot(m_app);
    const int folders = static_cast<int>(m_app.m_emitterFolders.size());
    ASSERT_EQ(m_pane->Tree().topLevelItemCount(), folders);

    EditInTheDialog(false);
    EXPECT_EQ(SaveLibrarySnapshot(m_app), library);
    EXPECT_EQ(m_window->frame->m_libraryModified, 0);
    EXPECT_EQ(m_pane->Tree().topLevelItemCount(), folders);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(StageImage() == before) << "Cancel left another stage image";
    EXPECT_FALSE(QDir(m_dir.filePath("program")).exists()) << "the editor wrote into the program folder";

    EditInTheDialog(true);
    ASSERT_EQ(static_cast<int>(m_app.m_emitterFolders.size()), folders + 1);
    EXPECT_EQ(m_pane->Tree().topLevelItemCount(), folders + 1);
    EXPECT_EQ(ReadBytes(m_dir.filePath("library/Sparks.sel").toStdString()), SaveLibrarySnapshot(m_app));
    EXPECT_EQ(m_window->frame->m_libraryModified, 0);
}

// A library emitter dragged out of the library pane and let go on the stage: the drag passes
// above the pane's tree, where the auto-scroll makes the first visible item the drop target,
// yet the release outside the tree moves nothing in the library and places nothing.
TEST_F(LibraryEditorWindowTest, ALibraryEmitterLetGoOnTheStageChangesNothing)
{
    CLibraryTreeCtrl& tree = m_pane->Tree();
    tree.expandAll();
    ASSERT_GE(m_app.m_emitterFolders.size(), 2u);
    ASSERT_FALSE(m_app.m_emitterFolders[1]->m_emitterTypes.empty());
    auto* dragged = static_cast<QTreeWidgetItem*>(m_app.m_emitterFolders[1]->m_emitterTypes[0]->m_treeItem);
    tree.scrollToItem(dragged);
    QWidget* frame = m_window->frame.get();
    QWindow* window = frame->windowHandle();
    const QPoint start = tree.viewport()->mapTo(frame, tree.visualItemRect(dragged).center());
    const QPoint onStage = m_view->mapTo(frame, QPoint(30, 30));
    ASSERT_LT(onStage.y(), tree.viewport()->mapTo(frame, QPoint(0, 0)).y() - 10) << "the stage is not above the tree";
    const std::vector<std::uint8_t> library = SaveLibrarySnapshot(m_app);
    const std::size_t emitters = m_view->Content().m_layers.front()->m_emitters.size();

    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(0, -(QApplication::startDragDistance() + 1)));
    ASSERT_TRUE(tree.IsDragging());
    QTest::mouseMove(window, onStage);
    QTRY_VERIFY_WITH_TIMEOUT(tree.DropTarget() != nullptr, kWindowWaitMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, onStage);

    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(SaveLibrarySnapshot(m_app), library);
    EXPECT_EQ(m_window->frame->m_libraryModified, 0);
    EXPECT_EQ(m_view->Content().m_layers.front()->m_emitters.size(), emitters);
}

// New Folder from the library pane's menu: the new folder, added at the end, is selected rather
// than a type found from it, and its label is edited in place. What is typed there names the
// folder; Escape keeps the name it was given.
TEST_F(LibraryEditorWindowTest, NewFolderIsSelectedAndItsLabelEditedInPlace)
{
    QWindow* window = m_window->frame->windowHandle();
    m_window->frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto& folders = m_app.m_emitterFolders;
    const std::size_t count = folders.size();
    ASSERT_FALSE(folders[0]->m_emitterTypes.empty());
    auto* type = static_cast<QTreeWidgetItem*>(folders[0]->m_emitterTypes[0]->m_treeItem);
    const auto itemOf = [](const CEmitterGroup& folder) { return static_cast<QTreeWidgetItem*>(folder.m_treeItem); };

    ChooseFromPaneMenu(type, Qt::Key_N);
    ASSERT_EQ(folders.size(), count + 1);
    EXPECT_EQ(folders.back()->m_name, "New Folder");
    EXPECT_EQ(m_pane->Tree().currentItem(), itemOf(*folders.back()));
    EXPECT_EQ(m_pane->Tree().indexOfTopLevelItem(itemOf(*folders.back())), static_cast<int>(count));
    EXPECT_EQ(m_app.m_selectedLibraryFolder, 0);
    EXPECT_EQ(m_app.m_selectedLibraryEmitter, 0);
    EXPECT_EQ(m_window->frame->m_libraryModified, 1);
    QLineEdit* editor = LabelEditor();
    ASSERT_NE(editor, nullptr) << "no label editor";
    EXPECT_EQ(editor->text(), "New Folder");
    for (const char key : std::string("Smoke"))
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(LabelEditor(), nullptr);
    EXPECT_EQ(folders.back()->m_name, "Smoke");
    EXPECT_EQ(itemOf(*folders.back())->text(0), "Smoke");

    ChooseFromPaneMenu(itemOf(*folders.back()), Qt::Key_N);
    ASSERT_EQ(folders.size(), count + 2);
    ASSERT_NE(LabelEditor(), nullptr) << "no label editor";
    for (const char key : std::string("Ash"))
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(LabelEditor(), nullptr);
    EXPECT_EQ(folders.back()->m_name, "New Folder");
    EXPECT_EQ(itemOf(*folders.back())->text(0), "New Folder");
    EXPECT_EQ(folders[count]->m_name, "Smoke");
    EXPECT_EQ(m_pane->Tree().currentItem(), itemOf(*folders.back()));
}
