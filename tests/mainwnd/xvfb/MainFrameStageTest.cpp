// The program's window on an X server: the main frame with the real stage view, project tree and
// graph in their panes. Play on the Playback bar plays the loaded project through the frame's
// pacing; the tree, Delete, Undo and Rewind work on the same project.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphView.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayerCommands.h"
#include "mainwnd/layers/LayersView.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/UndoHistory.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

// Fixture that builds the default library, loads the cursors, creates the main frame and shows it
// inside a CMainWindow, then keeps plain pointers to the frame and its stage view.
class MainFrameStageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        // The window takes ownership of the frame, so the plain pointer is read from the window
        // only after the move.
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        ShowMainFrame(*m_window->frame, false);
        m_frame = m_window->frame.get();
        m_view = m_window->view;
    }

    // A project of one layer with an emitter "Fire" of the default library's first type at the
    // stage's centre, read back from its file.
    void LoadFireProject()
    {
        // Index 0 picks the first type of the first folder; the returned emitter is renamed in
        // place so the saved file carries the name "Fire".
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, *m_view->Content().m_layers.front(), 160.0f,
                          120.0f)
            .m_name = "Fire";
        // The project is saved to bytes, emptied and loaded again, so each test starts from a
        // loaded project and not from one edited in place.
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    }

    void WaitForStage()
    {
        // Exposure comes first, because the stage gets its OpenGL context only once it is shown;
        // each wait polls the event loop for at most kWindowWaitMs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view->context() != nullptr && m_view->context()->isValid()) << "no OpenGL context";
        // The first paint's start-up actions tell the frame that the stage is ready.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->IsStageReady(); }, kWindowWaitMs));
    }

    // Declaration order matters: the settings file lives in m_dir, and the UI scope refers to
    // m_ui, so both must be constructed before the members that use them.
    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CMainWindow> m_window;
    CMainFrame* m_frame = nullptr;
    CGlintmoteView* m_view = nullptr;
};

} // namespace

TEST_F(MainFrameStageTest, PlayOnThePlaybackBarPlaysTheProjectInTheStagePane)
{
    ASSERT_EQ(m_frame->PaneWidget(FramePane::Stage), m_view);
    WaitForStage();
    LoadFireProject();
    // Run by hand before playing: with no frames counted, the rate pane reads "  0 " and then the
    // project's rate, e.g. "  0  fps (30)" for a rate of 30, while frame 0 shows in the box as 1.
    m_frame->OnFrameRateTimer();
    const QString projectRate = QString(" fps (%1)").arg(m_app.m_frameRate);
    EXPECT_EQ(m_frame->FrameRatePane()->text().toStdString(), ("  0 " + projectRate).toStdString());
    EXPECT_EQ(m_frame->FrameEdit()->text().toStdString(), "1");

    // The first trigger starts playback and the second one stops it.
    m_frame->PlayAction()->trigger();
    EXPECT_TRUE(m_frame->IsPlaybackRunning());
    EXPECT_EQ(m_app.m_playing, 1);
    // A few frames, however slowly this build paints them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.m_currentFrame > 2; }, kWindowWaitMs));
    // The window's own rate timer may have counted the frames so far: one more is played first.
    const int played = m_app.m_currentFrame;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.m_currentFrame > played; }, kWindowWaitMs));
    // Run once more by hand so the rate pane shows a measured rate for the frames just played.
    m_frame->OnFrameRateTimer();

    EXPECT_GT(m_app.m_currentFrame, 2);
    // Each played frame shows its number, counted from 1, before the frame advances.
    EXPECT_EQ(m_frame->FrameEdit()->text().toInt(), m_app.m_currentFrame);
    EXPECT_GT(m_frame->ParticleCountPane()->text().toInt(), 0);
    const QString rateText = m_frame->FrameRatePane()->text();
    // Spaces, digits, a dot and one digit, then the project's rate exactly, e.g. "24.7 fps (30)".
    EXPECT_TRUE(QRegularExpression("^ *[0-9]+\\.[0-9]" + QRegularExpression::escape(projectRate) + "$")
                    .match(rateText)
                    .hasMatch())
        << rateText.toStdString();
    // The first word of the pane, read as a number, must be above zero.
    EXPECT_GT(rateText.section(' ', 0, 0, QString::SectionSkipEmpty).toFloat(), 0.0f);

    m_frame->PlayAction()->trigger();
    EXPECT_FALSE(m_frame->IsPlaybackRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    const int stoppedAt = m_app.m_currentFrame;
    // A 100 ms wait with no change in frame shows that the frame's pacing stopped with the Play
    // action.
    QTest::qWait(100);
    EXPECT_EQ(m_app.m_currentFrame, stoppedAt);
}

