// The undo history: recording, trimming to the "Undo history" limit, the walks back and forward
// over whole groups, changes of several objects, layer-key entries, and the emitter types and
// shapes that restored emitters share with the project.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EmitterFixture.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/drawing/MultiTexture.h"
#include "model/project/StageContent.h"
#include "model/project/StageDeletion.h"
#include "model/project/UndoController.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoViews.h"

namespace
{

// Drives CUndoController over one CStageContent with an undo limit of 20; the helpers record
// placing, moving and deleting emitters the way the editor's commands would, and
// ExpectConsistentHistory checks the history's stores after a scenario.
class UndoTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        // 20 is above the entry count of every scenario that keeps this limit; tests that need
        // trimming lower it themselves.
        m_app.m_maxUndo = 20;
        // The stage starts with one layer, which Layer() finds through m_currentLayer.
        AddLayer();
    }

    CLayer& AddLayer()
    {
        m_stage.m_layers.push_back(std::make_unique<CLayer>());
        return *m_stage.m_layers.back();
    }

    // Follows m_currentLayer, so after a test switches layer it returns the new current one.
    CLayer& Layer() { return *m_stage.m_layers[static_cast<std::size_t>(m_stage.m_currentLayer)]; }
    CUndoHistory& History() { return m_app.m_undoHistory; }

    // A project shape of one 1x1 grey frame of the given value.
    CMultiTexture* AddProjectShape(std::uint8_t value)
    {
        auto shape = std::make_unique<CMultiTexture>();
        auto frame = std::make_unique<CTexture>();
        frame->m_width = 1;
        frame->m_height = 1;
        frame->m_bytesPerLine = 4;
        // The first byte holds the value, so a restored shape can be told by content once the
        // pointer has changed.
        frame->m_pixels = {value, 0, 0, 0};
        shape->m_frames.push_back(std::move(frame));
        m_app.m_projectShapes.push_back(std::move(shape));
        return m_app.m_projectShapes.back().get();
    }

    // An emitter appended to the current layer with its own project emitter type, whose one
    // particle type shows `shape`; not recorded.
    CEmitter& PutEmitter(const std::string& name, float x, CMultiTexture* shape = nullptr)
    {
        // Each emitter gets a type of its own in the project list, so IsProjectType can tell a
        // project type from a snapshot's copy.
        auto type = std::make_unique<CEmitterType>();
        type->m_name = name;
        type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        type->m_particleTypes.back()->m_shape = shape;
        auto emitter = std::make_unique<CEmitter>(x, 0.0f);
        emitter->m_name = name;
        emitter->m_emitterType = type.get();
        emitter->RebuildSingleParticleStates();
        emitter->RebuildAccumulators();
        // Set so that restored copies can be checked against the same layer.
        emitter->m_layer = &Layer();
        m_app.m_projectEmitterTypes.push_back(std::move(type));
        Layer().m_emitters.push_back(std::move(emitter));
        return *Layer().m_emitters.back();
    }

    // Placing an emitter on the stage: it is recorded as added once complete.
    CEmitter& AddEmitter(const std::string& name, float x, CMultiTexture* shape = nullptr)
    {
        CEmitter& emitter = PutEmitter(name, x, shape);
        // Recorded at the index it now has, the last one; the last argument 1 opens a new group,
        // while 0 joins the group before.
        m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_ADDED, LastIndex(Layer().m_emitters), 1);
        return emitter;
    }

    // Moving an emitter: before entry, the change, after entry.
    void MoveEmitter(int index, float x)
    {
        CEmitter& emitter = *Layer().m_emitters[static_cast<std::size_t>(index)];
        // A before snapshot, the change, then an after snapshot; one Undo walks back over both
        // entries.
        m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, index, 1);
        emitter.m_x = x;
        m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_AFTER, index, 1);
    }

    void DeleteEmitter(int index)
    {
        // Recorded before the deletion, while the snapshot can still read the emitter, which is
        // then taken through m_selEmitter.
        m_undo.PushEmitterUndo(*Layer().m_emitters[static_cast<std::size_t>(index)], UNDO_EMITTER_DELETED, index, 1);
        m_stage.m_selEmitter = index;
        DeleteSelectedEmitter(m_app, m_stage, 1);
    }

    template <class T>
    static int LastIndex(const std::vector<std::unique_ptr<T>>& items)
    {
        // Gives -1 for an empty list.
        return static_cast<int>(items.size()) - 1;
    }

    // "name@x" of each emitter of the current layer.
    std::vector<std::string> Emitters()
    {
        std::vector<std::string> result;
        for (const auto& emitter : Layer().m_emitters)
            result.push_back(emitter->m_name + "@" + std::to_string(static_cast<int>(emitter->m_x)));
        return result;
    }

    bool IsProjectType(const CEmitterType* type) const
    {
        return std::any_of(m_app.m_projectEmitterTypes.begin(), m_app.m_projectEmitterTypes.end(),
                           [type](const auto& candidate) { return candidate.get() == type; });
    }

    bool IsProjectShape(const CMultiTexture* shape) const
    {
        return std::any_of(m_app.m_projectShapes.begin(), m_app.m_projectShapes.end(),
                           [shape](const auto& candidate) { return candidate.get() == shape; });
    }

    // Every store holds one snapshot per entry of its kinds, and the positions stay within.
    void ExpectConsistentHistory()
    {
        CUndoHistory& history = History();
        // Indexes by StoreOfKind: 0 emitters, 1 deflectors, 2 blockers, 3 layers, as compared
        // below.
        std::size_t perStore[4] = {};
        for (const int kind : history.m_undoKinds)
            ++perStore[static_cast<int>(StoreOfKind(kind))];
        EXPECT_EQ(perStore[0], history.m_undoEmitters.size());
        EXPECT_EQ(perStore[1], history.m_undoDeflectors.size());
        EXPECT_EQ(perStore[2], history.m_undoBlockers.size());
        EXPECT_EQ(perStore[3], history.m_undoLayers.size());
        // m_undoPos is -1 when nothing is left to undo, and never reaches the entry count.
        EXPECT_LT(history.m_undoPos, history.EntryCount());
        EXPECT_LT(history.m_undoEmitterPos, static_cast<int>(history.m_undoEmitters.size()));
        if (history.EntryCount() > 0)
        {
            // The oldest entry always opens a group, trimming included.
            EXPECT_EQ(history.m_undoGroupStarts.front(), 1);
        }
    }

    // Declared before m_views and m_undo, which are built from it.
    CStageContent m_stage;
    CModelUndoViews m_views{m_app, m_stage};
    CUndoController m_undo{m_app, m_stage, m_views};
};

