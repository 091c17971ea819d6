// The Change Shape page on the offscreen platform, with scripted answers and file choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/properties/ETPage2.h"
#include "editors/shapes/DragTreeCtrl.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{

// A square 8-bit frame: one byte per pixel, so a line is side bytes long, with every pixel set to
// value so frames can be told apart.
std::unique_ptr<CTexture> Frame(int side, std::uint8_t value)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = side;
    frame->m_height = side;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = side;
    frame->m_pixels.assign(static_cast<std::size_t>(side) * side, value);
    return frame;
}

// Members are built in declaration order and destroyed in reverse, so m_app is built before, and
// outlives, the preview and page that are given it.
class ShapePageTest : public ::testing::Test
{
protected:
    // Folder A holds s0..s3 (s3 with three frames), folder B holds t0.
    void SetUp() override
    {
        AddFolder("A", 4);
        AddFolder("B", 1);
        // s3 already holds a frame of value 3 from AddFolder; these add frames of value 2 and 3
        // after it.
        Shape(0, 3)->m_frames.push_back(Frame(4, 2));
        Shape(0, 3)->m_frames.push_back(Frame(4, 3));
        m_links.libraryModified = [this] { ++m_modified; };
        // Records the preview's paused flag at each texture rebuild and reports that no context
        // was made current, so every rebuild ends in the no-context message.
        m_links.makeContextCurrent = [this] {
            m_pausedAtRebuild.push_back(m_preview.m_paused);
            return false;
        };
        m_links.preview = [this] { return &m_preview; };
        m_preview.m_paused = 0;
        // Tests that change m_links later call SetLinks again before relying on the change.
        m_page.SetLinks(m_links);
    }

    // Folder A's shapes are named s0, s1, ..., any other folder's t0, t1, ...; each starts with
    // one 4 x 4 frame whose value is its index.
    void AddFolder(const std::string& name, int shapes)
    {
        auto folder = std::make_unique<CTextureGroup>();
        folder->m_name = name;
        for (int s = 0; s < shapes; ++s)
        {
            auto shape = std::make_unique<CMultiTexture>();
            shape->m_name = (name == "A" ? "s" : "t") + std::to_string(s);
            shape->m_frames.push_back(Frame(4, static_cast<std::uint8_t>(s)));
            folder->m_shapes.push_back(std::move(shape));
        }
        m_app.m_shapeFolders.push_back(std::move(folder));
    }

    CMultiTexture* Shape(int folder, int index)
    {
        return m_app.m_shapeFolders[static_cast<std::size_t>(folder)]->m_shapes[static_cast<std::size_t>(index)].get();
    }
    // A shape of -1 gives the folder's own row; the tests rely on tree rows following model order.
    QTreeWidgetItem* Item(int folder, int shape = -1)
    {
        QTreeWidgetItem* item = m_page.m_tree->topLevelItem(folder);
        return shape < 0 ? item : item->child(shape);
    }
    std::vector<std::string> Names(int folder)
    {
        std::vector<std::string> names;
        for (const auto& shape : m_app.m_shapeFolders[static_cast<std::size_t>(folder)]->m_shapes)
            names.push_back(shape->m_name);
        return names;
    }
    std::string File(const QString& name) const { return m_dir.filePath(name).toStdString(); }
    // Sent to the tree's viewport, where item views take mouse input, so at is in viewport
    // coordinates.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* viewport = m_page.m_tree->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Questions and file choices are answered from m_ui's queue while m_uiScope keeps it current.
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    QTemporaryDir m_dir;
    CGlintmoteApp m_app;
    CEmitterPreviewWnd m_preview{m_app, [] { return 1; }};
    CShapePageLinks m_links;
    CETPage2 m_page{m_app};
    int m_modified = 0;
    // One paused value per texture rebuild, in call order.
    std::vector<int> m_pausedAtRebuild;
};

} // namespace

