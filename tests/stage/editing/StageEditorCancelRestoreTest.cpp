// A right-click cancel leaves every key of every object it touched as it was before the edit,
// shaped handles included, and nothing to undo: one table over the cancels of move mode, point
// moves, inserted points and sizing, for emitters, deflectors and blockers on a layer with an
// offset.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"

namespace
{

// After the path key at 30, before the one at 60, and between the point keys at 0 and 45, so no
// point key lies at the current frame.
constexpr int kFrame = 31;

// Nine significant digits are enough to tell any two different floats apart, so a one-ulp change
// shows up in the string comparison.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Writes every field of every key, handles and flags included, so any change to a key makes the
// text differ.
std::string KeysText(const CKeyTrack& keys)
{
    std::string text;
    for (const auto& key : keys)
        text += " [" + std::to_string(key->m_frame) + " " + Number(key->m_x) + " " + Number(key->m_y) + " in " +
                Number(key->m_inX) + " " + Number(key->m_inY) + " out " + Number(key->m_outX) + " " +
                Number(key->m_outY) + " curved " + std::to_string(key->m_curved) + " linear " +
                std::to_string(key->m_linear) + "]";
    return text;
}

std::string TrackText(const CDataTrack& track)
{
    std::string text;
    for (const auto& key : track)
        text += " " + std::to_string(key->m_frame) + ":" + Number(key->m_value);
    return text;
}

// Each point's place, followed by all of its keys.
std::string PointsText(const std::vector<std::unique_ptr<CEPoint>>& points)
{
    std::string text;
    for (const auto& point : points)
    {
        text += " (" + Number(point->m_x) + " " + Number(point->m_y) + " keys";
        for (const auto& key : point->m_keys)
            text += " " + std::to_string(key->m_frame) + ":" + Number(key->m_x) + "," + Number(key->m_y);
        text += ")";
    }
    return text;
}

// Covers the place, both shape codes, the radii, the circle flag, the path, the line points and
// every property track: all that a cancel has to restore.
std::string ObjectText(const CEmitter& emitter)
{
    std::string text = "emitter at " + Number(emitter.m_x) + " " + Number(emitter.m_y) + " shape " +
                       std::to_string(emitter.m_shape) + "/" + std::to_string(emitter.m_geometryShape) + " radii " +
                       Number(emitter.m_radiusX) + " " + Number(emitter.m_radiusY) + " circle " +
                       std::to_string(emitter.m_circle) + "\n path" + KeysText(emitter.m_positionKeys) +
                       "\n points" + PointsText(emitter.m_linePoints) + "\n";
    for (const auto& track : emitter.m_tracks)
        text += " track" + TrackText(track) + "\n";
    return text;
}

// Deflectors and blockers share this form: place, path, points, then the active and angle tracks.
std::string ObjectText(const CKeyedPolyline& object)
{
    return "polyline at " + Number(object.m_x) + " " + Number(object.m_y) + "\n path" +
           KeysText(object.m_positionKeys) + "\n points" + PointsText(object.m_points) + "\n active" +
           TrackText(object.m_activeKeys) + " angle" + TrackText(object.m_angleKeys) + "\n";
}

// Keys at 0, 30 (smooth, its handles dragged apart) and 60 (straight), each handle set by hand
// where neither the straight nor the smooth rules would put it.
template <class Object>
void ShapePath(Object& object, float x, float y)
{
    // Clears the path first, so these three keys are its only ones.
    object.m_positionKeys.clear();
    const struct
    {
        int frame;
        float x, y, inX, inY, outX, outY;
        int curved, linear;
    } keys[] = {
        {0, x, y, -7.5f, 3.25f, 21.0f, -4.5f, 0, 1},
        {30, x + 60.0f, y + 18.0f, -26.0f, -9.0f, 14.5f, 11.0f, 1, 0},
        {60, x + 20.0f, y + 70.0f, -33.0f, -19.8f, 6.0f, 2.5f, 0, 1},
    };
    for (const auto& made : keys)
    {
        auto key = std::make_unique<CKey>();
        key->m_frame = made.frame;
        key->m_x = made.x;
        key->m_y = made.y;
        key->m_inX = made.inX;
        key->m_inY = made.inY;
        key->m_outX = made.outX;
        key->m_outY = made.outY;
        key->m_curved = made.curved;
        key->m_linear = made.linear;
        object.m_positionKeys.push_back(std::move(key));
    }
    // Sets m_x and m_y from the path at frame 31, so the object's place matches its keys before
    // the edit.
    EvaluatePositionPath(object.m_positionKeys, kFrame, object.m_x, object.m_y);
}

// Points keyed at frames 0 and 45, so that no key lies at the current frame.
void KeyPoints(std::vector<std::unique_ptr<CEPoint>>& points)
{
    // Each point is keyed at 0 where it is and at 45 moved by (6 + shift, -4), with shift growing
    // by 3 per point. So the first point moves (6, -4) and the second (9, -4), and the points do
    // not move alike.
    float shift = 0.0f;
    for (auto& point : points)
    {
        point->m_keys.clear();
        point->SetKey(0, point->m_x, point->m_y);
        point->SetKey(45, point->m_x + 6.0f + shift, point->m_y - 4.0f);
        // Puts the point at its place for frame 31, between its two keys.
        point->EvaluateAtFrame(kFrame);
        shift += 3.0f;
    }
}

enum class Cancelled
{
    MoveMode,
    MovePoint,
    InsertedPoint,
    Sizing,
};

struct CancelCase
{
    const char* name;
    StageObjectKind kind;
    int shape;  // of the emitter
    Cancelled edit;
};

// Gives googletest the case name to print for a parameter.
void PrintTo(const CancelCase& test, std::ostream* out) { *out << test.name; }

class StageEditorCancelRestoreTest : public EditorFixture, public ::testing::WithParamInterface<CancelCase>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Must be set before the offset is evaluated below.
        m_app.m_currentFrame = kFrame;
        // The layer's offset, which every mouse point passes through, moves from (0, 0) to
        // (80, -50) over 60 frames.
        CLayer& layer = Layer();
        layer.m_offsetKeys.clear();
        layer.SetOffsetKey(0, 0.0f, 0.0f);
        layer.SetOffsetKey(60, 80.0f, -50.0f);
        layer.UpdateOffset(kFrame);
        // Checks that the offset at frame 31 is not zero, so a cancel that mishandles the offset
        // would change the layer text.
        ASSERT_NE(0.0f, layer.m_offsetX);
    }

    // Two objects of the case's kind, both selected, the first the lead with point 1 chosen.
    void AddObjects(const CancelCase& test)
    {
        CLayer& layer = Layer();
        // Two objects, at (-50, -20) and (30, 10).
        for (const auto& [x, y] : {std::pair{-50.0f, -20.0f}, {30.0f, 10.0f}})
        {
            if (test.kind == StageObjectKind::Emitter)
            {
                CEmitter& emitter = AddEmitter(layer, x, y);
                // The shape and geometry shape are set together, to the case's shape.
                emitter.m_shape = test.shape;
                emitter.m_geometryShape = test.shape;
                ShapePath(emitter, x, y);
                if (test.shape == EMITTER_SHAPE_LINE)
                {
                    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(-30.0f, 5.0f));
                    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(25.0f, -10.0f));
                    KeyPoints(emitter.m_linePoints);
                }
                if (test.shape == EMITTER_SHAPE_ELLIPSE)
                {
                    // An ellipse with separate radii: X is keyed 30 then 50 at frame 50, so it
                    // changes with the frame; Y has one key at 20.
                    emitter.m_circle = 0;
                    for (int track : {PROP_RADIUS_X, PROP_RADIUS_Y})
                        emitter.m_tracks[static_cast<std::size_t>(track)].clear();
                    SetValueKey(emitter.m_tracks[PROP_RADIUS_X], 0, 30.0f);
                    SetValueKey(emitter.m_tracks[PROP_RADIUS_X], 50, 50.0f);
                    SetValueKey(emitter.m_tracks[PROP_RADIUS_Y], 0, 20.0f);
                    // m_radiusX is read from its track at frame 31, so the stored radius matches
                    // the keys.
                    emitter.m_radiusX = EvaluateValueTrack(emitter.m_tracks[PROP_RADIUS_X], kFrame);
                    emitter.m_radiusY = 20.0f;
                }
                emitter.m_selected = 1;
            }
            else
            {
                CKeyedPolyline& object = test.kind == StageObjectKind::Deflector
                                             ? static_cast<CKeyedPolyline&>(AddDeflector(layer, x, y))
                                             : AddBlocker(layer, x, y);
                // Each deflector and blocker is given the fixture's app.
                object.m_app = &m_app;
                ShapePath(object, x, y);
                KeyPoints(object.m_points);
                object.m_selected = 1;
            }
        }
        // Emitter 0 is the fixture's, so the first added emitter is at index 1, while deflectors
        // and blockers start at 0.
        const int lead = test.kind == StageObjectKind::Emitter ? 1 : 0;
        Content().m_selEmitter = test.kind == StageObjectKind::Emitter ? lead : -1;
        Content().m_selDeflector = test.kind == StageObjectKind::Deflector ? lead : -1;
        Content().m_selBlocker = test.kind == StageObjectKind::Blocker ? lead : -1;
        // Point 1 becomes the chosen point that the point edits act on.
        WithLead([](auto& object) { object.m_selectedPoint = 1; });
    }

    // Picks the lead by checking the emitter index first, then the deflector index, else the
    // blocker index. One lead index must therefore be set, or the blocker index -1 would be used.
    void WithLead(const std::function<void(CEmitter&)>& onEmitter,
                  const std::function<void(CKeyedPolyline&)>& onPolyline)
    {
        CLayer& layer = Layer();
        if (Content().m_selEmitter >= 0)
            onEmitter(*layer.m_emitters[static_cast<std::size_t>(Content().m_selEmitter)]);
        else if (Content().m_selDeflector >= 0)
            onPolyline(*layer.m_deflectors[static_cast<std::size_t>(Content().m_selDeflector)]);
        else
            onPolyline(*layer.m_blockers[static_cast<std::size_t>(Content().m_selBlocker)]);
    }
    // Wraps one generic action into both branches, so a single lambda can handle emitters and
    // polylines.
    template <class Action>
    void WithLead(Action action)
    {
        WithLead([&](CEmitter& emitter) { action(emitter); }, [&](CKeyedPolyline& object) { action(object); });
    }

    // A snapshot of everything a cancel must restore: the offset keys, each stage emitter from
    // FirstStageEmitter on, and every deflector and blocker.
    std::string LayerText()
    {
        CLayer& layer = Layer();
        std::string text = "offset" + KeysText(layer.m_offsetKeys) + "\n";
        for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
            text += ObjectText(*layer.m_emitters[i]);
        for (const auto& deflector : layer.m_deflectors)
            text += ObjectText(*deflector);
        for (const auto& blocker : layer.m_blockers)
            text += ObjectText(*blocker);
        return text;
    }

    // The client point of a layer point.
    CStagePoint OnLayer(float x, float y)
    {
        // Adds the layer's current offset, then truncates toward zero to whole client pixels.
        return At(static_cast<int>(x + Layer().m_offsetX), static_cast<int>(y + Layer().m_offsetY));
    }

    // Starts the case's edit as the user does.
    void Begin(Cancelled edit)
    {
        float leadX = 0.0f;
        float leadY = 0.0f;
        WithLead([&](auto& object) {
            leadX = object.m_x;
            leadY = object.m_y;
        });
        // Each case starts its edit with the lead at point 1 and asserts that the editor entered
        // the matching mode.
        switch (edit)
        {
        case Cancelled::MoveMode:
        {
            // The Move command records the selection, then the selection follows the mouse.
            int newGroup = 1;
            // Emitters are recorded only when selected, while every deflector and blocker is
            // recorded. std::exchange passes 1 on the first push and 0 on each later one.
            for (std::size_t i = 0; i < Layer().m_emitters.size(); ++i)
                if (Layer().m_emitters[i]->m_selected)
                    m_undo.PushEmitterUndo(*Layer().m_emitters[i], UNDO_EMITTER_BEFORE, static_cast<int>(i),
                                           std::exchange(newGroup, 0));
            for (std::size_t i = 0; i < Layer().m_deflectors.size(); ++i)
                m_undo.PushDeflectorUndo(*Layer().m_deflectors[i], UNDO_DEFLECTOR_BEFORE, static_cast<int>(i),
                                         std::exchange(newGroup, 0));
            for (std::size_t i = 0; i < Layer().m_blockers.size(); ++i)
                m_undo.PushBlockerUndo(*Layer().m_blockers[i], UNDO_BLOCKER_BEFORE, static_cast<int>(i),
                                       std::exchange(newGroup, 0));
            // Move mode starts at the lead's client point.
            m_editor.BeginMoveMode(OnLayer(leadX, leadY));
            ASSERT_TRUE(m_state.m_editModes.moveMode);
            break;
        }
        case Cancelled::MovePoint:
            m_editor.OnMovePoint();
            ASSERT_TRUE(m_state.m_editModes.movingPoint);
            break;
        case Cancelled::InsertedPoint:
            m_editor.OnAddPoint();
            ASSERT_TRUE(m_state.m_editModes.insertingPoint);
            break;
        case Cancelled::Sizing:
        {
            // Stays 0 for polylines, but the Sizing case only runs on the ellipse emitter.
            float radius = 0.0f;
            WithLead([&](CEmitter& emitter) { radius = emitter.m_radiusX; }, [](CKeyedPolyline&) {});
            // Clicks the lead's X-radius point (leadX + radiusX, leadY). Click takes offsets from
            // the centre, hence the kCentreX and kCentreY subtraction.
            Click(OnLayer(leadX + radius, leadY).x - kCentreX, OnLayer(leadX + radius, leadY).y - kCentreY);
            ASSERT_TRUE(m_state.m_editModes.sizingRadiusX);
            break;
        }
        }
    }
};

