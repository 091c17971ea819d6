// Selecting with a click, with Ctrl and with a rubber band, across layers, and what a plain
// click records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"

namespace
{

using StageEditorSelectionTest = EditorFixture;

// Two emitters 50 apart. A click at (1, 1) hits only the first. Ctrl-click adds the second and
// makes it the lead, both in the content and in the layer. A plain click on the second drops the
// first. A click on empty space clears everything.
TEST_F(StageEditorSelectionTest, ClickSelectsOneAndCtrlClickKeepsTheOthers)
{
    CEmitter& first = AddEmitter(Layer(), 0.0f, 0.0f);
    CEmitter& second = AddEmitter(Layer(), 50.0f, 0.0f);
    Click(1, 1);
    // The content and the layer report the emitters as 1 and 2, after whatever the fixture already
    // holds.
    EXPECT_EQ(1, Content().m_selEmitter);
    EXPECT_EQ(1, first.m_selected);

    Click(50, 2, MOUSE_CONTROL);
    EXPECT_EQ(2, Content().m_selEmitter);
    EXPECT_EQ(2, Layer().m_selectedEmitter);
    EXPECT_EQ(1, first.m_selected);
    EXPECT_EQ(1, second.m_selected);

    // Without Ctrl, a click on an already selected emitter still drops the rest of the selection.
    Click(50, 2);
    EXPECT_EQ(0, first.m_selected);
    EXPECT_EQ(1, second.m_selected);

    // Nothing lies near (-100, -100), so the selection is cleared and the lead becomes -1.
    Click(-100, -100);
    EXPECT_EQ(-1, Content().m_selEmitter);
    EXPECT_EQ(0, second.m_selected);
    // Plain clicks change nothing worth recording.
    EXPECT_TRUE(m_records.m_records.empty());
}

// The two emitters are 4 apart, so (2, 0) is equally near both. The one added later becomes the
// lead and the only selection, while Ctrl-click at the same point also picks up the one beneath.
TEST_F(StageEditorSelectionTest, OfOverlappingEmittersTheLastHitLeads)
{
    CEmitter& under = AddEmitter(Layer(), 0.0f, 0.0f);
    CEmitter& over = AddEmitter(Layer(), 4.0f, 0.0f);
    Click(2, 0);
    EXPECT_EQ(2, Content().m_selEmitter);
    EXPECT_EQ(0, under.m_selected);
    EXPECT_EQ(1, over.m_selected);
    Click(2, 0, MOUSE_CONTROL);
    EXPECT_EQ(1, under.m_selected);
    EXPECT_EQ(1, over.m_selected);
}

// The first deflector and the first blocker are reported as 0, not 1. Selecting the blocker resets
// the deflector lead to -1, so only one kind leads at a time.
TEST_F(StageEditorSelectionTest, PlainClickOnADeflectorOrBlockerRecordsNothing)
{
    AddDeflector(Layer(), 0.0f, 0.0f);
    AddBlocker(Layer(), 100.0f, 0.0f);
    Click(0, 0);
    EXPECT_EQ(0, Content().m_selDeflector);
    Click(100, 0);
    EXPECT_EQ(0, Content().m_selBlocker);
    EXPECT_EQ(-1, Content().m_selDeflector);
    EXPECT_TRUE(m_records.m_records.empty());
    EXPECT_EQ(0, History().EntryCount());
}

TEST_F(StageEditorSelectionTest, AnotherLayersObjectIsHitInItsOwnCoordinatesAndMakesItsLayerCurrent)
{
    CLayer& shifted = AddLayer();
    shifted.m_offsetX = 100.0f;
    shifted.m_offsetY = -20.0f;
    CEmitter& emitter = AddEmitter(shifted, 0.0f, 0.0f);
    // In the current layer's coordinates the point lies 100 away from it.
    AddEmitter(Layer(0), 300.0f, 300.0f);

    // Stage (101, -19) minus the layer offset (100, -20) is (1, 1) in the shifted layer, which
    // lands on its emitter at the origin.
    Press(101, -19);
    EXPECT_EQ(1, Content().m_currentLayer);
    EXPECT_EQ(1, Content().m_selEmitter);
    EXPECT_EQ(1, shifted.m_selectedEmitter);
    EXPECT_EQ(1, emitter.m_selected);
    EXPECT_EQ((std::vector<std::string>{"select 1 -1"}), m_host.m_calls);
    // The drag goes on in that layer's coordinates: the grab offset is (1, 1).
    Drag(111, -9);
    Release(111, -9);
    // The emitter ends at the drag point in layer coordinates minus the grab offset: 111 - 100 - 1
    // = 10 and -9 + 20 - 1 = 10.
    EXPECT_EQ(10.0f, emitter.m_x);
    EXPECT_EQ(10.0f, emitter.m_y);
}

TEST_F(StageEditorSelectionTest, HiddenObjectsAreNotHit)
{
    AddEmitter(Layer(), 0.0f, 0.0f);
    // With the layer's objects hidden, a click right on the emitter selects nothing.
    Layer().m_showObjects = 0;
    Click(0, 0);
    EXPECT_EQ(-1, Content().m_selEmitter);
}

TEST_F(StageEditorSelectionTest, RubberBandTakesTheFirstKindItMeets)
{
    CEmitter& emitter = AddEmitter(Layer(), 10.0f, 10.0f);
    CDeflector& deflector = AddDeflector(Layer(), 40.0f, 40.0f);
    CBlocker& blocker = AddBlocker(Layer(), 45.0f, 60.0f);

    // From (30, 30) to (50, 50) only the deflector lies inside; moved over the emitter and then
    // the blocker, the band still takes deflectors only.
    Press(30, 30);
    // A press that hits no object starts a rubber band instead of a drag.
    EXPECT_TRUE(m_state.m_paint.rubberBand);
    Drag(50, 50);
    EXPECT_EQ(1, deflector.m_selected);
    // The band from (30, 30) to (0, 0) now holds the emitter at (10, 10). Because the band is
    // locked to deflectors, the emitter stays unselected and the deflector, now outside, is
    // dropped.
    Drag(0, 0);
    EXPECT_EQ(0, emitter.m_selected);
    EXPECT_EQ(0, deflector.m_selected);
    Drag(50, 65);
    const CStageRect& band = m_state.m_paint.rubberBandRect;
    // The band keeps the press point as left and top, and the drag point as right and bottom.
    EXPECT_EQ(30, band.left);
    EXPECT_EQ(30, band.top);
    EXPECT_EQ(50, band.right);
    EXPECT_EQ(65, band.bottom);
    EXPECT_EQ(1, deflector.m_selected);
    // The blocker at (45, 60) lies inside the band but is not taken, because the band is locked to
    // deflectors.
    EXPECT_EQ(0, blocker.m_selected);
    Release(50, 65);
    EXPECT_FALSE(m_state.m_paint.rubberBand);
    EXPECT_EQ(0, Content().m_selDeflector);
    EXPECT_EQ(-1, Content().m_selEmitter);

    // Emitters come first when the band meets both at once; bounds are inside.
    Press(-5, -5);
    // The band from (-5, -5) to (40, 40) holds the emitter and the deflector, which sits on its
    // corner.
    Drag(40, 40);
    Release(40, 40);
    EXPECT_EQ(1, emitter.m_selected);
    EXPECT_EQ(0, deflector.m_selected);
    EXPECT_EQ(1, Content().m_selEmitter);
    EXPECT_EQ(-1, Content().m_selDeflector);
    EXPECT_TRUE(m_records.m_records.empty());
}

TEST_F(StageEditorSelectionTest, DoubleClickOpensTheHitObjectsProperties)
{
    AddEmitter(Layer(), 0.0f, 0.0f);
    AddDeflector(Layer(), 0.0f, 60.0f);
    // (20, 60) is 20 from the deflector at (0, 60) and 60 from the emitter, so the deflector is
    // hit and becomes the lead before the properties request.
    m_editor.OnLButtonDblClk(MOUSE_LBUTTON, At(20, 60));
    EXPECT_EQ(0, Content().m_selDeflector);
    EXPECT_EQ(-1, Content().m_selEmitter);
    EXPECT_EQ((std::vector<std::string>{"properties"}), m_host.m_calls);
}

TEST_F(StageEditorSelectionTest, RightClickWithNothingToCancelShowsTheMenu)
{
    // RightClick returns false because nothing was cancelled. The background menu opens once, at
    // the screen point the fixture maps (7, 8) to.
    EXPECT_FALSE(RightClick(7, 8));
    ASSERT_EQ(1u, m_menuWindow.m_menus.size());
    EXPECT_EQ(STAGE_MENU_BACKGROUND, m_menuWindow.m_menus[0].id);
    EXPECT_EQ(207, m_menuWindow.m_menuPoints[0].x);
    EXPECT_EQ(158, m_menuWindow.m_menuPoints[0].y);
}

TEST_F(StageEditorSelectionTest, OnOverlappingHandlesOnlyTheLeadIsEditedAndRecorded)
{
    // Two alike ellipses at (0, 0), 30 by 20, with a curved key at frame 5 whose handles lie
    // at (-20, 0) and (20, 0): their radius and key handles overlap.
    auto addEllipse = [&] {
        CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
        emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
        emitter.m_circle = 0;
        emitter.m_radiusX = 30.0f;
        emitter.m_radiusY = 20.0f;
        emitter.SetPositionKey(5, 0.0f, 0.0f);
        emitter.SetPositionKey(10, 40.0f, 0.0f);
        CKey& key = *emitter.FindPositionKey(5);
        key.m_linear = 0;
        key.m_curved = 1;
        key.m_inX = -20.0f;
        key.m_inY = 0.0f;
        key.m_outX = 20.0f;
        key.m_outY = 0.0f;
        return &emitter;
    };
    // At frame 5 the curved key is the current one, so its handles at (-20, 0) and (20, 0) can be
    // hit.
    m_app.m_currentFrame = 5;
    const std::vector<std::pair<std::string, std::function<void()>>> gestures = {
        {"sizing", [&] { Click(30, 0); Hover(45, 0); Click(45, 0); }},
        {"circle toggle", [&] { Click(30, 0, MOUSE_ALT); }},
        {"handle drag", [&] { Press(-20, 0); Drag(-20, 10); Release(-20, 10); }},
        {"handle break", [&] { Click(20, 0, MOUSE_ALT); }},
    };
    // Each gesture gets a fresh pair of ellipses and empty records, so no gesture sees the edits
    // of another.
    for (const auto& [name, gesture] : gestures)
    {
        SCOPED_TRACE(name);
        // Trimming the list to one emitter drops the two ellipses from the previous round, so the
        // new ones are 1 (under) and 2 (over) again.
        Layer().m_emitters.resize(1);
        CEmitter* under = addEllipse();
        CEmitter* over = addEllipse();
        m_records.m_records.clear();
        gesture();
        EXPECT_EQ(2, Content().m_selEmitter);
        // The emitter under is as it was.
        EXPECT_EQ(30.0f, under->m_radiusX);
        EXPECT_EQ(0, under->m_circle);
        EXPECT_EQ(0.0f, under->FindPositionKey(5)->m_inY);
        EXPECT_EQ(1, under->FindPositionKey(5)->m_curved);
        // Every gesture leaves exactly these two records, whichever handle it touches, and both
        // name only the lead.
        EXPECT_EQ((std::vector<std::string>{"2 2 1", "3 2 1"}), m_records.m_records);
        const CKey& overKey = *over->FindPositionKey(5);
        // Each gesture changes a different one of these four values, so any one changed shows that
        // the lead was edited.
        const bool overEdited =
            over->m_radiusX != 30.0f || over->m_circle != 0 || overKey.m_curved != 1 || overKey.m_inY != 0.0f;
        EXPECT_TRUE(overEdited);
    }
}

} // namespace