TEST_F(ShapePageTest, ExportWritesOneFileOrNumberedFilesAndRefusesUnknownTypes)
{
    // s3 has three frames, so the chosen x.tga becomes x0000.tga to x0002.tga and no plain x.tga
    // is written.
    m_page.m_tree->setCurrentItem(Item(0, 3));
    m_ui.QueueFile(File("x.tga"));
    m_page.OnExportShape();
    for (const char* name : {"x0000.tga", "x0001.tga", "x0002.tga"})
        EXPECT_TRUE(QFile::exists(m_dir.filePath(name))) << name;
    EXPECT_FALSE(QFile::exists(m_dir.filePath("x.tga")));

    // s1 has one frame, so the chosen name is used as it is.
    m_page.m_tree->setCurrentItem(Item(0, 1));
    m_ui.QueueFile(File("one.tga"));
    m_page.OnExportShape();
    EXPECT_TRUE(QFile::exists(m_dir.filePath("one.tga")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("one0000.tga")));

    // A .png name is refused with a message and nothing named y is written; ScriptUsedUp checks
    // that every queued file was taken.
    m_ui.QueueFile(File("y.png"));
    m_page.OnExportShape();
    EXPECT_EQ(m_ui.Texts().back(), "unknown file type.");
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("y")).isEmpty());
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}

TEST_F(ShapePageTest, ANumberedFileThatExistsIsNotReplacedWithoutAQuestion)
{
    // x0001.tga holds marker text to show whether it gets overwritten.
    QFile existing(m_dir.filePath("x0001.tga"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    m_page.m_tree->setCurrentItem(Item(0, 3));
    m_ui.QueueFile(File("x.tga"));
    // No answers the one Yes/No question; nothing is written, not even x0000.tga, which comes
    // before the existing file.
    m_ui.QueueAnswer(Answer::No);
    m_page.OnExportShape();
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].kind, CScriptedUserInterface::Kind::YesNo);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("x0000.tga")));
}

TEST_F(ShapePageTest, ExportIsDisabledWithNothingToExport)
{
    // With no particle type and no tree selection there is nothing to export; a selected shape or
    // a particle type with a shape enables the button.
    m_page.ShowParticleType(nullptr);
    EXPECT_FALSE(m_page.m_btnExport->isEnabled());
    m_page.m_tree->setCurrentItem(Item(1, 0));
    EXPECT_TRUE(m_page.m_btnExport->isEnabled());
    CEmParticleType type;
    type.m_shape = Shape(0, 0);
    m_page.ShowParticleType(&type);
    EXPECT_TRUE(m_page.m_btnExport->isEnabled());
}

TEST_F(ShapePageTest, AfterDeletingTheLastShapeOfAFolderTheSelectionNamesAShapeThatExists)
{
    // Deleting s3, the last of folder A, moves the selection to s2, index 2, and shows its first
    // frame.
    m_page.m_tree->setCurrentItem(Item(0, 3));
    m_ui.QueueAnswer(Answer::Yes);
    m_page.OnDeleteShape();
    EXPECT_EQ(Names(0), (std::vector<std::string>{"s0", "s1", "s2"}));
    EXPECT_EQ(m_app.m_selectedShapeFolder, 0);
    EXPECT_EQ(m_app.m_selectedShape, 2);
    EXPECT_EQ(m_page.m_tree->currentItem()->text(0), QStringLiteral("s2"));
    EXPECT_EQ(m_page.m_shownTexture, Shape(0, 2)->m_frames[0].get());

    m_page.m_tree->setCurrentItem(Item(1, -1));
    EXPECT_FALSE(m_page.m_btnDeleteFolder->isHidden());
    // Deleting folder B takes three Yes answers; afterwards one folder remains, selected with no
    // shape (-1), and its own row is current.
    m_ui.QueueAnswer(Answer::Yes);
    m_ui.QueueAnswer(Answer::Yes);
    m_ui.QueueAnswer(Answer::Yes);
    m_page.OnDeleteFolder();
    ASSERT_EQ(m_app.m_shapeFolders.size(), 1u);
    EXPECT_EQ(m_app.m_selectedShapeFolder, 0);
    EXPECT_EQ(m_app.m_selectedShape, -1);
    EXPECT_EQ(m_page.m_tree->currentItem(), Item(0));
}

