// The Properties command in the program's window, from Alt+Enter and from the project tree: the
// selected emitter's dialog changes the emitter; Cancel gives back the project and the stage
// image of before, OK keeps the change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "editors/library/EmitterTypeView.h"
#include "editors/library/LibraryTreeCtrl.h"
#include "editors/properties/EmitterNameDlg.h"
#include "editors/properties/EmitterPropertiesDlg.h"
#include "editors/properties/StageEmitterDialogRunner.h"
#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "editors/properties/EPPage1.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/emitters/Particle.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/painting/StageGeometry.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"
#include "tests/support/LibraryEmitters.h"
#include "tests/support/StageScreen.h"

namespace
{

CEmitterPropertiesDlg* ShownEmitterDialog()
{
    CEmitterPropertiesDlg* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CEmitterPropertiesDlg*>(window); shown && shown->isVisible())
            dialog = shown;
    return dialog;
}

class PropertiesCommandWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        m_window->SetEmitterDialogRunner(std::make_unique<CStageEmitterDialogRunner>(m_app, *m_window));
        ShowMainFrame(*m_window->frame, false);
        m_view = m_window->view;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view->context() != nullptr && m_view->context()->isValid()) << "no OpenGL context";
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->frame->IsStageReady(); }, kWindowWaitMs));

        // One layer with the emitter "Fire" at the stage's centre, read from its file, and
        // chosen in the project tree.
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, *m_view->Content().m_layers.front(), 160.0f,
                          120.0f)
            .m_name = "Fire";
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
        QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
        QTreeWidgetItem* layerItem = tree.topLevelItem(0);
        for (int i = 0; i < layerItem->childCount(); ++i)
            if (layerItem->child(i)->text(0) == "Fire")
                tree.setCurrentItem(layerItem->child(i));
        ASSERT_EQ(m_view->Content().m_selEmitter, 1);
    }

    QImage StageImage()
    {
        m_window->panes.RedrawFully();
        return m_view->grabFramebuffer();
    }

    // Opens the selected object's properties with `open`; once the dialog shows, its emitter
    // moves across the stage and the dialog closes with OK or Cancel.
    void EditInTheDialog(const std::function<void()>& open, bool ok)
    {
        bool seen = false;
        auto* poll = new QTimer(m_window->frame.get());
        QObject::connect(poll, &QTimer::timeout, [&seen, ok, poll] {
            CEmitterPropertiesDlg* dialog = ShownEmitterDialog();
            if (!dialog)
                return;
            poll->stop();
            seen = true;
            dialog->m_emitter->SetPositionKey(0, 60.0f, 50.0f);
            (ok ? dialog->m_btnOk : dialog->m_btnCancel)->click();
        });
        poll->start(20);
        open();
        delete poll;
        EXPECT_TRUE(seen) << "the dialog did not open";
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CMainWindow> m_window;
    CGlintmoteView* m_view = nullptr;
};

} // namespace

TEST_F(PropertiesCommandWindowTest, CancelGivesBackTheStageImageAndOkKeepsTheChange)
{
    const QImage before = StageImage();
    const std::vector<std::uint8_t> project = m_window->doc.SaveToBytes();

    EditInTheDialog([this] { m_window->frame->PropertiesAction()->trigger(); }, false);
    EXPECT_EQ(m_window->doc.SaveToBytes(), project);
    EXPECT_FALSE(m_window->document.IsModified());
    EXPECT_EQ(m_view->Content().m_selEmitter, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(StageImage() == before) << "Cancel left another stage image";

    // This time from the project tree's Properties entry.
    EditInTheDialog([this] { m_window->panes.ShowProperties(); }, true);
    EXPECT_TRUE(m_window->document.IsModified());
    EXPECT_FALSE(StageImage() == before) << "the moved emitter does not show";
}

// Stopped with Show Particles on, OK shows the particles of the changed emitter at once: those
// that a move to another frame and back shows.
TEST_F(PropertiesCommandWindowTest, OkShowsTheParticlesOfTheChangedEmitterAsAFrameMoveDoes)
{
    m_window->frame->ShowParticlesAction()->trigger();
    ASSERT_TRUE(m_view->State().m_paint.showParticles);
    m_window->frame->SetFrameNumber(30);
    const auto shownStage = [this] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_view->State().ParticlesStale() && !m_view->IsCatchingUp(); },
                                    kWindowWaitMs));
        return SettledScreenPicture(*m_view);
    };
    const QImage before = shownStage();

    EditInTheDialog([this] { m_window->frame->PropertiesAction()->trigger(); }, true);
    const QImage afterOk = shownStage();
    m_window->frame->SetFrameNumber(29);
    m_window->frame->SetFrameNumber(30);
    const QImage afterFrameMove = shownStage();
    ASSERT_FALSE(afterOk.isNull());
    EXPECT_GT(PixelsApart(before, afterOk), 0);
    EXPECT_EQ(PixelsApart(afterOk, afterFrameMove), 0);
}