using Strings = std::vector<std::string>;
using Kinds = std::vector<int>;

TEST_F(UndoTest, WithLimitTwoAThirdActionDropsTheOldestAddition)
{
    m_app.m_maxUndo = 2;
    // Limit 2: A's addition, B's addition, then A's move as a before and an after.
    AddEmitter("A", 10);
    AddEmitter("B", 20);
    MoveEmitter(0, 15);

    // The move's pair counts as one step, so only A's addition, the oldest, is dropped.
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_ADDED, UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
    ExpectConsistentHistory();

    m_undo.Undo();
    m_undo.Undo();
    // The move is undone, then B's addition; A's addition is gone from the history, so A stays.
    EXPECT_EQ(Emitters(), (Strings{"A@10"}));
    EXPECT_FALSE(m_undo.CanUndo());
}

TEST_F(UndoTest, WithLimitTwoAnAdditionRemovesAnOldChangeAsAWhole)
{
    m_app.m_maxUndo = 2;
    // E is placed without an entry, so only its move is in the history.
    PutEmitter("E", 10);
    MoveEmitter(0, 30);
    AddEmitter("X", 40);
    AddEmitter("Y", 50);

    // The two additions push the move out, and its before and after go together along with their
    // snapshots.
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_ADDED, UNDO_EMITTER_ADDED}));
    EXPECT_EQ(History().m_undoEmitters.size(), 2u);
    ExpectConsistentHistory();

    m_undo.Undo();
    m_undo.Undo();
    m_undo.Undo();
    // The third Undo finds nothing, so E keeps the moved x of 30.
    EXPECT_EQ(Emitters(), (Strings{"E@30"}));
    EXPECT_EQ(History().m_undoPos, -1);
}

