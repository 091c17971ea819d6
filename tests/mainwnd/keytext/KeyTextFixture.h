/*
 * Builds the stage that the key-text tests work on. EmitterFixture's setup runs first, then SetUp
 * adds one layer holding the mouse emitter at index 0, emitter 1, a deflector and a blocker, and
 * points each of them back at that layer. CRecordingUndo is the undo sink handed to imports: it
 * keeps only the kind, index and group of each push in call order, and its undo, redo and drop
 * calls do nothing. AddKey, AddMovingOffset and SetOffsetFromFrame1 build key tracks, and the two
 * offset helpers refresh the layer's offset at the current frame once the keys are replaced.
 */
#pragma once

// A 320 x 240 stage at 30 frames a second with one layer: the mouse emitter, emitter 1, a
// deflector and a blocker; emitter 1 is selected. Undo entries are recorded by kind.

#include <memory>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/keys/Key.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/StageContent.h"
#include "model/project/UndoOperations.h"
#include "tests/model/EmitterFixture.h"

class CRecordingUndo : public CUndoOperations
{
public:
    // One recorded push; the defaulted == lets a test compare the whole sequence with a single
    // EXPECT_EQ on the vector.
    struct CEntry
    {
        int kind;
        int index;
        int newGroup;
        bool operator==(const CEntry&) const = default;
    };

    void PushEmitterUndo(const CEmitter&, int kind, int index, int newGroup) override
    {
        m_entries.push_back({kind, index, newGroup});
    }
    void PushDeflectorUndo(const CDeflector&, int kind, int index, int newGroup) override
    {
        m_entries.push_back({kind, index, newGroup});
    }
    void PushBlockerUndo(const CBlocker&, int kind, int index, int newGroup) override
    {
        m_entries.push_back({kind, index, newGroup});
    }
    // Layer pushes take no group argument, so they are recorded with newGroup 1, the value the
    // tests expect for layer entries.
    void PushLayerUndo(const CLayer&, int kind, int index) override { m_entries.push_back({kind, index, 1}); }
    void Undo() override {}
    void Redo() override {}
    // Nothing is ever replayed from this object, so both queries answer false.
    bool CanUndo() const override { return false; }
    bool CanRedo() const override { return false; }
    void DropLastEmitterUndo() override {}
    void DropLastDeflectorUndo() override {}
    void DropLastBlockerUndo() override {}

    // One entry per push, in call order; nothing clears it, so a test sees every push made since
    // SetUp.
    std::vector<CEntry> m_entries;
};

class KeyTextFixture : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        // Formatted key data shows this as the Units Per Second line, for example 30 in the
        // clipboard block.
        m_app.m_frameRate = 30;
        m_app.m_keysCurved = 0;
        auto layer = std::make_unique<CLayer>();
        auto mouse = std::make_unique<CEmitter>(0.0f, 0.0f);
        mouse->m_layer = layer.get();
        layer->m_emitters.push_back(std::move(mouse));
        // The mouse emitter must stay at index 0 so that Emitter() and m_selEmitter 1 both reach
        // the ordinary emitter.
        layer->m_hasMouseEmitter = 1;
        auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        emitter->m_layer = layer.get();
        layer->m_emitters.push_back(std::move(emitter));
        layer->m_deflectors.push_back(std::make_unique<CDeflector>(0.0f, 0.0f));
        layer->m_deflectors.back()->m_layer = layer.get();
        layer->m_blockers.push_back(std::make_unique<CBlocker>(0.0f, 0.0f));
        layer->m_blockers.back()->m_layer = layer.get();
        m_stage.m_layers.push_back(std::move(layer));
        // Half of these, (160, 120), is the stage centre that rows are measured from: a key at (0,
        // 0) exports as row (160, 120).
        m_stage.m_stageWidth = 320;
        m_stage.m_stageHeight = 240;
        // Index 1 is the ordinary emitter, which ChooseKeyTextTarget maps to the Emitter target
        // when no layer mode is on.
        m_stage.m_selEmitter = 1;
    }

    CLayer& Layer() { return *m_stage.m_layers[0]; }
    CEmitter& Emitter() { return *Layer().m_emitters[1]; }

    // A position key with its straight flag.
    static void AddKey(CKeyTrack& track, int frame, float x, float y, bool straight)
    {
        auto key = std::make_unique<CKey>();
        key->m_frame = frame;
        key->m_x = x;
        key->m_y = y;
        // The flag is stored as an int, 1 for straight and 0 otherwise.
        key->m_linear = straight ? 1 : 0;
        track.push_back(std::move(key));
    }

    // Offset keys (0, 0) at 0 and (20, -10) at 10: the offset is (2f, -f) at frame f up to 10.
    void AddMovingOffset()
    {
        Layer().m_offsetKeys.clear();
        AddKey(Layer().m_offsetKeys, 0, 0.0f, 0.0f, true);
        AddKey(Layer().m_offsetKeys, 10, 20.0f, -10.0f, true);
        Layer().m_offsetKeys[0]->m_curved = 1;
        // Refreshes the layer's offset fields from the new keys at the current frame, so a test
        // that reads m_offsetX afterwards sees the new track.
        Layer().UpdateOffset(m_app.m_currentFrame);
    }

    // Offset keys (0, 0) at 0 and (x, y) at 1: the offset is (x, y) from frame 1 on.
    void SetOffsetFromFrame1(float x, float y)
    {
        Layer().m_offsetKeys.clear();
        AddKey(Layer().m_offsetKeys, 0, 0.0f, 0.0f, true);
        AddKey(Layer().m_offsetKeys, 1, x, y, true);
        Layer().m_offsetKeys[0]->m_curved = 1;
        Layer().UpdateOffset(m_app.m_currentFrame);
    }

    // The project content that ExportRows, ImportRows and ChooseKeyTextTarget read and change.
    CStageContent m_stage;
    // Passed as the undo pointer to imports whose pushes a test checks; tests that pass nullptr
    // leave it empty.
    CRecordingUndo m_undo;
};
