// The stage widget's own paste keys while a mouse edit waits for the click that ends it, through
// the window system's own event path.
#include "tests/stage/xvfb/StageViewFixture.h"

#include "model/layers/Deflector.h"

namespace
{

class GlintmoteViewPasteDuringEditTest : public StageViewFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShowView(m_host));
        m_view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view, kWindowWaitMs));
    }

    // The keys that cut (Ctrl+X, Shift+Delete) and paste (Ctrl+V, Shift+Insert) when no edit
    // runs.
    void PressCutAndPasteKeys()
    {
        QTest::keyClick(Window(), Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(Window(), Qt::Key_Delete, Qt::ShiftModifier);
        QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(Window(), Qt::Key_Insert, Qt::ShiftModifier);
    }

    CStageEditorHost m_host;
};

// A paste would make the pasted emitter the lead, and the deflector being drawn would keep a
// stray point that no undo entry knows of; a cut would take the deflector away under the edit.
TEST_F(GlintmoteViewPasteDuringEditTest, DrawingADeflectorRefusesCutAndPaste)
{
    CEmitter& emitter = AddEmitter(10.0f, 20.0f);
    emitter.m_selected = 1;
    m_view.Content().m_selEmitter = static_cast<int>(Layer().m_emitters.size()) - 1;
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(m_view.Clipboard().HoldsEmitters());
    const std::size_t emitters = Layer().m_emitters.size();

    // Out of select mode a click places the deflector, whose points the next clicks add.
    m_view.State().m_selectMode = false;
    m_app.m_addDeflectorMode = 1;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(-60, -40));
    ASSERT_TRUE(m_view.State().m_editModes.addingPoints);
    ASSERT_EQ(Layer().m_deflectors.size(), 1u);
    PressCutAndPasteKeys();
    EXPECT_EQ(Layer().m_emitters.size(), emitters);
    EXPECT_EQ(Layer().m_deflectors.size(), 1u);
    EXPECT_EQ(m_view.Content().m_selDeflector, 0);
    EXPECT_TRUE(m_view.Clipboard().HoldsEmitters());

    QTest::mouseMove(Window(), At(40, -40));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(40, -40));
    PressCutAndPasteKeys();
    QTest::mouseClick(Window(), Qt::RightButton, {}, At(40, 30));
    ASSERT_FALSE(m_view.State().m_editModes.addingPoints);
    ASSERT_EQ(Layer().m_deflectors.size(), 1u);
    EXPECT_EQ(Layer().m_deflectors[0]->m_points.size(), 2u);
    EXPECT_EQ(Layer().m_emitters.size(), emitters);

    // With the deflector finished, the keys paste again.
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Layer().m_emitters.size(), emitters + 1);
}

} // namespace