TEST_F(UndoTest, LoweringTheLimitShrinksTheHistoryAtTheNextGroup)
{
    for (int i = 0; i < 6; ++i)
        AddEmitter("E" + std::to_string(i), static_cast<float>(i));
    MoveEmitter(0, 100);
    // Six additions and the move's two entries.
    ASSERT_EQ(History().EntryCount(), 8);

    m_app.m_maxUndo = 2;
    // The lowered limit takes effect only as this new group is recorded.
    AddEmitter("F", 9);

    // Only the newest completed change and the new addition are left.
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER, UNDO_EMITTER_ADDED}));
    ExpectConsistentHistory();
    while (m_undo.CanUndo())
        m_undo.Undo();
    // F goes and E0 goes back to 0, but the six additions are gone, so no further Undo removes
    // them.
    EXPECT_EQ(Emitters(), (Strings{"E0@0", "E1@1", "E2@2", "E3@3", "E4@4", "E5@5"}));
}

TEST_F(UndoTest, APendingBeforeGroupSurvivesTheSmallestLimit)
{
    // Even a limit of 0 keeps the newest change pair, which is what the single Undo walks back.
    m_app.m_maxUndo = 0;
    AddEmitter("A", 10);
    MoveEmitter(0, 20);

    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
    m_undo.Undo();
    EXPECT_EQ(Emitters(), (Strings{"A@10"}));
}

TEST_F(UndoTest, ANewGroupAfterUndoDiscardsTheRedoTailWithItsSnapshots)
{
    PutEmitter("E", 10);
    MoveEmitter(0, 30);
    // The move is undone, which leaves its before and after as a redo tail.
    m_undo.Undo();
    ASSERT_EQ(Emitters(), (Strings{"E@10"}));
    ASSERT_TRUE(m_undo.CanRedo());

    AddEmitter("X", 40);
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_ADDED}));
    // One snapshot left: the tail's two snapshots went with their entries.
    EXPECT_EQ(History().m_undoEmitters.size(), 1u);
    EXPECT_FALSE(m_undo.CanRedo());
    ExpectConsistentHistory();

    // Nothing is left to redo, so the stage stays as it was.
    m_undo.Redo();
    EXPECT_EQ(Emitters(), (Strings{"E@10", "X@40"}));
}

TEST_F(UndoTest, RedoOfAChangeAppliesTheAfterSnapshot)
{
    PutEmitter("E", 10);
    MoveEmitter(0, 30);
    m_undo.Undo();
    EXPECT_EQ(Emitters(), (Strings{"E@10"}));

    m_undo.Redo();
    EXPECT_EQ(Emitters(), (Strings{"E@30"}));
    // Position 1 is the after entry, the last of the two.
    EXPECT_EQ(History().m_undoPos, 1);
    EXPECT_FALSE(m_undo.CanRedo());
}

TEST_F(UndoTest, AnAfterEntryWithoutItsBeforeRecordsNothing)
{
    CEmitter& emitter = AddEmitter("X", 40);
    m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_AFTER, 0, 1);
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_ADDED}));

    // The same holds for the other object kinds: an unpaired "after" would make Undo take the
    // addition before it for the change and delete the object.
    CDeflector deflector(5, 5);
    m_undo.PushDeflectorUndo(deflector, UNDO_DEFLECTOR_AFTER, 0, 1);
    m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, 0, 1);
    // A pending emitter before does not pair a deflector after, so this one is dropped as well.
    m_undo.PushDeflectorUndo(deflector, UNDO_DEFLECTOR_AFTER, 0, 1);
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_ADDED, UNDO_EMITTER_BEFORE}));
    ExpectConsistentHistory();
}