// Two mouse moves to different points, then a right click at the last one. The snapshot must
// differ after the moves and match again after the cancel. In move mode the test itself pushed
// undo records, so the cancel must also leave nothing to undo and an empty history.
TEST_P(StageEditorCancelRestoreTest, TheCancelLeavesEveryKeyAsItWasAndNothingToUndo)
{
    const CancelCase& test = GetParam();
    AddObjects(test);
    const std::string before = LayerText();

    Begin(test.edit);
    m_editor.OnMouseMove(0, OnLayer(95.0f, 62.0f));
    m_editor.OnMouseMove(0, OnLayer(113.0f, 47.0f));
    // Stops the test if the moves changed nothing, since a cancel could then pass without
    // restoring anything.
    ASSERT_NE(before, LayerText()) << "the edit changed nothing";
    // RightClick must return true at the point of the last move.
    EXPECT_TRUE(RightClick(OnLayer(113.0f, 47.0f).x - kCentreX, OnLayer(113.0f, 47.0f).y - kCentreY));

    EXPECT_FALSE(m_state.m_editModes.Any());
    EXPECT_EQ(before, LayerText());
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_EQ(0, History().EntryCount());
}

// Deflector and blocker cases pass 0 for the shape, which only emitters use.
const CancelCase kCancels[] = {
    {"EmittersInMoveMode", StageObjectKind::Emitter, EMITTER_SHAPE_POINT, Cancelled::MoveMode},
    {"DeflectorsInMoveMode", StageObjectKind::Deflector, 0, Cancelled::MoveMode},
    {"BlockersInMoveMode", StageObjectKind::Blocker, 0, Cancelled::MoveMode},
    {"LineEmitterPointMove", StageObjectKind::Emitter, EMITTER_SHAPE_LINE, Cancelled::MovePoint},
    {"DeflectorPointMove", StageObjectKind::Deflector, 0, Cancelled::MovePoint},
    {"BlockerPointMove", StageObjectKind::Blocker, 0, Cancelled::MovePoint},
    {"PointEmitterInsertedPoint", StageObjectKind::Emitter, EMITTER_SHAPE_POINT, Cancelled::InsertedPoint},
    {"LineEmitterInsertedPoint", StageObjectKind::Emitter, EMITTER_SHAPE_LINE, Cancelled::InsertedPoint},
    {"DeflectorInsertedPoint", StageObjectKind::Deflector, 0, Cancelled::InsertedPoint},
    {"BlockerInsertedPoint", StageObjectKind::Blocker, 0, Cancelled::InsertedPoint},
    {"EllipseSizing", StageObjectKind::Emitter, EMITTER_SHAPE_ELLIPSE, Cancelled::Sizing},
};

// Each test is named after its case name, so the names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Cancels, StageEditorCancelRestoreTest, ::testing::ValuesIn(kCancels),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

} // namespace
