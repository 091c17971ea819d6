// The stage widget's clipboard keys and context menus, through the window system's own event
// path.
#include "tests/stage/xvfb/StageViewFixture.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "model/layers/Deflector.h"
#include "model/project/UndoViews.h"

namespace
{

// Deletes as the main frame does, without a project tree.
class CDeletingHost : public CStageEditorHost
{
public:
    explicit CDeletingHost(CUndoViews& views) : m_views(views) {}
    void DeleteCurrentEmitter(int updateTree) override { m_views.DeleteCurrentEmitter(updateTree); }

    CUndoViews& m_views;
};

class GlintmoteViewClipboardTest : public StageViewFixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowView(m_host)); }

    // A selected Point emitter keyed at frame 0 where it stands.
    CEmitter& AddSelectedEmitter(float x, float y)
    {
        CEmitter& emitter = AddEmitter(x, y);
        emitter.m_selected = 1;
        m_view.Content().m_selEmitter = static_cast<int>(Layer().m_emitters.size()) - 1;
        return emitter;
    }

    // Right-clicks the stage at `point`, notes the items of the menu that opens and clicks the
    // item `choice` (none: the menu is closed with Escape).
    QStringList RightClickAndChoose(QPoint point, const QString& choice)
    {
        QStringList items;
        bool shown = false;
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
                items << action->text();
                if (action->text() == choice)
                    chosen = action;
            }
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        QTest::mouseClick(m_view.windowHandle(), Qt::RightButton, {}, point);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(shown);
        return items;
    }

    CModelUndoViews m_views{m_app, m_view.Content()};
    CDeletingHost m_host{m_views};
};

TEST_F(GlintmoteViewClipboardTest, ARightClickOpensTheMenuOfWhatLiesUnderItAndItsPastePlacesTheCopyThere)
{
    AddSelectedEmitter(10.0f, 20.0f).m_name = "Glow";
    QTest::keyClick(&m_view, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(m_view.Clipboard().HoldsEmitters());

    const QStringList objectMenu = RightClickAndChoose(At(10, 20), QString());
    // A Point emitter with its key at the current frame.
    EXPECT_EQ(objectMenu, (QStringList{"Properties", "&Add Point", "Make &Ellipse", "Ma&ke Area", "&Curved",
                                       "C&onnected", "Add to &Library", "&Record Position", "Replace", "Cut", "Copy",
                                       "Paste"}));

    const QStringList backgroundMenu = RightClickAndChoose(At(60, -40), "&Paste");
    EXPECT_EQ(backgroundMenu, (QStringList{"&Background Color", "&Zoom", "Zoom to &Fit", "Zoom &100%", "&Scroll",
                                           "Scroll &Recenter", "&Paste"}));
    const CEmitter& pasted = *Layer().m_emitters.back();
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
    QCursor::setPos(m_view.mapToGlobal(At(-100, -100)));

    const QStringList pointMenu = RightClickAndChoose(At(30, 0), "&Move Point");
    EXPECT_TRUE(pointMenu.contains("&Delete Point"));
    EXPECT_EQ(QCursor::pos(), m_view.mapToGlobal(At(30, 0)));
    QTest::mouseMove(m_view.windowHandle(), At(45, 10));
    QTRY_COMPARE_WITH_TIMEOUT(placed.m_points[1]->m_x, 45.0f, kWindowWaitMs);
    EXPECT_EQ(placed.m_points[1]->m_y, 10.0f);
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
    EXPECT_EQ(Layer().m_emitters.back()->m_name, "Glow");
}

} // namespace