TEST_F(ShapePageTest, DeleteFolderIsHiddenWhenItsUsersWouldHaveNowhereToGo)
{
    // Folder B is emptied and an emitter type uses s1 of folder A; FillShapeTree rebuilds the rows
    // after these direct model changes, and the button is hidden on A but shown on the empty B.
    m_app.m_shapeFolders[1]->m_shapes.clear();
    auto group = std::make_unique<CEmitterGroup>();
    auto type = std::make_unique<CEmitterType>();
    type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
    type->m_particleTypes[0]->m_shape = Shape(0, 1);
    group->m_emitterTypes.push_back(std::move(type));
    m_app.m_emitterFolders.push_back(std::move(group));
    m_page.FillShapeTree();
    m_page.m_tree->setCurrentItem(Item(0));
    EXPECT_TRUE(m_page.m_btnDeleteFolder->isHidden());
    m_page.m_tree->setCurrentItem(Item(1));
    EXPECT_FALSE(m_page.m_btnDeleteFolder->isHidden());
}

TEST_F(ShapePageTest, ADropMovesTheDraggedShapeWithThePreviewPausedForTheRebuild)
{
    m_page.m_tree->setCurrentItem(Item(0, 0));
    // Dropping s3 on s1 puts it right after s1, giving s0, s1, s3, s2; the current row follows s3
    // and its Qt::UserRole holds its new index 2.
    m_page.OnTreeDrop(Item(0, 3), Item(0, 1));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"s0", "s1", "s3", "s2"}));
    EXPECT_EQ(m_page.m_tree->currentItem()->text(0), QStringLiteral("s3"));
    EXPECT_EQ(m_page.m_tree->currentItem()->data(0, Qt::UserRole).toInt(), 2);
    // The one rebuild saw the preview paused, the pause is lifted afterwards, and the drop counts
    // as one library change.
    EXPECT_EQ(m_pausedAtRebuild, std::vector<int>{1});
    EXPECT_EQ(m_preview.m_paused, 0);
    EXPECT_EQ(m_modified, 1);
}

// The fixture's preview has no context to make current: every rebuild says so.
TEST_F(ShapePageTest, ATextureRebuildWithoutAContextIsReported)
{
    const std::string noContext = "The shape textures could not be rebuilt: no OpenGL context could be made current.";
    m_page.m_tree->setCurrentItem(Item(0, 0));
    m_page.OnTreeDrop(Item(0, 3), Item(0, 1));
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{noContext});

    m_page.m_tree->setCurrentItem(Item(0, 0));
    m_ui.QueueAnswer(Answer::Yes);
    m_page.OnDeleteShape();
    // Three texts: the drop's no-context message, the delete question, then the delete's
    // no-context message.
    ASSERT_EQ(m_ui.Texts().size(), 3u);
    EXPECT_EQ(m_ui.Texts()[2], noContext);

    // Make Active on a particle type of the project.
    auto projectType = std::make_unique<CEmitterType>();
    projectType->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
    CEmParticleType* particleType = projectType->m_particleTypes[0].get();
    m_app.m_projectEmitterTypes.push_back(std::move(projectType));
    m_links.stageMode = 1;
    m_page.SetLinks(m_links);
    m_page.m_particleType = particleType;
    m_page.m_particleTypeSelected = 1;
    m_page.m_tree->setCurrentItem(Item(1, 0));
    // Make Active adds one project shape, points the project particle type at it, and its rebuild
    // reports the same message.
    m_page.OnMakeActive();
    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);
    EXPECT_EQ(particleType->m_shape, m_app.m_projectShapes[0].get());
    ASSERT_EQ(m_ui.Texts().size(), 4u);
    EXPECT_EQ(m_ui.Texts()[3], noContext);
    EXPECT_TRUE(m_ui.ScriptUsedUp());
    m_page.m_particleType = nullptr;
    particleType->m_shape = nullptr;
}