TEST_F(UndoTest, AChangeOfSeveralObjectsReturnsEachToItsOwnState)
{
    PutEmitter("A", 10);
    PutEmitter("B", 20);
    PutEmitter("C", 30);
    // One command moves A and C (every selected emitter): one group of befores, one of afters.
    m_undo.PushEmitterUndo(*Layer().m_emitters[0], UNDO_EMITTER_BEFORE, 0, 1);
    // 0 joins the group A's before opened, so both befores form one group.
    m_undo.PushEmitterUndo(*Layer().m_emitters[2], UNDO_EMITTER_BEFORE, 2, 0);
    Layer().m_emitters[0]->m_x = 11;
    Layer().m_emitters[2]->m_x = 33;
    m_undo.PushEmitterUndo(*Layer().m_emitters[0], UNDO_EMITTER_AFTER, 0, 1);
    // Likewise the two afters form one group.
    m_undo.PushEmitterUndo(*Layer().m_emitters[2], UNDO_EMITTER_AFTER, 2, 0);

    m_undo.Undo();
    EXPECT_EQ(Emitters(), (Strings{"A@10", "B@20", "C@30"}));
    EXPECT_EQ(History().m_undoPos, -1);
    // One Undo walks back both groups, so both positions fall to -1.
    EXPECT_EQ(History().m_undoEmitterPos, -1);

    m_undo.Redo();
    EXPECT_EQ(Emitters(), (Strings{"A@11", "B@20", "C@33"}));
    // Four entries and four emitter snapshots, so both positions end at index 3.
    EXPECT_EQ(History().m_undoPos, 3);
    EXPECT_EQ(History().m_undoEmitterPos, 3);

    m_undo.Undo();
    EXPECT_EQ(Emitters(), (Strings{"A@10", "B@20", "C@30"}));
}

TEST_F(UndoTest, OneCommandThatDeletesSeveralEmittersIsUndoneAtOnce)
{
    AddEmitter("A", 10);
    PutEmitter("B", 20);
    PutEmitter("C", 30);
    // Deleting B and C: each goes from index 1 as the following emitters move down.
    for (int i = 0; i < 2; ++i)
    {
        // Both deletions are taken from index 1; only the first opens a group, so one Undo puts
        // back both.
        m_undo.PushEmitterUndo(*Layer().m_emitters[1], UNDO_EMITTER_DELETED, 1, i == 0 ? 1 : 0);
        m_stage.m_selEmitter = 1;
        DeleteSelectedEmitter(m_app, m_stage, 1);
    }
    ASSERT_EQ(Emitters(), (Strings{"A@10"}));

    m_undo.Undo();
    EXPECT_EQ(Emitters(), (Strings{"A@10", "B@20", "C@30"}));
    // Position 0 is A's addition, the next step back.
    EXPECT_EQ(History().m_undoPos, 0);

    m_undo.Redo();
    EXPECT_EQ(Emitters(), (Strings{"A@10"}));
}