namespace
{

// Searches only the direct children, by their column-0 text, and returns the first match; null
// when none matches, which the tests use to check that an item is gone.
QTreeWidgetItem* ChildNamed(const QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

} // namespace

TEST_F(MainFrameStageTest, TreeChoosesTheEmitterThatDeleteRemovesAndUndoPutsBack)
{
    ASSERT_EQ(m_frame->PaneWidget(FramePane::Hierarchy), &m_window->panes.Hierarchy());
    ASSERT_EQ(m_frame->PaneWidget(FramePane::Graph), &m_window->panes.GraphPane());
    WaitForStage();
    LoadFireProject();
    QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* layerItem = tree.topLevelItem(0);
    EXPECT_EQ(layerItem->text(0), "Layer 0");
    QTreeWidgetItem* fireItem = ChildNamed(layerItem, "Fire");
    ASSERT_NE(fireItem, nullptr);
    // The layer's Offset is listed beside its emitters.
    EXPECT_NE(ChildNamed(layerItem, "Offset"), nullptr);

    // Choosing the tree item selects emitter 1 on the stage; Undo is still grey because loading
    // left no history.
    tree.setCurrentItem(fireItem);
    CStageContent& content = m_view->Content();
    EXPECT_EQ(content.m_selEmitter, 1);
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->UndoAction()->isEnabled());

    // Removes the selected emitter, drops its tree item and marks the document modified, which
    // enables Undo.
    m_window->panes.OnDelete();
    const CLayer& layer = *content.m_layers.front();
    ASSERT_EQ(layer.m_emitters.size(), 1u) << "only the mouse emitter is left";
    EXPECT_EQ(ChildNamed(tree.topLevelItem(0), "Fire"), nullptr);
    EXPECT_TRUE(m_window->document.IsModified());
    m_frame->UpdateCommandStates();
    ASSERT_TRUE(m_frame->UndoAction()->isEnabled());

    // Undo puts Fire back at index 1 and relists it in the tree, and Redo becomes available.
    m_frame->UndoAction()->trigger();
    ASSERT_EQ(layer.m_emitters.size(), 2u);
    EXPECT_EQ(layer.m_emitters[1]->m_name, "Fire");
    EXPECT_NE(ChildNamed(tree.topLevelItem(0), "Fire"), nullptr);
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(m_frame->RedoAction()->isEnabled());
}

// Undo replaces the deflector whose item stays current: the graph follows it to the new object.
TEST_F(MainFrameStageTest, UndoPointsTheGraphAtTheDeflectorItPutsInPlace)
{
    WaitForStage();
    LoadFireProject();
    CLayer& layer = *m_view->Content().m_layers.front();
    // Built by hand with two points and a back pointer to its layer, then handed to the layer,
    // which owns it from then on.
    auto wall = std::make_unique<CDeflector>(100.0f, 80.0f);
    wall->m_name = "Wall";
    wall->m_layer = &layer;
    wall->m_points.push_back(std::make_unique<CEPoint>(0.0f, 0.0f));
    wall->m_points.push_back(std::make_unique<CEPoint>(40.0f, 0.0f));
    layer.m_deflectors.push_back(std::move(wall));
    // The tree gets an item for the new deflector; choosing that item points the graph at its
    // position keys.
    m_window->panes.InsertDeflectorItem(0);
    QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
    QTreeWidgetItem* wallItem = ChildNamed(tree.topLevelItem(0), "Wall");
    ASSERT_NE(wallItem, nullptr);
    tree.setCurrentItem(wallItem);
    ASSERT_TRUE(m_app.m_graphKeys == CGraphKeys(&layer.m_deflectors[0]->m_positionKeys));

    CDeflector& edited = *layer.m_deflectors[0];
    // A before and an after record around the rename; undoing them puts a restored deflector at
    // index 0, so it is read again from the layer, not through edited.
    m_window->panes.Undo().PushDeflectorUndo(edited, UNDO_DEFLECTOR_BEFORE, 0, 1);
    edited.m_name = "Fence";
    m_window->panes.Undo().PushDeflectorUndo(edited, UNDO_DEFLECTOR_AFTER, 0, 0);
    m_frame->UpdateCommandStates();
    m_frame->UndoAction()->trigger();

    CDeflector& restored = *layer.m_deflectors[0];
    ASSERT_EQ(restored.m_name, "Wall");
    EXPECT_EQ(tree.currentItem(), wallItem);
    // The graph now holds the keys of the restored object rather than those of the one it
    // replaced.
    EXPECT_TRUE(m_app.m_graphKeys == CGraphKeys(&restored.m_positionKeys));
}

