// The stage widget's clipboard keys and context menus, through the window system's own event
// path.
#include "tests/stage/xvfb/StageViewFixture.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "model/keys/PropertyIds.h"
#include "model/layers/Deflector.h"
#include "model/project/UndoController.h"
#include "model/project/UndoViews.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "tests/support/LibraryEmitters.h"
#include "tests/support/MenuMnemonics.h"

namespace
{

// Deletes and records undo entries as the main frame does, without a project tree.
class CDeletingHost : public CStageEditorHost
{
public:
    // Both references are bound to fixture members that are declared, and so constructed, before
    // m_host.
    CDeletingHost(CUndoViews& views, CUndoOperations& undo) : m_views(views), m_undo(undo) {}
    // Passes deletion on to the undo views, so a cut from the stage removes the emitter through
    // the same path that records its undo entry.
    void DeleteCurrentEmitter(int updateTree) override { m_views.DeleteCurrentEmitter(updateTree); }
    CUndoOperations* UndoOperations() override { return &m_undo; }

    CUndoViews& m_views;
    CUndoOperations& m_undo;
};

class GlintmoteViewClipboardTest : public StageViewFixture
{
protected:
    // ASSERT_NO_FATAL_FAILURE ends SetUp, and so the test, when ShowView's own assertions fail.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowView(m_host)); }

    // A selected Point emitter keyed at frame 0 where it stands.
    CEmitter& AddSelectedEmitter(float x, float y)
    {
        CEmitter& emitter = AddEmitter(x, y);
        emitter.m_selected = 1;
        // Sets the content's lead index to the last slot of the layer's list, next to the
        // emitter's own flag.
        m_view.Content().m_selEmitter = static_cast<int>(Layer().m_emitters.size()) - 1;
        return emitter;
    }

    // Right-clicks the stage at `point`, notes the items of the menu that opens and clicks the
    // item `choice` (none: the menu is closed with Escape).
    QStringList RightClickAndChoose(QPoint point, const QString& choice)
    {
        QStringList items;
        bool shown = false;
        // The timer is armed before the click so that it fires during the event processing the
        // click starts, while the popup is up; if no popup is active then, shown stays false and
        // the check below fails.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
            {
                if (action->isSeparator())
                    continue;
                // Texts are kept raw, mnemonic ampersands included, so a choice must be written as
                // shown, e.g. "&Paste".
                items << action->text();
                if (action->text() == choice)
                    chosen = action;
            }
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        // Clicking the window handle sends the press through the window system rather than
        // straight to the widget.
        QTest::mouseClick(m_view.windowHandle(), Qt::RightButton, {}, point);
        // Whether an item was clicked or the menu was closed, no popup may remain once the click
        // returns.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(shown);
        return items;
    }