TEST_F(UndoTest, RestoredEmittersShowProjectShapesAndOwnProjectTypes)
{
    CMultiTexture* spark = AddProjectShape(7);
    AddEmitter("A", 10, spark);
    // The deletion is entry 1, after the addition at entry 0.
    DeleteEmitter(0);
    // The last user of the shape is gone, so the project lost the type and the shape.
    ASSERT_TRUE(m_app.m_projectEmitterTypes.empty());
    ASSERT_TRUE(m_app.m_projectShapes.empty());

    for (int round = 0; round < 2; ++round)
    {
        m_undo.Undo();
        ASSERT_EQ(Emitters(), (Strings{"A@10"}));
        const CEmitter& restored = *Layer().m_emitters[0];
        EXPECT_EQ(restored.m_layer, &Layer());
        EXPECT_EQ(restored.m_layerRelative, 1);
        // The restored emitter uses a type in the project list, with the shape put back there too.
        ASSERT_TRUE(IsProjectType(restored.m_emitterType));
        ASSERT_EQ(m_app.m_projectShapes.size(), 1u);
        const CMultiTexture* shape = restored.m_emitterType->m_particleTypes[0]->m_shape;
        EXPECT_TRUE(IsProjectShape(shape));
        EXPECT_EQ(shape->m_frames[0]->m_pixels[0], 7);
        // The snapshot keeps its own type and shape.
        const CEmitterUndoRecord& record = *History().m_undoEmitters[1];
        EXPECT_NE(record.EmitterType(), restored.m_emitterType);
        EXPECT_NE(record.EmitterType()->m_particleTypes[0]->m_shape, shape);

        // Redo deletes A again and takes its type and shape out once more; the second round shows
        // the snapshot serves again after that.
        m_undo.Redo();
        EXPECT_TRUE(Emitters().empty());
        EXPECT_TRUE(m_app.m_projectEmitterTypes.empty());
        EXPECT_TRUE(m_app.m_projectShapes.empty());
    }

    // Back to before the addition, and forward again: the addition's own snapshot serves.
    m_undo.Undo();
    m_undo.Undo();
    EXPECT_TRUE(Emitters().empty());
    m_undo.Redo();
    ASSERT_EQ(Emitters(), (Strings{"A@10"}));
    const CEmitterType* type = Layer().m_emitters[0]->m_emitterType;
    // Clearing empties every entry and snapshot and sets the position back to -1.
    m_app.ClearUndoHistory();
    EXPECT_EQ(History().EntryCount(), 0);
    EXPECT_TRUE(History().m_undoEmitters.empty());
    EXPECT_EQ(History().m_undoPos, -1);
    // The project's type and shape do not depend on the snapshots that are gone.
    ASSERT_TRUE(IsProjectType(type));
    EXPECT_TRUE(IsProjectShape(type->m_particleTypes[0]->m_shape));
    EXPECT_EQ(type->m_particleTypes[0]->m_shape->m_frames[0]->m_pixels[0], 7);
}

TEST_F(UndoTest, ARestoredEmitterSharesAShapeThatTheProjectStillHas)
{
    CMultiTexture* spark = AddProjectShape(9);
    AddEmitter("A", 10, spark);
    AddEmitter("B", 20, spark);
    // B still shows spark, so the project keeps the shape through the deletion.
    DeleteEmitter(0);
    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);

    m_undo.Undo();
    ASSERT_EQ(Emitters(), (Strings{"A@10", "B@20"}));
    EXPECT_EQ(m_app.m_projectShapes.size(), 1u);
    // The restored A points at the very shape the project has, and no second copy is added.
    EXPECT_EQ(Layer().m_emitters[0]->m_emitterType->m_particleTypes[0]->m_shape, spark);
}