TEST_F(MainFrameStageTest, RewindTakesTheGraphBackToWherePlayStartedThenToFrameZero)
{
    WaitForStage();
    LoadFireProject();
    CGraphModel& graph = m_window->panes.Graph().Model();
    // Play and an immediate stop at frame 60 record 60 as the frame where play started, with the
    // graph's origin at 40.
    m_frame->SetFrameNumber(60);
    graph.m_axes.m_frameOrigin = 40;
    m_frame->PlayAction()->trigger();
    m_frame->PlayAction()->trigger();
    ASSERT_EQ(m_app.m_playing, 0);
    ASSERT_EQ(m_view->State().m_playStartFrame, 60);
    m_frame->SetFrameNumber(75);
    graph.m_axes.m_frameOrigin = 100;

    // The first Rewind goes back to 60 and to the origin of 40 that was in place when play
    // started; the second goes to frame 0 and origin 0.
    m_frame->RewindAction()->trigger();
    EXPECT_EQ(m_app.m_currentFrame, 60);
    EXPECT_EQ(graph.m_axes.m_frameOrigin, 40);
    m_frame->RewindAction()->trigger();
    EXPECT_EQ(m_app.m_currentFrame, 0);
    EXPECT_EQ(graph.m_axes.m_frameOrigin, 0);
}

TEST_F(MainFrameStageTest, ShowParticlesButtonFollowsTheStageSwitch)
{
    WaitForStage();
    QAction* button = m_frame->ShowParticlesAction();
    ASSERT_FALSE(button->isChecked());
    // The icon drawn while particles are hidden, to compare with after each toggle.
    const QImage hidden = button->icon().pixmap(kLargeImageSize).toImage();
    button->trigger();
    EXPECT_TRUE(m_view->State().m_paint.showParticles);
    EXPECT_TRUE(button->isChecked());
    // Each trigger flips the stage's switch, the button's check and its icon together; the second
    // one brings back the first image.
    EXPECT_NE(button->icon().pixmap(kLargeImageSize).toImage(), hidden);
    button->trigger();
    EXPECT_FALSE(m_view->State().m_paint.showParticles);
    EXPECT_EQ(button->icon().pixmap(kLargeImageSize).toImage(), hidden);
}

TEST_F(MainFrameStageTest, NewLayerFromTheLayersPaneAppearsInTheTreeAndBecomesCurrent)
{
    ASSERT_EQ(m_frame->PaneWidget(FramePane::Layers), &m_window->layers.Layers());
    WaitForStage();
    LoadFireProject();
    // The name dialog is replaced so that no window opens and the new layer is named "Mist".
    m_window->layers.Layers().SetNameDialog([](const std::string&) { return std::string("Mist"); });
    m_window->layers.Layers().OnNewLayer();

    CStageContent& content = m_view->Content();
    ASSERT_EQ(content.m_layers.size(), 2u);
    // The new layer takes index 1 and becomes current.
    EXPECT_EQ(content.m_currentLayer, 1);
    QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
    // The last layer is listed first, as the layers pane shows it on top.
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Mist");

    // Choosing the first row makes its layer current on the stage, through the tree.
    ASSERT_TRUE(m_window->layers.Layers().Commands().ChooseLayer(0));
    EXPECT_EQ(content.m_currentLayer, 0);
    const QTreeWidgetItem* current = tree.currentItem();
    ASSERT_NE(current, nullptr);
    // The current item may be a child of the layer's item, so the walk climbs to the top-level
    // one.
    while (current->parent())
        current = current->parent();
    EXPECT_EQ(current->text(0), "Layer 0");
}

