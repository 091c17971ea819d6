// Every editing gesture on the stage marks the project modified and is one undo step: one Undo
// gives back the whole layer record (every object with every track, key, handle and point).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"
#include "tests/model/ArchiveBytes.h"

namespace
{

// Forward declaration, so Gesture can hold a callable that takes the fixture before the fixture is
// defined.
class StageEditorGestureUndoTest;

// One test parameter: the name labels the test, and run performs the gesture on the fixture.
struct Gesture
{
    std::string name;
    std::function<void(StageEditorGestureUndoTest&)> run;
};

// Lets gtest print a Gesture by its name in failure messages.
void PrintTo(const Gesture& gesture, std::ostream* out)
{
    *out << gesture.name;
}

// The public using-declarations let the gesture lambdas, which are not members, reach the
// fixture's protected members.
class StageEditorGestureUndoTest : public EditorFixture, public testing::WithParamInterface<Gesture>
{
public:
    using EditorFixture::At;
    using EditorFixture::Click;
    using EditorFixture::Content;
    using EditorFixture::Layer;
    using EditorFixture::Drag;
    using EditorFixture::Hover;
    using EditorFixture::m_state;
    using EditorFixture::Press;
    using EditorFixture::Release;
    using EditorFixture::m_editor;
    using EditorFixture::m_undo;
    using EmitterFixture::m_app;

    void SetUp() override
    {
        EditorFixture::SetUp();
        // Frame 5 is current for every gesture, so the coordinates below are positions at frame 5.
        m_app.m_currentFrame = 5;
        CLayer& layer = Layer();
        // Gives the layer's angle track a frame-0 key before any gesture runs.
        SetValueKey(layer.m_angleKeys, 0, 12.0f);

        // 1: a point emitter at (-150, -100) keyed at frames 0 and 10.
        CEmitter& plain = AddEmitter(layer, -150.0f, -100.0f);
        plain.SetPositionKey(10, -110.0f, -90.0f);

        // 2: a point emitter at (-50, -100) with a curved key at frame 5, its handles 20 to
        // either side.
        CEmitter& curved = AddEmitter(layer, -50.0f, -100.0f);
        curved.SetPositionKey(5, -50.0f, -100.0f);
        curved.SetPositionKey(10, 0.0f, -80.0f);
        CKey& key = *curved.FindPositionKey(5);
        key.m_linear = 0;
        key.m_curved = 1;
        key.m_inX = -20.0f;
        key.m_inY = 0.0f;
        key.m_outX = 20.0f;
        key.m_outY = 3.0f;

        // 3: an ellipse at (50, -100), 30 by 20 at frame 5, its X radius keyed at frames 0 and 10.
        CEmitter& ellipse = AddEmitter(layer, 50.0f, -100.0f);
        ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
        ellipse.m_circle = 0;
        ellipse.m_radiusX = 30.0f;
        ellipse.m_radiusY = 20.0f;
        ellipse.m_tracks[PROP_RADIUS_X].clear();
        SetValueKey(ellipse.m_tracks[PROP_RADIUS_X], 0, 28.0f);
        SetValueKey(ellipse.m_tracks[PROP_RADIUS_X], 10, 32.0f);
        ellipse.m_tracks[PROP_RADIUS_Y].clear();
        SetValueKey(ellipse.m_tracks[PROP_RADIUS_Y], 0, 20.0f);

        // 4: an area at (150, -100), 40 wide and 20 high.
        CEmitter& area = AddEmitter(layer, 150.0f, -100.0f);
        area.m_shape = EMITTER_SHAPE_AREA;
        area.m_radiusX = 40.0f;
        area.m_radiusY = 20.0f;
        area.m_tracks[PROP_RADIUS_X].clear();
        SetValueKey(area.m_tracks[PROP_RADIUS_X], 0, 40.0f);
        area.m_tracks[PROP_RADIUS_Y].clear();
        SetValueKey(area.m_tracks[PROP_RADIUS_Y], 0, 20.0f);

        // Deflector 0 at (0, 50) from (-20, 50) to (20, 50) at frame 5, its second point keyed.
        CDeflector& deflector = AddDeflector(layer, 0.0f, 50.0f);
        // With the keys at (18, -1) and (22, 1), point 1 lies at (20, 0) at frame 5, that is, at
        // (20, 50) on the stage.
        deflector.m_points[1]->SetKey(0, 18.0f, -1.0f);
        deflector.m_points[1]->SetKey(10, 22.0f, 1.0f);
    }