TEST_F(ShapePageTest, AReleaseOverEmptySpaceDropsNothing)
{
    // Shown at a fixed size so item rectangles and the empty strip below them are real positions.
    m_page.resize(400, 400);
    m_page.show();
    m_page.m_tree->expandAll();
    const QPoint from = m_page.m_tree->visualItemRect(Item(0, 3)).center();
    const QPoint over = m_page.m_tree->visualItemRect(Item(0, 1)).center();
    // Three pixels above the viewport's bottom, below the last row, as the assertion checks.
    const QPoint empty(5, m_page.m_tree->viewport()->height() - 3);
    ASSERT_EQ(m_page.m_tree->itemAt(empty), nullptr);
    // Press on s3, move over s1 and on to empty space, release there: the drag passes a target but
    // ends on none, so order and modified count stay as they were.
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& point : {over, empty})
        Mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    EXPECT_EQ(m_modified, 0);
}

// A drag through the page's window, ended by either button: the shape lands first in the other
// folder, and the mouse is free again for the next click.
TEST_F(ShapePageTest, ADragThroughTheWindowDropsAndFreesTheMouse)
{
    m_page.resize(400, 400);
    m_page.show();
    QWindow* window = m_page.windowHandle();
    // QTest events go to the window, so it must be exposed before the first press.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    m_page.m_tree->expandAll();
    // Item centres are mapped from viewport to page coordinates, which are the window's because
    // the page has no parent.
    const auto inWindow = [this](QTreeWidgetItem* item) {
        return m_page.m_tree->viewport()->mapTo(&m_page, m_page.m_tree->visualItemRect(item).center());
    };
    for (Qt::MouseButton dropButton : {Qt::LeftButton, Qt::RightButton})
    {
        SCOPED_TRACE(dropButton);
        const QPoint start = inWindow(Item(0, 3));
        const QPoint onFolder = inWindow(Item(1));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // Moving one pixel past startDragDistance starts the drag; the second move lands on folder
        // B's row.
        QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 1, 0));
        QTest::mouseMove(window, onFolder);
        ASSERT_TRUE(m_page.m_tree->IsDragging()) << "the moves arrive with the left button held";
        if (dropButton == Qt::RightButton)
        {
            // In the second round a right press and release come during the drag; after the left
            // release the drag has ended either way.
            QTest::mousePress(window, Qt::RightButton, {}, onFolder);
            QTest::mouseRelease(window, Qt::RightButton, {}, onFolder);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, onFolder);
        // A drop on a folder row puts the shape first in that folder, and no widget keeps the
        // mouse grabbed.
        EXPECT_FALSE(m_page.m_tree->IsDragging());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(Names(0), (std::vector<std::string>{"s0", "s1", "s2"}));
        EXPECT_EQ(Names(1), (std::vector<std::string>{"s3", "t0"}));
        EXPECT_EQ(m_modified, 1);

        // The following click must select s0 in both tree and model.
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(Item(0, 0)));
        EXPECT_EQ(m_page.m_tree->currentItem(), Item(0, 0));
        EXPECT_EQ(m_app.m_selectedShape, 0);

        // Back for the next round.
        m_page.m_tree->setCurrentItem(Item(1, 0));
        m_page.OnTreeDrop(Item(1, 0), Item(0, 2));
        ASSERT_EQ(Names(0), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
        m_modified = 0;
    }
}

TEST_F(ShapePageTest, AnEmptiedLabelKeepsItsOldText)
{
    m_page.resize(400, 400);
    m_page.show();
    m_page.m_tree->expandAll();
    QTreeWidgetItem* item = Item(0, 1);
    m_page.m_tree->setCurrentItem(item);
    // An empty entry keeps the old text s1 and is no change; spark renames both row and shape, so
    // one library change is counted in all.
    const std::vector<std::pair<QString, QString>> edits = {{QString(), QStringLiteral("s1")},
                                                            {QStringLiteral("spark"), QStringLiteral("spark")}};
    for (const auto& [typed, kept] : edits)
    {
        m_page.m_tree->editItem(item);
        auto* editor = qobject_cast<QLineEdit*>(m_page.m_tree->indexWidget(m_page.m_tree->currentIndex()));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->maxLength(), 30);
        editor->setText(typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        // The delegate commits and closes the editor by a queued call.
        QCoreApplication::processEvents();
        EXPECT_EQ(item->text(0), kept);
        EXPECT_EQ(Shape(0, 1)->m_name, kept.toStdString());
    }
    EXPECT_EQ(m_modified, 1);
}

