// Recording an emitter's path with the mouse: Record Position, the two clicks and the cursor
// samples between them.
#include "tests/stage/editing/EditorFixture.h"

#include "platform/ui/ScriptedUserInterface.h"

namespace
{

// This is the text shown when arming, compared with what the scripted interface recorded.
constexpr const char* kRecordingMessage =
    "L-Click in stage window starts recording.\nL-Click again to stop recording.";

// Playback follows the toggles; the smoothing is noted with its start frame.
class CRecordingHost : public CRecordingEditorHost
{
public:
    CRecordingHost(CUndoOperations& undo, CGlintmoteApp& app) : CRecordingEditorHost(undo), m_app(app) {}

    void TogglePlayback() override
    {
        // Flipping m_playing makes the start and the stop of playback visible as state.
        m_app.m_playing = !m_app.m_playing;
        ++m_toggles;
    }
    void SmoothRecordedPath(CEmitter& emitter, int startFrame) override
    {
        m_smoothed.push_back({&emitter, startFrame});
    }

    CGlintmoteApp& m_app;
    int m_toggles = 0;
    std::vector<std::pair<CEmitter*, int>> m_smoothed;
};

using Path = std::vector<std::tuple<int, float, float>>;

// Returns the position keys as (frame, x, y) in list order.
Path PathOf(const CEmitter& emitter)
{
    Path path;
    for (const auto& key : emitter.m_positionKeys)
        path.emplace_back(key->m_frame, key->m_x, key->m_y);
    return path;
}

} // namespace

class StageEditorRecordingTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The recording host replaces the fixture's host, so playback toggles and smoothing calls
        // are counted.
        m_editor.SetHost(m_recordingHost);
    }

    // An emitter keyed at frames 0, 30, 50 and 90, each key at its own place.
    CEmitter& KeyedEmitter(float x)
    {
        CEmitter& emitter = AddEmitter(Layer(), x, 10.0f);
        emitter.SetPositionKey(30, x + 30.0f, 11.0f);
        emitter.SetPositionKey(50, x + 50.0f, 12.0f);
        emitter.SetPositionKey(90, x + 90.0f, 13.0f);
        return emitter;
    }

    void Select(int emitter)
    {
        Content().m_selEmitter = emitter;
        Layer().m_selectedEmitter = emitter;
        // Only the given emitter is flagged as selected, and -1 clears every flag.
        for (std::size_t i = 0; i < Layer().m_emitters.size(); ++i)
            Layer().m_emitters[i]->m_selected = static_cast<int>(i) == emitter;
    }

    void Arm(Answer answer = Answer::Ok)
    {
        // The answer is queued for the dialog that RecordPosition shows when arming.
        m_ui.QueueAnswer(answer);
        m_editor.RecordPosition();
    }

    CScriptedUserInterface m_ui;
    // Declared after m_ui, so it is built after it and destroyed before it.
    CCurrentUiScope m_uiScope{m_ui};
    CRecordingHost m_recordingHost{m_records, m_app};
};

TEST_F(StageEditorRecordingTest, TheFirstClickCutsThePathAtTheCurrentFrameAndKeysTheClickPoint)
{
    CEmitter& emitter = KeyedEmitter(-60.0f);
    Select(1);
    m_app.m_currentFrame = 40;
    Arm();
    ASSERT_EQ(m_ui.Texts(), std::vector<std::string>{kRecordingMessage});
    EXPECT_EQ(emitter.m_recordPosition, 1);
    EXPECT_TRUE(m_state.m_paint.recording);

    Press(25, -35);
    Release(25, -35);
    // The click at frame 40 drops the keys after 40 (50 and 90), keeps 0 and 30, and keys 40 at
    // the click.
    EXPECT_EQ(PathOf(emitter), (Path{{0, -60.0f, 10.0f}, {30, -30.0f, 11.0f}, {40, 25.0f, -35.0f}}));
    EXPECT_EQ(m_state.m_paint.recordX, 25);
    EXPECT_EQ(m_state.m_paint.recordY, -35);
    EXPECT_TRUE(m_editor.RecordingStarted());
    EXPECT_EQ(m_editor.RecordStartFrame(), 40);
    EXPECT_TRUE(m_app.m_playing);
    EXPECT_EQ(m_records.m_records, std::vector<std::string>{"2 1 1"});

    // The tick's sample, mapped like a click.
    m_editor.SampleRecordedPosition(At(-7, 19));
    EXPECT_EQ(m_state.m_paint.recordX, -7);
    EXPECT_EQ(m_state.m_paint.recordY, 19);

    // The second click stops playback, which makes 2 toggles. It smooths from the start frame 40
    // and closes the record.
    Press(-7, 19);
    EXPECT_FALSE(m_app.m_playing);
    EXPECT_EQ(m_recordingHost.m_toggles, 2);
    ASSERT_EQ(m_recordingHost.m_smoothed.size(), 1u);
    EXPECT_EQ(m_recordingHost.m_smoothed[0], (std::pair<CEmitter*, int>{&emitter, 40}));
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"2 1 1", "3 1 1"}));
    EXPECT_EQ(emitter.m_recordPosition, 0);
    EXPECT_FALSE(m_state.m_paint.recording);
    EXPECT_FALSE(m_editor.RecordingStarted());
    EXPECT_EQ(m_recordingHost.m_modified, 1);

    // Undo brings back all four keys the path had.
    m_undo.Undo();
    const CEmitter& restored = *Layer().m_emitters[1];
    EXPECT_EQ(PathOf(restored), (Path{{0, -60.0f, 10.0f}, {30, -30.0f, 11.0f}, {50, -10.0f, 12.0f},
                                      {90, 30.0f, 13.0f}}));
}