    // The layer's record with its emitters written without their types (an undone emitter gets
    // a project type copied anew) and without the selection, which a click changes and undo
    // leaves.
    std::vector<std::uint8_t> LayerRecord()
    {
        // Each emitter's type pointer and index are taken out while the layer is stored and put
        // back by index afterwards; std::exchange returns the old value and leaves nullptr and 0
        // in its place.
        std::vector<std::pair<CEmitterType*, int>> types;
        for (auto& emitter : Layer().m_emitters)
            types.emplace_back(std::exchange(emitter->m_emitterType, nullptr), std::exchange(emitter->m_typeIndex, 0));
        // The selection is set to -1 for the store and then restored, so the record does not
        // depend on it.
        const int selected = std::exchange(Layer().m_selectedEmitter, -1);
        std::vector<std::uint8_t> record = StoreObject(Layer());
        Layer().m_selectedEmitter = selected;
        for (std::size_t i = 0; i < types.size(); ++i)
            std::tie(Layer().m_emitters[i]->m_emitterType, Layer().m_emitters[i]->m_typeIndex) = types[i];
        return record;
    }
};

// The gesture must change the record and mark the project modified. One Undo must restore the
// record byte for byte, and CanUndo false then shows the gesture left exactly one undo step.
TEST_P(StageEditorGestureUndoTest, MarksModifiedAndOneUndoGivesTheWholeRecordBack)
{
    const std::vector<std::uint8_t> before = LayerRecord();
    GetParam().run(*this);
    EXPECT_GT(m_host.m_modified, 0);
    EXPECT_NE(before, LayerRecord());
    ASSERT_TRUE(History().CanUndo());
    m_undo.Undo();
    EXPECT_EQ(before, LayerRecord());
    EXPECT_FALSE(History().CanUndo());
}

// Targets at frame 5: (-150, -100) is the plain emitter; (-70, -100) and (-30, -97) are the curved
// key's in and out handles; (-50, -100) is that key; (80, -100) is the ellipse's X handle; (170,
// -90) is the area's corner; (20, 50) is deflector point 1.
const Gesture kGestures[] = {
    {"Drag",
     [](StageEditorGestureUndoTest& t) {
         t.Press(-150, -100);
         t.Drag(-140, -95);
         t.Release(-140, -95);
     }},
    {"CtrlDragOfThePath",
     [](StageEditorGestureUndoTest& t) {
         t.Press(-150, -100, MOUSE_CONTROL);
         t.Drag(-140, -95, MOUSE_CONTROL);
         t.Release(-140, -95, MOUSE_CONTROL);
     }},
    {"HandleDrag",
     [](StageEditorGestureUndoTest& t) {
         t.Press(-70, -100);
         t.Drag(-70, -90);
         t.Release(-70, -90);
     }},
    {"AltClickBreaksTheHandles",
     [](StageEditorGestureUndoTest& t) { t.Click(-30, -97, MOUSE_ALT); }},
    {"AltClickMakesTheKeyLinear",
     [](StageEditorGestureUndoTest& t) { t.Click(-50, -100, MOUSE_ALT); }},
    {"AltClickOnARadiusTogglesTheCircle",
     [](StageEditorGestureUndoTest& t) { t.Click(80, -100, MOUSE_ALT); }},
    {"RadiusSizing",
     [](StageEditorGestureUndoTest& t) {
         // The first click starts sizing on the X handle, the hover to (95, -100) resizes, and the
         // second click ends it.
         t.Click(80, -100);
         t.Hover(95, -100);
         t.Click(95, -100);
     }},
    {"AreaCornerSizing",
     [](StageEditorGestureUndoTest& t) {
         t.Click(170, -90);
         t.Hover(180, -80);
         t.Click(180, -80);
     }},
    {"PointMove",
     [](StageEditorGestureUndoTest& t) {
         t.Press(20, 50);
         t.Drag(25, 60);
         t.Release(25, 60);
     }},
    {"MoveMode",
     [](StageEditorGestureUndoTest& t) {
         // The Move command records the selection, then starts move mode.
         CEmitter& emitter = *t.Layer().m_emitters[1];
         // Index 1 is the plain emitter, since index 0 holds the mouse emitter.
         emitter.m_selected = 1;
         t.Content().m_selEmitter = 1;
         t.m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, 1, 1);
         t.m_editor.BeginMoveMode(StageEditorGestureUndoTest::At(-150, -100));
         t.Hover(-140, -95);
         t.Click(-140, -95);
     }},
    {"PlacingADeflector",
     [](StageEditorGestureUndoTest& t) {
         // With select mode off and deflector mode on, each click places a point and the
         // double-click ends the deflector.
         t.m_state.m_selectMode = false;
         t.m_app.m_addDeflectorMode = true;
         t.Click(100, 50);
         t.Hover(130, 60);
         t.Click(130, 60);
         t.Hover(140, 80);
         t.m_editor.OnLButtonDblClk(MOUSE_LBUTTON, StageEditorGestureUndoTest::At(140, 80));
     }},
    {"LayerOffset",
     [](StageEditorGestureUndoTest& t) {
         t.m_state.m_paint.layerOffsetMode = true;
         t.Press(30, 40);
         t.Drag(35, 45);
         t.Release(35, 45);
     }},
    {"LayerAngle",
     [](StageEditorGestureUndoTest& t) {
         t.m_state.m_paint.layerAngleMode = true;
         t.Press(30, 40);
         t.Drag(35, 45);
         t.Release(35, 45);
     }},
};

// Each instantiated test is named after its gesture's name.
INSTANTIATE_TEST_SUITE_P(Gestures, StageEditorGestureUndoTest, testing::ValuesIn(kGestures),
                         [](const testing::TestParamInfo<Gesture>& info) { return info.param.name; });

} // namespace