    // The box around the pixels of grey level `grey` that the screen shows in the stage's
    // client rectangle `area`.
    QRect ScreenBoxOfGrey(const QRect& area, int grey)
    {
        // grabWindow(0) grabs the whole screen, so the widget's client points are shifted by its
        // global origin before each lookup.
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QPoint origin = m_view.mapToGlobal(QPoint(0, 0));
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (screen.pixel(origin + QPoint(x, y)) == qRgb(grey, grey, grey))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // The undo views, the controller and the host depend on each other in this order, which the
    // order of declaration keeps.
    CModelUndoViews m_views{m_app, m_view.Content()};
    CUndoController m_undo{m_app, m_view.Content(), m_views};
    CDeletingHost m_host{m_views, m_undo};
};

TEST_F(GlintmoteViewClipboardTest, ARightClickOpensTheMenuOfWhatLiesUnderItAndItsPastePlacesTheCopyThere)
{
    AddSelectedEmitter(10.0f, 20.0f).m_name = "Glow";
    // Ctrl+Insert copies the selected emitter to the view's clipboard.
    QTest::keyClick(&m_view, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(m_view.Clipboard().HoldsEmitters());

    // A null choice closes the menu with nothing chosen.
    const QStringList objectMenu = RightClickAndChoose(At(10, 20), QString());
    // A Point emitter with its key at the current frame.
    EXPECT_EQ(objectMenu, (QStringList{"Properties", "&Add Point", "Make &Ellipse", "Ma&ke Area", "&Curved",
                                       "C&onnected", "Add to &Library", "&Record Position", "Replace", "Cut", "Copy",
                                       "Paste"}));

    // (60, -40) hits no object, so the background menu opens and its Paste places the copy at the
    // clicked point.
    const QStringList backgroundMenu = RightClickAndChoose(At(60, -40), "&Paste");
    EXPECT_EQ(backgroundMenu, (QStringList{"&Background Color", "&Zoom", "Zoom to &Fit", "Zoom &100%", "&Scroll",
                                           "Scroll &Recenter", "&Paste"}));
    const CEmitter& pasted = *Layer().m_emitters.back();
    // The original "Glow" is still on the layer, so the copy gets a numbered name.
    EXPECT_EQ(pasted.m_name, "Glow 1");
    ASSERT_FALSE(pasted.m_positionKeys.empty());
    EXPECT_EQ(pasted.m_positionKeys.front()->m_x, 60.0f);
    EXPECT_EQ(pasted.m_positionKeys.front()->m_y, -40.0f);
}

TEST_F(GlintmoteViewClipboardTest, MovePointPutsThePointerOnThePointAndThePointFollowsIt)
{
    auto deflector = std::make_unique<CDeflector>(0.0f, 0.0f);
    deflector->m_layer = &Layer();
    deflector->m_points.push_back(std::make_unique<CEPoint>(-30.0f, 0.0f));
    deflector->m_points.push_back(std::make_unique<CEPoint>(30.0f, 0.0f));
    deflector->SetPositionKey(0, 0.0f, 0.0f);
    Layer().m_deflectors.push_back(std::move(deflector));
    const CDeflector& placed = *Layer().m_deflectors.back();
    // The pointer starts far from the point, so the check below shows that Move Point itself moved
    // it there.
    QCursor::setPos(m_view.mapToGlobal(At(-100, -100)));

    // (30, 0) is the deflector's second point, 30 right of its key at the origin.
    const QStringList pointMenu = RightClickAndChoose(At(30, 0), "&Move Point");
    EXPECT_TRUE(pointMenu.contains("&Delete Point"));
    EXPECT_EQ(QCursor::pos(), m_view.mapToGlobal(At(30, 0)));
    QTest::mouseMove(m_view.windowHandle(), At(45, 10));
    // The point follows the bare move, checked until the timeout to let the move's events arrive.
    QTRY_COMPARE_WITH_TIMEOUT(placed.m_points[1]->m_x, 45.0f, kWindowWaitMs);
    EXPECT_EQ(placed.m_points[1]->m_y, 10.0f);
}

// Each menu the stage opens, on the background, an emitter, a point of a line emitter, the radius
// handle of an ellipse emitter and a point of a deflector, gives each of its items its own
// mnemonic letter.
TEST_F(GlintmoteViewClipboardTest, NoTwoItemsOfAStageMenuShareAMnemonic)
{
    auto deflector = std::make_unique<CDeflector>(0.0f, 100.0f);
    deflector->m_layer = &Layer();
    deflector->m_points.push_back(std::make_unique<CEPoint>(-30.0f, 0.0f));
    deflector->m_points.push_back(std::make_unique<CEPoint>(30.0f, 0.0f));
    deflector->SetPositionKey(0, 0.0f, 100.0f);
    Layer().m_deflectors.push_back(std::move(deflector));
    // The deflector's key is at (0, 100) and its second point 30 to the right.
    QStringList menu = RightClickAndCheckMnemonics(Window(), At(30, 100), "deflector point");
    EXPECT_TRUE(menu.contains("&Move Point")) << menu.join('|').toStdString();

    menu = RightClickAndCheckMnemonics(Window(), At(150, -100), "background");
    EXPECT_TRUE(menu.contains("&Background Color")) << menu.join('|').toStdString();

    CEmitter& line = AddSelectedEmitter(-100.0f, -50.0f);
    line.m_shape = EMITTER_SHAPE_LINE;
    line.m_linePoints.push_back(std::make_unique<CEPoint>(-30.0f, 0.0f));
    line.m_linePoints.push_back(std::make_unique<CEPoint>(30.0f, 0.0f));
    // The line's second point lies at -100 + 30 = -70.
    menu = RightClickAndCheckMnemonics(Window(), At(-70, -50), "line emitter point");
    EXPECT_TRUE(menu.contains("&Move Point")) << menu.join('|').toStdString();
    // Unselected before the ellipse is added, so only the ellipse is selected for the menus below.
    line.m_selected = 0;

    CEmitter& ellipse = AddSelectedEmitter(60.0f, -50.0f);
    ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
    ellipse.m_radiusX = 40.0f;
    ellipse.m_radiusY = 20.0f;
    // The radius handle lies radiusX = 40 right of the centre at 60, at 100.
    menu = RightClickAndCheckMnemonics(Window(), At(100, -50), "radius handle");
    EXPECT_EQ(menu.value(0), "&Properties") << menu.join('|').toStdString();
    EXPECT_FALSE(menu.contains("&Add Point")) << menu.join('|').toStdString();
    menu = RightClickAndCheckMnemonics(Window(), At(60, -50), "emitter");
    EXPECT_TRUE(menu.contains("Replace")) << menu.join('|').toStdString();
}

TEST_F(GlintmoteViewClipboardTest, ShiftDeleteCutsAndShiftInsertPastes)
{
    AddSelectedEmitter(10.0f, 20.0f).m_name = "Glow";
    const std::size_t withEmitter = Layer().m_emitters.size();
    QTest::keyClick(&m_view, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(m_view.Clipboard().HoldsEmitters());
    EXPECT_EQ(Layer().m_emitters.size(), withEmitter - 1);
    QTest::keyClick(&m_view, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(Layer().m_emitters.size(), withEmitter);
    // The original was cut, so the paste keeps the name "Glow" with no number.
    EXPECT_EQ(Layer().m_emitters.back()->m_name, "Glow");
}

TEST_F(GlintmoteViewClipboardTest, CtrlVAtALaterFrameKeepsTheActiveKeysApart)
{
    CEmitter& emitter = AddSelectedEmitter(10.0f, 20.0f);
    SetValueKey(emitter.m_tracks[PROP_ACTIVE], 50, 0.0f);
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    m_app.m_currentFrame = 30;
    // The copy came from frame 0 and is pasted at 30, so its active keys move by 30: the first to
    // 30, the one set at 50 to 80.
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);

    const CDataTrack& active = Layer().m_emitters.back()->m_tracks[PROP_ACTIVE];
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->m_frame, 30);
    EXPECT_EQ(active[0]->m_value, 1.0f);
    EXPECT_EQ(active[1]->m_frame, 80);
    EXPECT_EQ(active[1]->m_value, 0.0f);
}

// The library's Fire emitter is an ellipse 24 wide and 8 high (radii), not a circle.
TEST_F(GlintmoteViewClipboardTest, ANewEllipseWhoseSizingIsCancelledShowsItsTracksAsItsPasteDoes)
{
    BuildDefaultLibrary(m_app);
    const auto [fireFolder, fireIndex] = FindLibraryEmitter(m_app, "Fire");
    ASSERT_NE(fireFolder, nullptr);
    // The folder's index is found by comparing pointers with the folder the lookup returned.
    for (std::size_t i = 0; i < m_app.m_emitterFolders.size(); ++i)
        if (m_app.m_emitterFolders[i].get() == fireFolder)
            m_app.m_selectedLibraryFolder = static_cast<int>(i);
    m_app.m_selectedLibraryEmitter = static_cast<int>(fireIndex);
    // Out of select mode a left click places the selected library emitter and starts sizing its
    // radius.
    m_view.State().m_selectMode = false;

    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(-100, 0));
    ASSERT_TRUE(m_view.State().m_editModes.sizingRadiusX);
    QTest::mouseMove(Window(), At(-60, 10));
    // The right click cancels the sizing, which must leave the library's radii, as the paste of
    // the copy shows.
    QTest::mouseClick(Window(), Qt::RightButton, {}, At(-60, 10));
    ASSERT_FALSE(m_view.State().m_editModes.sizingRadiusX);
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    RightClickAndChoose(At(100, 0), "&Paste");
    ASSERT_EQ(Layer().m_emitters.back()->m_x, 100.0f);

    // The placed emitter is drawn unselected (grey 100), the paste selected (grey 200); each
    // outline reaches from the centre by its radii, the radius handles 2 pixels further.
    const QRect pastedArea(At(30, -70), At(170, 70));
    // Waits until the paste, selected and so drawn in grey 200, is on screen before either box is
    // measured.
    QTRY_VERIFY_WITH_TIMEOUT(ScreenBoxOfGrey(pastedArea, 200).isValid(), kWindowWaitMs);
    // A 140 x 140 area centred on the placed emitter at (-100, 0), as the pasted area is centred
    // on (100, 0).
    const QRect placed = ScreenBoxOfGrey(QRect(At(-170, -70), At(-30, 70)), 100);
    const QRect pasted = ScreenBoxOfGrey(pastedArea, 200);
    EXPECT_EQ(placed.size(), pasted.size());
    // The width is 2 * 24 radius plus 2 for the handles, 50 pixels, within 2.
    EXPECT_NEAR(placed.width(), 2 * 24 + 2, 2);
    EXPECT_NEAR(placed.height(), 2 * 8 + 2, 2);
}

} // namespace