TEST_F(UndoTest, DeflectorsAndBlockersAreAddedDeletedAndChangedAgain)
{
    CLayer& layer = Layer();
    layer.m_deflectors.push_back(std::make_unique<CDeflector>(10, 0));
    layer.m_deflectors.back()->m_layer = &layer;
    // Entries: deflector added, blocker added, deflector change, blocker deleted.
    m_undo.PushDeflectorUndo(*layer.m_deflectors.back(), UNDO_DEFLECTOR_ADDED, 0, 1);
    layer.m_blockers.push_back(std::make_unique<CBlocker>(20, 0));
    layer.m_blockers.back()->m_layer = &layer;
    m_undo.PushBlockerUndo(*layer.m_blockers.back(), UNDO_BLOCKER_ADDED, 0, 1);

    m_undo.PushDeflectorUndo(*layer.m_deflectors[0], UNDO_DEFLECTOR_BEFORE, 0, 1);
    layer.m_deflectors[0]->m_bounce = 0.5f;
    m_undo.PushDeflectorUndo(*layer.m_deflectors[0], UNDO_DEFLECTOR_AFTER, 0, 1);

    m_undo.PushBlockerUndo(*layer.m_blockers[0], UNDO_BLOCKER_DELETED, 0, 1);
    m_stage.m_selBlocker = 0;
    DeleteSelectedBlocker(m_stage, 1);
    ASSERT_TRUE(layer.m_blockers.empty());

    // The first Undo puts the blocker back, linked to its layer, marked for rebuild and selected.
    m_undo.Undo();
    ASSERT_EQ(layer.m_blockers.size(), 1u);
    const CBlocker& blocker = *layer.m_blockers[0];
    EXPECT_EQ(blocker.m_x, 20.0f);
    EXPECT_EQ(blocker.m_layer, &layer);
    EXPECT_EQ(blocker.m_bgLayer, &layer);
    EXPECT_EQ(blocker.m_needsRebuild, 1);
    EXPECT_EQ(m_stage.m_selBlocker, 0);

    m_undo.Undo();
    ASSERT_EQ(layer.m_deflectors.size(), 1u);
    // The second Undo returns the bounce to its value before the change.
    EXPECT_EQ(layer.m_deflectors[0]->m_bounce, 1.0f);
    EXPECT_EQ(layer.m_deflectors[0]->m_layer, &layer);

    m_undo.Undo();
    // The last two Undos remove both additions, leaving nothing to undo.
    m_undo.Undo();
    EXPECT_TRUE(layer.m_deflectors.empty());
    EXPECT_TRUE(layer.m_blockers.empty());
    EXPECT_FALSE(m_undo.CanUndo());

    // Three Redos give back both additions and the change; the fourth deletes the blocker again.
    for (int i = 0; i < 3; ++i)
        m_undo.Redo();
    ASSERT_EQ(layer.m_deflectors.size(), 1u);
    EXPECT_EQ(layer.m_deflectors[0]->m_bounce, 0.5f);
    EXPECT_EQ(layer.m_blockers.size(), 1u);
    m_undo.Redo();
    EXPECT_TRUE(layer.m_blockers.empty());
    EXPECT_FALSE(m_undo.CanRedo());
    ExpectConsistentHistory();
}

TEST_F(UndoTest, DropRemovesOnlyTheNewestGroupOfItsObjectKind)
{
    AddEmitter("A", 10);
    CEmitter& emitter = *Layer().m_emitters[0];
    m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, 0, 1);

    // There is no deflector entry, so nothing is dropped.
    m_undo.DropLastDeflectorUndo();
    EXPECT_EQ(History().EntryCount(), 2);

    // Only the pending emitter before goes, and both positions fall back to the addition at 0.
    m_undo.DropLastEmitterUndo();
    EXPECT_EQ(History().m_undoKinds, (Kinds{UNDO_EMITTER_ADDED}));
    EXPECT_EQ(History().m_undoPos, 0);
    EXPECT_EQ(History().m_undoEmitterPos, 0);
    ExpectConsistentHistory();
}

// A value track's value at frame f between its keys (f0, v0) and (f1, v1): the straight line
// through them.
float OnLine(int f, int f0, float v0, int f1, float v1)
{
    // For example (27, 0, 40, 50, 60) gives 40 + 27 * 20 / 50 = 50.8.
    return v0 + static_cast<float>(f - f0) * (v1 - v0) / static_cast<float>(f1 - f0);
}