// Add to Library in the stage emitter's dialog: the library pane shows the new emitter at once,
// under the selected folder, and the library is marked modified.
TEST_F(PropertiesCommandWindowTest, AddToLibraryRefillsTheLibraryPane)
{
    CLibraryPaneLinks links;
    links.libraryModified = &m_window->frame->m_libraryModified;
    auto* pane = new CEmitterTypeView(m_app, std::move(links));
    m_window->frame->SetPaneWidget(FramePane::Library, pane);
    pane->FillTree();
    m_app.m_selectedLibraryFolder = 1;
    const int folderTypes = static_cast<int>(m_app.m_emitterFolders[1]->m_emitterTypes.size());
    ASSERT_EQ(pane->Tree().topLevelItem(1)->childCount(), folderTypes);

    const auto click = [](QWidget* widget) {
        QWidget* window = widget->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
    };
    bool named = false;
    QStringList shownWhileOpen;
    auto* nameDialogPoll = new QTimer(m_window->frame.get());
    QObject::connect(nameDialogPoll, &QTimer::timeout, [&named, nameDialogPoll] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CEmitterNameDlg*>(window); dialog && dialog->isVisible())
            {
                nameDialogPoll->stop();
                // Keys reach the edit once the dialog's window has the focus.
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
                ASSERT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, kWindowWaitMs));
                for (char c : std::string("Blaze 7"))
                    QTest::keyClick(dialog->windowHandle(), c);
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                named = true;
            }
    });
    bool seen = false;
    auto* poll = new QTimer(m_window->frame.get());
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        CEmitterPropertiesDlg* dialog = ShownEmitterDialog();
        if (!dialog)
            return;
        poll->stop();
        seen = true;
        nameDialogPoll->start(20);
        click(dialog->m_btnAddToLibrary);
        QTreeWidgetItem* folderItem = pane->Tree().topLevelItem(1);
        for (int i = 0; folderItem && i < folderItem->childCount(); ++i)
            shownWhileOpen << folderItem->child(i)->text(0);
        click(dialog->m_btnOk);
    });
    poll->start(20);
    m_window->frame->PropertiesAction()->trigger();
    delete poll;
    delete nameDialogPoll;
    ASSERT_TRUE(seen) << "the dialog did not open";
    ASSERT_TRUE(named) << "the name dialog did not open";

    ASSERT_EQ(m_app.m_emitterFolders[1]->m_emitterTypes.size(), static_cast<std::size_t>(folderTypes + 1));
    EXPECT_EQ(m_app.m_emitterFolders[1]->m_emitterTypes.back()->m_name, "Blaze 7");
    ASSERT_EQ(shownWhileOpen.size(), folderTypes + 1);
    EXPECT_EQ(shownWhileOpen.back(), "Blaze 7");
    EXPECT_EQ(m_window->frame->m_libraryModified, 1);
}

