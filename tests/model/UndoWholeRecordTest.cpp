// Undo and redo give an emitter back whole: its settings, position keys, line points with their
// keys and all its tracks, compared as the emitter's archive record. The emitters here hold what
// their tracks give at the current frame, as a restored one does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ArchiveBytes.h"
#include "EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "model/project/StageContent.h"
#include "model/project/StageDeletion.h"
#include "model/project/UndoController.h"
#include "model/project/UndoViews.h"

namespace
{

// The emitter's record. The type index would name the project type that a restore copies
// anew, so the emitter is written without its type here; the type is compared apart.
std::vector<std::uint8_t> RecordWithoutType(CEmitter& emitter)
{
    CEmitterType* type = std::exchange(emitter.m_emitterType, nullptr);
    const int typeIndex = std::exchange(emitter.m_typeIndex, 0);
    std::vector<std::uint8_t> record = StoreObject(emitter);
    emitter.m_emitterType = type;
    emitter.m_typeIndex = typeIndex;
    return record;
}

class UndoWholeRecordTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_maxUndo = 20;
        m_stage.m_layers.push_back(std::make_unique<CLayer>());
    }

    CLayer& Layer() { return *m_stage.m_layers.front(); }

    // A line emitter of a project type of its own, with two position keys, three keyed line
    // points and animated tracks, evaluated at the current frame; not recorded.
    CEmitter& PutEmitter()
    {
        auto type = std::make_unique<CEmitterType>();
        type->m_name = "Sparks";
        type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        auto emitter = std::make_unique<CEmitter>(12.0f, -4.0f);
        emitter->m_name = "Fountain";
        emitter->m_shape = EMITTER_SHAPE_LINE;
        emitter->SetTrackKey(0, PROP_VELOCITY, 1.5f);
        emitter->m_emitAtPoints = 3;
        emitter->m_tintRed = 200;
        emitter->m_seed = 0xCAFEF00D;
        emitter->SetPositionKey(0, 12.0f, -4.0f);
        emitter->SetPositionKey(20, 40.0f, 15.0f);
        for (const auto& [x, y] : {std::pair{-30.0f, 2.0f}, std::pair{0.0f, -6.0f}, std::pair{25.0f, 9.0f}})
        {
            auto point = std::make_unique<CEPoint>(x, y);
            point->SetKey(0, x, y);
            point->SetKey(10, x + 3.0f, y - 2.0f);
            emitter->m_linePoints.push_back(std::move(point));
        }
        emitter->SetTrackKey(8, PROP_SIZE, 2.5f);
        emitter->SetTrackKey(16, PROP_EMISSION_ANGLE, 75.0f);
        emitter->SetTrackKey(5, PROP_RADIUS_Y, 33.0f);
        emitter->m_emitterType = type.get();
        emitter->RebuildSingleParticleStates();
        emitter->RebuildAccumulators();
        emitter->m_layer = &Layer();
        emitter->EvaluateAtFrame(m_app.m_currentFrame, 1, 1.0f);
        m_app.m_projectEmitterTypes.push_back(std::move(type));
        Layer().m_emitters.push_back(std::move(emitter));
        return *Layer().m_emitters.back();
    }

    // Every kind of content changes: settings, position, position keys, line points and their
    // keys, and tracks; then the emitter is evaluated again.
    void ChangeEverything(CEmitter& emitter)
    {
        emitter.m_name = "Geyser";
        emitter.SetTrackKey(0, PROP_VELOCITY, 2.5f);
        emitter.SetPositionKey(0, 30.0f, 7.0f);
        emitter.SetPositionKey(20, 44.0f, 11.0f);
        emitter.SetPositionKey(35, 60.0f, 0.0f);
        emitter.m_linePoints.pop_back();
        emitter.m_linePoints[0]->SetKey(10, -20.0f, 4.0f);
        emitter.m_linePoints[0]->SetKey(15, -18.0f, 5.0f);
        emitter.SetTrackKey(8, PROP_SIZE, 3.5f);
        emitter.SetTrackKey(12, PROP_LIFE, 0.5f);
        emitter.DeleteTrackKey(5, PROP_RADIUS_Y);
        emitter.EvaluateAtFrame(m_app.m_currentFrame, 1, 1.0f);
    }

    void ExpectEmitterAt(int index, const std::vector<std::uint8_t>& record, float x, float y, const char* what)
    {
        ASSERT_LT(static_cast<std::size_t>(index), Layer().m_emitters.size()) << what;
        CEmitter& emitter = *Layer().m_emitters[static_cast<std::size_t>(index)];
        EXPECT_EQ(RecordWithoutType(emitter), record) << what;
        EXPECT_EQ(emitter.m_x, x) << what;
        EXPECT_EQ(emitter.m_y, y) << what;
        ASSERT_NE(emitter.m_emitterType, nullptr) << what;
        EXPECT_EQ(emitter.m_emitterType->m_name, "Sparks") << what;
        EXPECT_EQ(emitter.m_emitterType->m_particleTypes.size(), 1u) << what;
    }

    CStageContent m_stage;
    CModelUndoViews m_views{m_app, m_stage};
    CUndoController m_undo{m_app, m_stage, m_views};
};

TEST_F(UndoWholeRecordTest, UndoAndRedoOfAChangeGiveBackTheWholeEmitter)
{
    CEmitter& emitter = PutEmitter();
    const std::vector<std::uint8_t> before = RecordWithoutType(emitter);
    m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, 0, 1);
    ChangeEverything(emitter);
    const std::vector<std::uint8_t> after = RecordWithoutType(emitter);
    ASSERT_NE(after, before);
    m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_AFTER, 0, 1);

    m_undo.Undo();
    ExpectEmitterAt(0, before, 12.0f, -4.0f, "undone");

    m_undo.Redo();
    ExpectEmitterAt(0, after, 30.0f, 7.0f, "redone");
}

TEST_F(UndoWholeRecordTest, UndoOfADeletionGivesBackTheWholeEmitter)
{
    CEmitter& emitter = PutEmitter();
    const std::vector<std::uint8_t> record = RecordWithoutType(emitter);
    m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_DELETED, 0, 1);
    m_stage.m_selEmitter = 0;
    DeleteSelectedEmitter(m_app, m_stage, 1);
    ASSERT_TRUE(Layer().m_emitters.empty());

    m_undo.Undo();
    ExpectEmitterAt(0, record, 12.0f, -4.0f, "undone");
}

} // namespace