// Every snapshot below holds the values of frame 50; whichever walk puts an object back, it shows
// what its tracks give at the current frame, 27, as a save would write it.
TEST_F(UndoTest, RestoredObjectsHoldWhatTheirTracksGiveAtTheCurrentFrame)
{
    CLayer& layer = Layer();
    CEmitter& ring = PutEmitter("Ring", 10);
    ring.m_shape = EMITTER_SHAPE_ELLIPSE;
    ring.SetTrackKey(0, PROP_RADIUS_X, 40.0f);
    ring.SetTrackKey(50, PROP_RADIUS_X, 60.0f);
    ring.SetTrackKey(0, PROP_EMISSION_ANGLE, 20.0f);
    ring.SetTrackKey(50, PROP_EMISSION_ANGLE, 100.0f);
    // Each object holds its frame-50 value, while the current frame is 27 and each track gives
    // another value there.
    ring.m_radiusX = 60.0f;
    ring.m_emissionAngle = 100.0f;
    layer.m_deflectors.push_back(std::make_unique<CDeflector>(10, 0));
    CDeflector& wall = *layer.m_deflectors.back();
    wall.m_layer = &layer;
    wall.SetTrackKey(0, PROP_DEFLECTOR_ANGLE, 10.0f);
    wall.SetTrackKey(50, PROP_DEFLECTOR_ANGLE, -40.0f);
    wall.m_angle = -40.0f;
    layer.m_blockers.push_back(std::make_unique<CBlocker>(20, 0));
    CBlocker& shade = *layer.m_blockers.back();
    shade.m_layer = &layer;
    shade.SetTrackKey(0, PROP_BLOCKER_ANGLE, 5.0f);
    shade.SetTrackKey(50, PROP_BLOCKER_ANGLE, 90.0f);
    shade.m_angle = 90.0f;
    // At frame 27 the tracks give a radius of 50.8, an emission angle of 63.2, a deflector angle
    // of -17 and a blocker angle of 50.9.
    m_app.m_currentFrame = 27;
    const int ringIndex = LastIndex(layer.m_emitters);

    const auto expectFrame27 = [&](const char* walk) {
        ASSERT_EQ(layer.m_emitters.size(), static_cast<std::size_t>(ringIndex + 1)) << walk;
        ASSERT_EQ(layer.m_deflectors.size(), 1u) << walk;
        ASSERT_EQ(layer.m_blockers.size(), 1u) << walk;
        const CEmitter& emitter = *layer.m_emitters.back();
        EXPECT_FLOAT_EQ(emitter.m_radiusX, OnLine(27, 0, 40.0f, 50, 60.0f)) << walk;
        EXPECT_FLOAT_EQ(emitter.m_emissionAngle, OnLine(27, 0, 20.0f, 50, 100.0f)) << walk;
        EXPECT_FLOAT_EQ(layer.m_deflectors[0]->m_angle, OnLine(27, 0, 10.0f, 50, -40.0f)) << walk;
        EXPECT_FLOAT_EQ(layer.m_blockers[0]->m_angle, OnLine(27, 0, 5.0f, 50, 90.0f)) << walk;
    };

    // Three additions whose snapshots hold the frame-50 values, undone and redone before checking.
    m_undo.PushEmitterUndo(ring, UNDO_EMITTER_ADDED, ringIndex, 1);
    m_undo.PushDeflectorUndo(wall, UNDO_DEFLECTOR_ADDED, 0, 1);
    m_undo.PushBlockerUndo(shade, UNDO_BLOCKER_ADDED, 0, 1);
    for (int i = 0; i < 3; ++i)
        m_undo.Undo();
    for (int i = 0; i < 3; ++i)
        m_undo.Redo();
    expectFrame27("redo of the additions");

    // Changes whose "before" and "after" snapshots both hold the frame-50 values.
    layer.m_emitters.back()->m_radiusX = 60.0f;
    layer.m_emitters.back()->m_emissionAngle = 100.0f;
    layer.m_deflectors[0]->m_angle = -40.0f;
    layer.m_blockers[0]->m_angle = 90.0f;
    m_undo.PushEmitterUndo(*layer.m_emitters.back(), UNDO_EMITTER_BEFORE, ringIndex, 1);
    m_undo.PushEmitterUndo(*layer.m_emitters.back(), UNDO_EMITTER_AFTER, ringIndex, 1);
    m_undo.PushDeflectorUndo(*layer.m_deflectors[0], UNDO_DEFLECTOR_BEFORE, 0, 1);
    m_undo.PushDeflectorUndo(*layer.m_deflectors[0], UNDO_DEFLECTOR_AFTER, 0, 1);
    m_undo.PushBlockerUndo(*layer.m_blockers[0], UNDO_BLOCKER_BEFORE, 0, 1);
    m_undo.PushBlockerUndo(*layer.m_blockers[0], UNDO_BLOCKER_AFTER, 0, 1);
    for (int i = 0; i < 3; ++i)
        m_undo.Undo();
    expectFrame27("undo of the changes");
    for (int i = 0; i < 3; ++i)
        m_undo.Redo();
    expectFrame27("redo of the changes");

    // Again frame-50 values, now for the deletion snapshots.
    layer.m_emitters.back()->m_radiusX = 60.0f;
    layer.m_emitters.back()->m_emissionAngle = 100.0f;
    layer.m_deflectors[0]->m_angle = -40.0f;
    layer.m_blockers[0]->m_angle = 90.0f;
    DeleteEmitter(ringIndex);
    m_undo.PushDeflectorUndo(*layer.m_deflectors[0], UNDO_DEFLECTOR_DELETED, 0, 1);
    m_stage.m_selDeflector = 0;
    DeleteSelectedDeflector(m_stage, 1);
    m_undo.PushBlockerUndo(*layer.m_blockers[0], UNDO_BLOCKER_DELETED, 0, 1);
    m_stage.m_selBlocker = 0;
    DeleteSelectedBlocker(m_stage, 1);
    for (int i = 0; i < 3; ++i)
        m_undo.Undo();
    expectFrame27("undo of the deletions");
    ExpectConsistentHistory();
}