// At frame 28 an ellipse "Fire" has X radius keys 40 at frame 0 and 60 at frame 50, and its first
// particle type size keys 2 and 4 there. The dialog plays the emitter at frames of its own; after
// OK, Undo and Redo the emitter put back holds what its tracks give at frame 28 (frame 27 counted
// from 0), so the stage draws it and a save writes it. With Show Particles off the stage's paint
// does not evaluate the emitters, with it on it simulates them.
class PropertiesUndoWindowTest : public PropertiesCommandWindowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PropertiesUndoWindowTest, UndoAndRedoShowWhatTheTracksGiveAtTheCurrentFrame)
{
    CLayer& layer = *m_view->Content().m_layers.front();
    {
        CEmitter& fire = *layer.m_emitters[1];
        fire.m_shape = EMITTER_SHAPE_ELLIPSE;
        fire.m_circle = 0;
        fire.m_emitIn = 0;
        fire.SetTrackKey(0, PROP_RADIUS_X, 40.0f);
        fire.SetTrackKey(50, PROP_RADIUS_X, 60.0f);
        CDataTrack& size = *fire.m_emitterType->m_particleTypes.front()->ValueTrack(PROP_PT_SIZE);
        size.clear();
        SetValueKey(size, 0, 2.0f);
        SetValueKey(size, 50, 4.0f);
    }
    m_window->panes.ProjectReplaced();
    m_window->frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window->frame.get(), kWindowWaitMs));
    if (m_view->State().m_paint.showParticles != GetParam())
        m_window->frame->ShowParticlesAction()->trigger();
    ASSERT_EQ(m_view->State().m_paint.showParticles, GetParam());
    m_window->frame->SetFrameNumber(27);
    ASSERT_EQ(m_window->frame->FrameEdit()->text().toStdString(), "28");
    // Value tracks run in a straight line between their keys.
    const float radiusAt27 = 40.0f + 27.0f * (60.0f - 40.0f) / 50.0f;
    const float sizeAt27 = 2.0f + 27.0f * (4.0f - 2.0f) / 50.0f;
    const auto expectFrame27 = [&](const char* step) {
        ASSERT_EQ(layer.m_emitters.size(), 2u) << step;
        const CEmitter& fire = *layer.m_emitters[1];
        EXPECT_FLOAT_EQ(fire.m_radiusX, radiusAt27) << step;
        EXPECT_FLOAT_EQ(fire.m_emitterType->m_particleTypes.front()->m_size, sizeAt27) << step;
    };

    bool seen = false;
    auto* poll = new QTimer(m_window->frame.get());
    QObject::connect(poll, &QTimer::timeout, [&seen, poll] {
        CEmitterPropertiesDlg* dialog = ShownEmitterDialog();
        if (!dialog)
            return;
        poll->stop();
        seen = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, kWindowWaitMs));
        dialog->m_sheet->setCurrentWidget(dialog->m_page1);
        QCheckBox* in = dialog->m_page1->m_btnIn;
        ASSERT_TRUE(QTest::qWaitFor([in] { return in->isVisible(); }, kWindowWaitMs));
        ASSERT_TRUE(in->isEnabled());
        // On the box itself: a check box takes clicks on its box and label only.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, in->mapTo(dialog, QPoint(8, in->height() / 2)));
        EXPECT_TRUE(in->isChecked());
        dialog->m_btnOk->click();
    });
    poll->start(20);
    QTest::keyClick(m_window->frame->windowHandle(), Qt::Key_Return, Qt::AltModifier);
    delete poll;
    ASSERT_TRUE(seen) << "the dialog did not open";
    expectFrame27("after OK");
    // Without a window manager nothing gives the frame back its activation. The keys go to the
    // stage, as after a click there.
    m_window->frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window->frame.get(), kWindowWaitMs));
    m_view->setFocus();

    QTest::keyClick(m_window->frame->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    expectFrame27("after Undo");
    EXPECT_EQ(layer.m_emitters[1]->m_emitIn, 0);
    QTest::keyClick(m_window->frame->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
    expectFrame27("after Redo");
    EXPECT_EQ(layer.m_emitters[1]->m_emitIn, 1);
}

INSTANTIATE_TEST_SUITE_P(ParticlesShownAndHidden, PropertiesUndoWindowTest, ::testing::Bool());

// The dialog plays the stage emitter in its preview, about the preview's centre. OK puts the
// emitter back in its place, and the flames the preview played do not come along: below the
// emitter, where no flame born on it goes (flames rise), the stage shows only its background.
TEST_F(PropertiesCommandWindowTest, OkLeavesNoneOfThePreviewsFlamesOnTheStage)
{
    constexpr float kEmitterX = 40.0f;
    constexpr float kEmitterY = 30.0f;
    // Fire's ellipse reaches 8 pixels below its centre; its outline a little further.
    constexpr int kBelowTheEmitter = 20;
    CLayer& layer = *m_view->Content().m_layers.front();
    CEmitter& fire = *layer.m_emitters[1];
    fire.SetPositionKey(0, kEmitterX, kEmitterY);
    fire.EvaluateAtFrame(0, 1, 1.0f);
    m_window->frame->ShowParticlesAction()->trigger();
    m_window->frame->SetFrameNumber(30);

    bool seen = false;
    auto* poll = new QTimer(m_window->frame.get());
    QObject::connect(poll, &QTimer::timeout, [&seen, poll] {
        CEmitterPropertiesDlg* dialog = ShownEmitterDialog();
        if (!dialog)
            return;
        poll->stop();
        seen = true;
        const auto livingParticles = [dialog] {
            int living = 0;
            for (const CParticle& particle : dialog->m_emitter->m_particles)
                living += particle.m_life > 0.0f ? 1 : 0;
            return living;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return livingParticles() >= 20; }, kWindowWaitMs))
            << "the preview plays no flames";
        dialog->m_btnOk->click();
    });
    poll->start(20);
    m_window->frame->PropertiesAction()->trigger();
    delete poll;
    ASSERT_TRUE(seen) << "the dialog did not open";
    ASSERT_FLOAT_EQ(fire.m_x, kEmitterX);
    ASSERT_FLOAT_EQ(fire.m_y, kEmitterY);

    const QImage stage = StageImage();
    const CStagePlacement& placement = m_view->State().m_paint.placement;
    const QRgb background = qRgb(m_app.m_bgColor.red, m_app.m_bgColor.green, m_app.m_bgColor.blue);
    // Inside the stage's border, from below the emitter to the stage's bottom.
    const QRect belowTheEmitter(QPoint(placement.centerX - placement.halfStageWidth + 2,
                                       placement.centerY + static_cast<int>(kEmitterY) + kBelowTheEmitter),
                                QPoint(placement.centerX + placement.halfStageWidth - 2,
                                       placement.centerY + placement.halfStageHeight - 2));
    int drawn = 0;
    for (int y = belowTheEmitter.top(); y <= belowTheEmitter.bottom(); ++y)
        for (int x = belowTheEmitter.left(); x <= belowTheEmitter.right(); ++x)
            drawn += (stage.pixel(x, y) & RGB_MASK) != (background & RGB_MASK) ? 1 : 0;
    EXPECT_EQ(drawn, 0) << "flames show below the emitter after OK";
}
