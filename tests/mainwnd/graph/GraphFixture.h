/*
 * Builds a graph model over one layer holding one selected emitter, attached to a stage whose undo
 * pushes go to a recorder and whose host callbacks are counted. Target fills one emitter track,
 * points the app's graph at it and lays out at 400 by 200 with text height 14, so each test starts
 * from the initial scale and origin. XOfFrame turns frames into pointer x, and Keys turns tracks
 * into pairs that can be compared.
 */
#pragma once

// A graph model on a running application with one layer holding one selected emitter, a host
// that counts what it is asked, and an undo history that records the kinds pushed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mainwnd/graph/GraphModel.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "model/project/UndoOperations.h"
#include "platform/clock/Clock.h"

// Counts mark and repaint calls and keeps every shown or entered number in call order, so tests
// can assert exactly how often the model reached the host.
class CRecordingGraphHost : public CGraphHost
{
public:
    void MarkProjectModified() override { ++m_modifiedMarks; }
    void ShowFrameNumber(int frame) override { m_shownFrames.push_back(frame); }
    void EnterFrameNumber(int number) override { m_enteredNumbers.push_back(number); }
    void RepaintStage() override { ++m_stageRepaints; }

    int m_modifiedMarks = 0;
    int m_stageRepaints = 0;
    std::vector<int> m_shownFrames;
    std::vector<int> m_enteredNumbers;
};

class CRecordingUndo : public CUndoOperations
{
public:
    // Only the kind is kept and the other arguments are dropped, so tests compare the sequence of
    // before and after kinds.
    void PushEmitterUndo(const CEmitter&, int kind, int, int) override { m_kinds.push_back(kind); }
    void PushDeflectorUndo(const CDeflector&, int kind, int, int) override { m_kinds.push_back(kind); }
    void PushBlockerUndo(const CBlocker&, int kind, int, int) override { m_kinds.push_back(kind); }
    void PushLayerUndo(const CLayer&, int kind, int) override { m_kinds.push_back(kind); }
    // History is inert: nothing is undone, and CanUndo and CanRedo both report false.
    void Undo() override {}
    void Redo() override {}
    bool CanUndo() const override { return false; }
    bool CanRedo() const override { return false; }
    void DropLastEmitterUndo() override {}
    void DropLastDeflectorUndo() override {}
    void DropLastBlockerUndo() override {}

    std::vector<int> m_kinds;
};

class CFixedNumber : public CGraphNumberPrompt
{
public:
    explicit CFixedNumber(int number) : m_number(number) {}
    // Answers every prompt kind with the number given at construction.
    std::optional<int> AskNumber(GraphNumberKind) override { return m_number; }

private:
    int m_number;
};

class GraphFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;
    static constexpr int kTextHeight = 14;
    // height - text height / 2 - text height
    static constexpr int kBaseline = 200 - 7 - 14;

    void SetUp() override
    {
        // TearDown clears this pointer because m_clock is destroyed with the fixture.
        SetCurrentClock(&m_clock);
        auto layer = std::make_unique<CLayer>();
        layer->m_emitters.push_back(std::make_unique<CEmitter>());
        m_stage.m_layers.push_back(std::move(layer));
        m_stage.m_selEmitter = 0;
        m_model.AttachStage(&m_stage, &m_undo);
    }
    void TearDown() override { SetCurrentClock(nullptr); }

    CEmitter& Emitter() { return *m_stage.m_layers[0]->m_emitters[0]; }

    // Points the graph at a track of the emitter with keys (frame, value).
    CDataTrack& Target(int id, std::vector<std::pair<int, float>> keys)
    {
        // The index folds particle ids onto the emitter's tracks: 104 uses track 4, and 117 gives
        // 17 % 17 = 0, the same track as id 0.
        CDataTrack& track = Emitter().m_tracks[static_cast<std::size_t>(id % 100 % 17)];
        track.clear();
        for (auto [frame, value] : keys)
        {
            auto key = std::make_unique<CDataKey>(value);
            key->m_frame = frame;
            track.push_back(std::move(key));
        }
        // The keys are filled before the app points at them, and Layout runs last, so the returned
        // track is what the fresh layout placed.
        m_app.m_graphPropertyId = id;
        m_app.m_graphKeys = &track;
        Layout();
        return track;
    }

    void Layout() { m_model.UpdateLayout(kWidth, kHeight, kTextHeight); }

    // A pointer x in the middle of the frame's position at the initial scale 2.2 and origin 0.
    static int XOfFrame(int frame)
    {
        // Frame 9 gives position 10, and (10 + 0.5) x 2.2 = 23.1, so x = 57, one pixel inside the
        // column that starts at 56.
        const double position = frame == 0 ? 0.0 : frame + 1.0;
        return 34 + static_cast<int>((position + 0.5) * 2.2);
    }

    static std::vector<std::pair<int, float>> Keys(const CDataTrack& track)
    {
        std::vector<std::pair<int, float>> keys;
        for (const auto& key : track)
            keys.emplace_back(key->m_frame, key->m_value);
        return keys;
    }

    CManualClock m_clock;
    CGlintmoteApp m_app;
    CStageContent m_stage;
    CRecordingGraphHost m_host;
    CRecordingUndo m_undo;
    // Declared after m_app and m_host, which it is built from, so both exist before it does.
    CGraphModel m_model{m_app, m_host};
};