TEST_F(UndoTest, LayerKeyEntriesFollowALayerMovedDown)
{
    CLayer& moved = AddLayer();
    m_stage.m_currentLayer = 1;
    m_app.m_currentFrame = 10;
    // A before and after round a new offset key at frame 10 of layer 1.
    m_undo.PushLayerUndo(moved, UNDO_LAYER_BEFORE, -1);
    moved.SetOffsetKey(10, 40.0f, 50.0f);
    moved.UpdateOffset(10);
    m_undo.PushLayerUndo(moved, UNDO_LAYER_AFTER, -1);

    // The layers view moves layer 1 down.
    History().SwapLayerIndexes(1, 0);
    std::swap(m_stage.m_layers[0], m_stage.m_layers[1]);
    m_stage.m_currentLayer = 0;
    CLayer& other = *m_stage.m_layers[1];
    // A key on the other layer, which the Undo must leave as it is.
    other.SetOffsetKey(0, 7.0f, 7.0f);

    m_undo.Undo();
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    // Undo removes the frame-10 key again and makes index 0, where the moved layer now lies,
    // current.
    EXPECT_EQ(moved.m_offsetKeys.size(), 1u);
    // Evaluated at once, so the stage shows the restored offset.
    EXPECT_EQ(moved.m_offsetX, 0.0f);
    EXPECT_EQ(other.m_offsetKeys[0]->m_x, 7.0f);

    m_undo.Redo();
    // Redo puts the key back, and the evaluated offset is that key's 40, 50.
    EXPECT_EQ(moved.m_offsetKeys.size(), 2u);
    EXPECT_EQ(moved.m_offsetX, 40.0f);
    EXPECT_EQ(moved.m_offsetY, 50.0f);
}

TEST_F(UndoTest, UndoMakesTheEntrysLayerCurrent)
{
    AddEmitter("A", 10);
    AddLayer();
    // Layer 1 is current while the newest entry belongs to layer 0.
    m_stage.m_currentLayer = 1;

    m_undo.Undo();
    // Undo switches to layer 0 and removes A there.
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    EXPECT_TRUE(m_stage.m_layers[0]->m_emitters.empty());
}

TEST_F(UndoTest, EmitterEntriesFollowEmittersThatSwapPlaces)
{
    PutEmitter("A", 10);
    PutEmitter("B", 20);
    // B is moved from 20 to 25 while it is at index 1.
    MoveEmitter(1, 25);

    // The project tree moves B down one place.
    std::swap(Layer().m_emitters[0], Layer().m_emitters[1]);
    // The entries of layer 0 move with B to index 0.
    History().SwapEmitterIndexes(0, 0, 1);

    m_undo.Undo();
    // B goes back to 20 at its new place, and A is untouched.
    EXPECT_EQ(Emitters(), (Strings{"B@20", "A@10"}));
}

} // namespace
