// The tip over a handle whose click or drag does more with Alt: where the next click selects,
// for the object that click would take, and without touching what the objects hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"

namespace
{

using StageEditorGestureTipTest = EditorFixture;

constexpr const char* kCircleTip = "Alt+click or Shift+click: circle on or off";

TEST_F(StageEditorGestureTipTest, TheTipNamesTheGestureOfTheHandleTheClickWouldTake)
{
    CEmitter& ellipse = AddEmitter(Layer(), 0.0f, 0.0f);
    ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
    ellipse.m_radiusX = 30.0f;
    ellipse.m_radiusY = 20.0f;
    CDeflector& deflector = AddDeflector(Layer(), 0.0f, 80.0f);
    deflector.m_selectedPoint = 1;

    EXPECT_EQ(m_editor.GestureTipAt(At(30, 0)), kCircleTip);
    EXPECT_EQ(m_editor.GestureTipAt(At(0, 20)), kCircleTip);
    // The ellipse's centre takes no Alt gesture, nor does a deflector's point; the deflector
    // keeps the point its last click chose.
    EXPECT_EQ(m_editor.GestureTipAt(At(0, 0)), "");
    EXPECT_EQ(m_editor.GestureTipAt(At(-20, 80)), "");
    EXPECT_EQ(deflector.m_selectedPoint, 1);
    // A Point emitter over the handle is what the click would take.
    AddEmitter(Layer(), 30.0f, 0.0f);
    EXPECT_EQ(m_editor.GestureTipAt(At(30, 0)), "Alt+click or Shift+click: Curved");
    // On a second layer whose objects are hidden nothing is offered.
    CLayer& hidden = AddLayer();
    hidden.m_showObjects = 0;
    AddEmitter(hidden, 0.0f, -60.0f);
    EXPECT_EQ(m_editor.GestureTipAt(At(0, -60)), "");
}

TEST_F(StageEditorGestureTipTest, NoTipWhereTheNextClickDoesNotSelect)
{
    CEmitter& ellipse = AddEmitter(Layer(), 0.0f, 0.0f);
    ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
    ellipse.m_radiusX = 30.0f;
    ellipse.m_radiusY = 20.0f;
    ASSERT_EQ(m_editor.GestureTipAt(At(30, 0)), kCircleTip);
    const std::vector<std::pair<std::string, std::function<void(bool)>>> modes = {
        {"select mode off", [&](bool on) { m_state.m_selectMode = !on; }},
        {"playing", [&](bool on) { m_app.m_playing = on ? 1 : 0; }},
        {"sizing", [&](bool on) { m_state.m_editModes.sizingRadiusY = on; }},
        {"move mode", [&](bool on) { m_state.m_editModes.moveMode = on; }},
        {"zoom drag armed", [&](bool on) { m_state.m_zoomDrag = on; }},
        {"layer offset mode", [&](bool on) { m_state.m_paint.layerOffsetMode = on; }},
        {"recording armed", [&](bool on) { m_state.m_paint.recording = on; }},
    };
    for (const auto& [name, set] : modes)
    {
        SCOPED_TRACE(name);
        set(true);
        EXPECT_EQ(m_editor.GestureTipAt(At(30, 0)), "");
        set(false);
        EXPECT_EQ(m_editor.GestureTipAt(At(30, 0)), kCircleTip);
    }
}

} // namespace