TEST_F(ShapePageTest, ImportTakesTheSequenceAndACancelledImportAddsNothing)
{
    for (const char* name : {"spark07.bmp", "spark08.bmp", "spark09.bmp"})
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::vector<CShapeImportRequest> requests;
    bool cancel = false;
    // The chooser returns spark08 before spark07; the page makes one request for the whole sorted
    // sequence 07 to 09 and names the shape after the first file chosen.
    m_links.chooseImportFiles = [this](bool several) {
        EXPECT_TRUE(several);
        return std::vector<std::string>{File("spark08.bmp"), File("spark07.bmp")};
    };
    // Records each request and, unless cancel is set, returns one 8 x 8 frame per requested file.
    m_links.importFrames = [&](QWidget*, const CShapeImportRequest& request)
        -> std::optional<std::vector<std::unique_ptr<CTexture>>> {
        requests.push_back(request);
        if (cancel)
            return std::nullopt;
        std::vector<std::unique_ptr<CTexture>> frames;
        for (std::size_t i = 0; i < request.files.size(); ++i)
            frames.push_back(Frame(8, 1));
        return frames;
    };
    m_page.SetLinks(m_links);
    m_page.m_tree->setCurrentItem(Item(1));
    // The queued Yes is the answer the page asks for before this import.
    m_ui.QueueAnswer(Answer::Yes);
    m_page.OnAddShape();
    ASSERT_EQ(requests.size(), 1u) << "the second chosen file belongs to the sequence";
    EXPECT_EQ(requests[0].files, (std::vector<std::string>{File("spark07.bmp"), File("spark08.bmp"), File("spark09.bmp")}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"t0", "spark08"}));
    EXPECT_EQ(Shape(1, 1)->m_frames.size(), 3u);
    EXPECT_EQ(m_page.m_tree->currentItem(), Item(1, 1));
    EXPECT_EQ(m_modified, 1);

    cancel = true;
    m_page.m_tree->setCurrentItem(Item(1));
    // With both questions answered No and imports cancelled, two more requests are made and both
    // return nothing, so folder and modified count stay unchanged.
    m_ui.QueueAnswer(Answer::No);
    m_ui.QueueAnswer(Answer::No);
    m_page.OnAddShape();
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"t0", "spark08"}));
    EXPECT_EQ(m_modified, 1);
}

TEST_F(ShapePageTest, KeysTypedIntoALabelEditorReachNoShortcut)
{
    m_page.resize(400, 400);
    m_page.show();
    QApplication::setActiveWindow(&m_page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_page));
    int fired = 0;
    std::vector<std::unique_ptr<QShortcut>> shortcuts;
    // Application-wide shortcuts on the keys an editor uses; fired counts any that trigger.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Escape),
                                    QKeySequence(Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_A)})
    {
        shortcuts.push_back(std::make_unique<QShortcut>(key, &m_page));
        shortcuts.back()->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcuts.back().get(), &QShortcut::activated, [&fired] { ++fired; });
    }
    m_page.m_tree->setCurrentItem(Item(0));
    m_page.m_tree->editItem(Item(0));
    auto* editor = qobject_cast<QLineEdit*>(m_page.m_tree->indexWidget(m_page.m_tree->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // Folder A's label is the single letter A, so Delete at position 0 empties it.
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral(""));
    // Ctrl+A, Return and, in a second editor, Escape stay with the editor; processEvents lets each
    // queued commit close its editor.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(fired, 0);
    QCoreApplication::processEvents();
    m_page.m_tree->editItem(Item(0));
    editor = qobject_cast<QLineEdit*>(m_page.m_tree->indexWidget(m_page.m_tree->currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(fired, 0);
    QCoreApplication::processEvents();

    // Without an editor the same keys are the shortcuts'.
    m_page.m_tree->setFocus();
    // With focus on the tree and no editor open, Delete reaches its shortcut once.
    QTest::keyClick(m_page.m_tree, Qt::Key_Delete);
    EXPECT_EQ(fired, 1);
}