TEST_F(StageEditorRecordingTest, ArmingAndDisarmingOrCancellingChangesNothing)
{
    CEmitter& emitter = KeyedEmitter(5.0f);
    Select(1);
    const Path before = PathOf(emitter);

    Arm(Answer::Cancel);
    EXPECT_EQ(emitter.m_recordPosition, 0);
    EXPECT_FALSE(m_state.m_paint.recording);

    Arm();
    // A second RecordPosition disarms without a dialog, so only the two arming dialogs were shown.
    m_editor.RecordPosition();
    EXPECT_EQ(emitter.m_recordPosition, 0);
    EXPECT_FALSE(m_state.m_paint.recording);
    EXPECT_EQ(m_ui.Shown().size(), 2u) << "disarming asks nothing";
    EXPECT_EQ(PathOf(emitter), before);
    EXPECT_TRUE(m_records.m_records.empty());
    EXPECT_EQ(m_recordingHost.m_toggles, 0);
}

TEST_F(StageEditorRecordingTest, AClickAfterTheSelectionMovedOnDisarmsAndKeysNothing)
{
    struct Case
    {
        const char* name;
        int selectBeforeClick;
        bool deleteArmed;
    };
    for (const Case& c : {Case{"another emitter selected", 2, false}, Case{"nothing selected", -1, false},
                          Case{"the armed emitter deleted", -1, true}})
    {
        SCOPED_TRACE(c.name);
        Layer().m_emitters.resize(1);
        m_records.m_records.clear();
        CEmitter& armed = KeyedEmitter(-40.0f);
        CEmitter& other = KeyedEmitter(40.0f);
        const Path otherPath = PathOf(other);
        Select(1);
        m_app.m_currentFrame = 40;
        Arm();
        // The selection moves after arming, before the click.
        Select(c.selectBeforeClick);
        if (c.deleteArmed)
            Layer().m_emitters.erase(Layer().m_emitters.begin() + 1);
        else
            EXPECT_EQ(armed.m_recordPosition, 1);

        // The click finds the armed emitter no longer selected, so it disarms and keys nothing.
        Press(25, -35);
        EXPECT_FALSE(m_state.m_paint.recording);
        EXPECT_EQ(m_state.m_paint.recordEmitter, nullptr);
        EXPECT_FALSE(m_editor.RecordingStarted());
        EXPECT_FALSE(m_app.m_playing);
        EXPECT_TRUE(m_records.m_records.empty());
        EXPECT_EQ(PathOf(other), otherPath);
        if (!c.deleteArmed)
        {
            EXPECT_EQ(armed.m_recordPosition, 0);
            EXPECT_EQ(PathOf(armed).size(), 4u);
        }
    }
}

TEST_F(StageEditorRecordingTest, ArmingOneEmitterTakesTheCheckMarkFromTheOthers)
{
    CEmitter& first = KeyedEmitter(-40.0f);
    CEmitter& second = KeyedEmitter(40.0f);
    CEmitter& elsewhere = AddEmitter(AddLayer(), 0.0f, 0.0f);
    elsewhere.m_recordPosition = 1;
    Select(1);
    Arm();
    Select(2);
    // Arming the second emitter clears the mark from the first one and from the emitter on the
    // other layer.
    Arm();
    EXPECT_EQ(first.m_recordPosition, 0);
    EXPECT_EQ(second.m_recordPosition, 1);
    EXPECT_EQ(elsewhere.m_recordPosition, 0);
    EXPECT_EQ(m_state.m_paint.recordEmitter, &second);
}

TEST_F(StageEditorRecordingTest, TheSampleIsInTheTurnedAndMovedLayer)
{
    KeyedEmitter(0.0f);
    Select(1);
    Layer().m_angle = 30.0f;
    Layer().m_offsetX = 2.5f;
    Layer().m_offsetY = -3.75f;
    Arm();
    // (-14, -64) turned by -30 degrees: -14 cos 30 + 64 sin 30 = 19.88, -14 sin 30 - 64 cos 30 =
    // -62.43, each cut towards zero; less the offset: 19 - 2.5 = 16.5 and -62 + 3.75 = -58.25.
    m_editor.SampleRecordedPosition(At(-14, -64));
    // 16.5 and -58.25 are cut toward zero again, giving 16 and -58.
    EXPECT_EQ(m_state.m_paint.recordX, 16);
    EXPECT_EQ(m_state.m_paint.recordY, -58);
}