TEST_F(MainFrameStageTest, AClickOnTheStagePlacesADeflectorThatTheTreeLists)
{
    WaitForStage();
    LoadFireProject();
    QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
    // With the layer's Offset chosen the stage moves the whole layer, and nothing is placed.
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->AddDeflectorAction()->isEnabled());
    // Choosing the Fire emitter leaves the Offset, which enables Add Deflector; triggering it sets
    // the add mode to 1 and checks the action.
    tree.setCurrentItem(ChildNamed(tree.topLevelItem(0), "Fire"));
    m_frame->UpdateCommandStates();
    ASSERT_TRUE(m_frame->AddDeflectorAction()->isEnabled());
    m_frame->AddDeflectorAction()->trigger();
    ASSERT_EQ(m_app.m_addDeflectorMode, 1);
    EXPECT_TRUE(m_frame->AddDeflectorAction()->isChecked());

    // One click at the view's centre places one deflector, lists it in the tree under the name it
    // was given, and marks the document modified.
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, m_view->rect().center());
    const CLayer& layer = *m_view->Content().m_layers.front();
    ASSERT_EQ(layer.m_deflectors.size(), 1u);
    EXPECT_NE(ChildNamed(tree.topLevelItem(0), QString::fromStdString(layer.m_deflectors[0]->m_name)), nullptr);
    EXPECT_TRUE(m_window->document.IsModified());
    // The placed deflector takes its points from the next clicks: no deflector can be placed meanwhile.
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->AddDeflectorAction()->isEnabled());
}

namespace
{

// The textures' names, and whether each is still a texture of the stage's share group.
std::vector<bool> AreTextures(CMainWindow& window, const std::vector<std::uint32_t>& names)
{
    // glIsTexture needs a current context of the stage's share group, so the stage context is made
    // current around the checks and released after them.
    window.views.MakeStageContextCurrent();
    std::vector<bool> alive;
    for (std::uint32_t name : names)
        alive.push_back(QOpenGLContext::currentContext()->functions()->glIsTexture(name) == GL_TRUE);
    window.views.ReleaseStageContext();
    return alive;
}

} // namespace

TEST_F(MainFrameStageTest, CloseSavesAModifiedLibraryAndFreesTheTexturesWhileTheStageContextExists)
{
    WaitForStage();
    LoadFireProject();
    // The library textures are built with the stage context current, so their names belong to its
    // share group.
    m_window->views.MakeStageContextCurrent();
    m_app.BuildLibraryTextures();
    m_window->views.ReleaseStageContext();
    const CShapeTextureLists& textures = m_app.m_shapeTextures;
    // The names are copied, since close empties the lists that textures refers to; the copy keeps
    // them for the check after close.
    std::vector<std::uint32_t> names = textures.m_libAlphaTextures;
    names.insert(names.end(), textures.m_projAlphaTextures.begin(), textures.m_projAlphaTextures.end());
    ASSERT_FALSE(textures.m_libAlphaTextures.empty());
    ASSERT_FALSE(textures.m_projAlphaTextures.empty()) << "the Fire project has a shape";
    ASSERT_EQ(AreTextures(*m_window, names), std::vector<bool>(names.size(), true));

    // The library is written into the temporary folder under the name Closing.
    m_app.m_libraryPath = m_dir.path().toStdString() + "/";
    m_app.m_libraryName = "Closing";
    m_app.m_programFolder = m_dir.path().toStdString();
    const std::size_t folders = m_app.m_emitterFolders.size();
    // Marking the library modified makes close write it; close returns true when the window
    // accepts closing.
    m_frame->m_libraryModified = 1;
    ASSERT_TRUE(m_frame->close());

    EXPECT_EQ(m_frame->m_libraryModified, 0);
    EXPECT_TRUE(textures.m_libAlphaTextures.empty());
    EXPECT_TRUE(textures.m_projAlphaTextures.empty());
    // After close the stage context still exists, and none of the names is a texture any more.
    EXPECT_EQ(AreTextures(*m_window, names), std::vector<bool>(names.size(), false));
    // The library written at close reads back whole.
    CGlintmoteApp reader;
    reader.m_libraryPath = m_app.m_libraryPath;
    reader.m_libraryName = "Closing";
    ASSERT_TRUE(reader.LoadEmitterLibrary());
    EXPECT_EQ(reader.m_emitterFolders.size(), folders);
    EXPECT_TRUE(m_ui.Texts().empty());
}

TEST_F(MainFrameStageTest, CloseLeavesAnUnmodifiedLibraryUnwritten)
{
    WaitForStage();
    m_app.m_libraryPath = m_dir.path().toStdString() + "/";
    m_app.m_libraryName = "Closing";
    m_app.m_programFolder = m_dir.path().toStdString();
    ASSERT_TRUE(m_frame->close());
    // With the library unmodified, close writes neither the library file nor a backup folder.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("Closing.sel")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("library_backups")));
}
