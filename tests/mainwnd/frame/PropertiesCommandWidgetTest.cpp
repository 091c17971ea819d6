// The Properties command on a small project, with dialogs that edit and answer as told: the
// emitter's Cancel puts the project back from its snapshot and keeps the undo history, OK keeps
// the changes as one undo change, a snapshot that cannot be written or read, and the deflector's
// and blocker's undo brackets.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mainwnd/frame/PropertiesCommand.h"
#include "model/drawing/MultiTexture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/EPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "model/project/UndoController.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoViews.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/model/EmitterFixture.h"

namespace
{

// The stage emitter of the command: layer 1, index 1.
constexpr int kLayer = 1;
// Index 1 of the Sky layer is the Fountain, because BuildProject adds Lamp first; Fountain() reads
// it through these two constants.
constexpr int kEmitter = 1;
// SetUp makes this frame current and evaluates the emitters at it; EditLikeTheDialog moves the
// current frame to 2, so a later 17 shows that the command put it back.
constexpr int kFrame = 17;

// The stage's emitters evaluated at the frame, as the stage shows them.
void EvaluateEmitters(CStageContent& stage, int frame)
{
    // Every layer and every emitter in it is evaluated at the one frame, so their evaluated state
    // agrees with the frame, as it does when EditLikeTheDialog saves m_afterDialog at kFrame.
    for (auto& layer : stage.m_layers)
        for (auto& emitter : layer->m_emitters)
            emitter->EvaluateAtFrame(frame, 1, 1.0f);
}

// Stands in for the views the command drives: suspend, free, rebuild and tree go into m_calls in
// call order, so tests can check that order, while fill-only, shown frame, redraws, renames and
// the modified mark each go into a field of their own.
class FakeViews : public CPropertiesViews
{
public:
    // Drives the graph editor's model through the fixture's pointer, wheel, zoom and typed-number
    // calls and checks the keys, selection, axes and undo pairs it leaves. Each test picks a curve
    // with Target, or by pointing m_app.m_graphPropertyId and m_app.m_graphKeys at a curve and
    // calling Layout, and then presses, moves and releases through Drag or the model's own calls.
    // Pixel columns come from XOfFrame and rows from YOfValue, so each expected frame and value
    // follows from the axes' scales. Undo is read from m_undo.m_kinds and view side effects from
    // the m_host counters.
    FakeViews(CGlintmoteApp& app, CStageContent& stage) : m_app(app), m_stage(stage) {}

    // These three and RebuildTree only append a tag; the tests expect suspend, free, rebuild, tree
    // after a dialog has run, and suspend alone when nothing is selected.
    void SuspendPreview() override { m_calls.push_back("suspend"); }
    void FreeStageTextures() override { m_calls.push_back("free"); }
    void RebuildStageTextures() override { m_calls.push_back("rebuild"); }
    // Kept as state rather than logged, so FakeDialogs can read it while a dialog is open: the
    // tests expect true then and false once the command returns.
    void SetStageFillOnly(bool fillOnly) override { m_fillOnly = fillOnly; }
    // As the frame-number edit does: the frame becomes current and the stage shows the
    // objects there.
    void ShowFrameNumber(int frame) override
    {
        // Stays -1 unless the command asks for a frame; the Cancel test expects kFrame here.
        m_shownFrame = frame;
        m_app.m_currentFrame = frame;
        EvaluateEmitters(m_stage, frame);
    }
    // Counted rather than logged, so m_calls keeps only the four tags; an OK on a deflector or
    // blocker is expected to give 1, a Cancel 0, and the blocker that takes the lower layers'
    // background 2.
    void RedrawStage() override { ++m_redraws; }
    void RebuildTree() override { m_calls.push_back("tree"); }
    // Both renames write the same field, so it holds only the latest name; the bracket test clears
    // it before each case.
    void RenameDeflectorItem(const std::string& name) override { m_renamed = name; }
    void RenameBlockerItem(const std::string& name) override { m_renamed = name; }
    void MarkModified() override { m_modified = true; }

    CGlintmoteApp& m_app;
    CStageContent& m_stage;
    std::vector<std::string> m_calls;
    bool m_fillOnly = false;
    int m_shownFrame = -1;
    int m_redraws = 0;
    std::string m_renamed;
    bool m_modified = false;
};

// A dialog that runs `edit` on its object and answers OK or Cancel; it notes what it saw while
// open.
class FakeDialogs : public CEmitterDialogRunner, public CStageObjectDialogRunner
{
public:
    // Keeps the views so that Opened can copy their fill-only state at the moment a dialog opens.
    explicit FakeDialogs(FakeViews& views) : m_views(views) {}

    bool RunEmitterDialog(CEmitter& emitter, bool cancelDisabled) override
    {
        Opened(cancelDisabled);
        // Taken when the dialog opens and before any edit; the tests expect nullptr, so the
        // command detaches the emitter from its layer for the dialog's lifetime.
        m_emitterLayerWhileOpen = emitter.m_layer;
        // Without a set edit the dialog changes nothing and only answers m_ok.
        if (m_editEmitter)
            m_editEmitter(emitter);
        return m_ok;
    }
    bool RunDeflectorDialog(CDeflector& deflector) override
    {
        Opened(false);
        // A fixed new name lets the OK cases compare it with the name passed to
        // RenameDeflectorItem.
        deflector.m_name = "Renamed wall";
        return m_ok;
    }
    bool RunBlockerDialog(CBlocker& blocker) override
    {
        Opened(false);
        // The name is set before m_editBlocker, so an edit can still change it.
        blocker.m_name = "Renamed rock";
        if (m_editBlocker)
            m_editBlocker(blocker);
        return m_ok;
    }

    // Starts as false, which means Cancel; tests that need OK set it before RunCommand.
    bool m_ok = false;
    std::function<void(CEmitter&)> m_editEmitter;
    std::function<void(CBlocker&)> m_editBlocker;
    // Never reset between runs, so the bracket test counts 4 after its four cases, one for each
    // Cancel as well as each OK.
    int m_runs = 0;
    // Holds the flag of the latest dialog only; the deflector and blocker dialogs always pass
    // false through Opened.
    bool m_cancelDisabled = false;
    bool m_waitCursorWhileOpen = false;
    bool m_fillOnlyWhileOpen = false;
    const CLayer* m_emitterLayerWhileOpen = nullptr;

private:
    // Bookkeeping shared by all three dialogs: one more run, and a picture of the cursor and the
    // stage as the dialog opens.
    void Opened(bool cancelDisabled)
    {
        ++m_runs;
        m_cancelDisabled = cancelDisabled;
        // QGuiApplication::overrideCursor() returns nullptr when no override cursor is set, so
        // true here means some override cursor was active while the dialog was open.
        m_waitCursorWhileOpen = QGuiApplication::overrideCursor() != nullptr;
        m_fillOnlyWhileOpen = m_views.m_fillOnly;
    }

    FakeViews& m_views;
};

// The document's snapshot, spoilt as a test asks.
class FaultySnapshots : public CProjectSnapshotStore
{
public:
    // Wraps the document's own snapshot store, so an unspoilt Save and every Restore behave as the
    // real ones do.
    explicit FaultySnapshots(CGlintmoteDoc& doc) : m_store(doc) {}

    std::vector<std::uint8_t> Save() override
    {
        // Throws before any bytes are taken, which the command is expected to answer by disabling
        // Cancel without a message.
        if (m_failWrite)
            throw std::runtime_error("no room for the snapshot");
        std::vector<std::uint8_t> bytes = m_store.Save();
        if (m_truncate)
            bytes.resize(bytes.size() / 2);
        return bytes;
    }
    // The bytes pass through untouched; only Save is spoilt.
    void Restore(const std::vector<std::uint8_t>& snapshot) override { m_store.Restore(snapshot); }

    bool m_failWrite = false;
    bool m_truncate = false;

private:
    CDocumentSnapshotStore m_store;
};

// A copy of the undo history's parallel vectors and its position, so a whole history can be saved
// and compared in one EXPECT_EQ.
struct HistoryState
{
    std::vector<int> kinds;
    std::vector<int> indexes;
    std::vector<int> layers;
    std::vector<std::uint8_t> groupStarts;
    int position;
    // The defaulted comparison compares every member in declaration order, so one differing entry
    // or a moved position fails the test.
    bool operator==(const HistoryState&) const = default;
};

class PropertiesCommandTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        // The stage is attached before DeleteContents, so the clear and the rebuild that follows
        // act on m_stage.
        m_doc.AttachStage(&m_stage, nullptr);
        m_doc.DeleteContents();
        BuildProject();
        // The project as a read leaves it, so that its bytes are those of a reread.
        ASSERT_EQ(m_doc.LoadFromBytes(m_doc.SaveToBytes()), CControlledDocument::LoadResult::Loaded);
        m_stage.m_currentLayer = kLayer;
        m_stage.m_selEmitter = kEmitter;
        // The selection is written in two places, the stage's and the layer's own, both pointing
        // at the Fountain.
        m_stage.m_layers[kLayer]->m_selectedEmitter = kEmitter;
        m_app.m_currentFrame = kFrame;
        EvaluateEmitters(m_stage, kFrame);
        // Every emitter dialog makes the fixed edits of EditLikeTheDialog unless a test replaces
        // the lambda; the blocker dialog has its own m_editBlocker.
        m_dialogs.m_editEmitter = [this](CEmitter& emitter) { EditLikeTheDialog(emitter); };
    }

    // Each particle type gets one colour key (200, 100, 50) and one alpha key (255) and shares the
    // given shape pointer, which may be nullptr.
    CEmitterType& AddType(const std::string& name, const std::vector<std::string>& particleTypes,
                          CMultiTexture* shape)
    {
        auto type = std::make_unique<CEmitterType>();
        type->m_name = name;
        for (const std::string& particleName : particleTypes)
        {
            auto& particles = type->m_particleTypes.emplace_back(std::make_unique<CEmParticleType>());
            particles->m_name = particleName;
            particles->m_shape = shape;
            particles->m_colorPoints.push_back(std::make_unique<CColorPoint>(200, 100, 50));
            particles->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        }
        m_app.m_projectEmitterTypes.push_back(std::move(type));
        // The type is owned by m_app.m_projectEmitterTypes; the reference stays valid while that
        // unique_ptr is held, since moving the pointer in a vector does not move the object.
        return *m_app.m_projectEmitterTypes.back();
    }

    static CEmitter& AddEmitter(CLayer& layer, CEmitterType& type, const std::string& name, float x)
    {
        // Every emitter starts at y 20; only x tells them apart.
        auto emitter = std::make_unique<CEmitter>(x, 20.0f);
        emitter->m_name = name;
        emitter->m_emitterType = &type;
        // Emitters are given their layer both by this back pointer and by ownership in
        // layer.m_emitters.
        emitter->m_layer = &layer;
        layer.m_emitters.push_back(std::move(emitter));
        return *layer.m_emitters.back();
    }

    // Layer 0 "Ground": the emitter "Candle" and the deflector "Wall"; layer 1 "Sky": the
    // emitters "Lamp" and "Fountain" (two particle types, one showing the project shape) and
    // the blocker "Rock".
    void BuildProject()
    {
        // One project shape "Dot": a single 2 by 1 frame at 8 bits a pixel, so 2 bytes a line hold
        // exactly the two pixels.
        auto shape = std::make_unique<CMultiTexture>();
        shape->m_name = "Dot";
        auto texture = std::make_unique<CTexture>();
        texture->m_width = 2;
        texture->m_height = 1;
        texture->m_bitsPerPixel = 8;
        texture->m_bytesPerLine = 2;
        texture->m_pixels = {0x40, 0xFF};
        shape->m_frames.push_back(std::move(texture));
        m_app.m_projectShapes.push_back(std::move(shape));
        // A raw pointer into m_app.m_projectShapes, which keeps owning the shape; particle types
        // only point at it.
        CMultiTexture* dot = m_app.m_projectShapes[0].get();

        CLayer& ground = *m_stage.m_layers[0];
        ground.m_name = "Ground";
        AddEmitter(ground, AddType("Candle", {"Flame"}, nullptr), "Candle", 3.0f);
        auto deflector = std::make_unique<CDeflector>(0.0f, 0.0f);
        deflector->m_name = "Wall";
        deflector->m_layer = &ground;
        // The Wall is a two-point line at y 40 from x -30 to 30.
        for (const float x : {-30.0f, 30.0f})
            deflector->m_points.push_back(std::make_unique<CEPoint>(x, 40.0f));
        ground.m_deflectors.push_back(std::move(deflector));

        auto sky = std::make_unique<CLayer>();
        sky->m_name = "Sky";
        AddEmitter(*sky, AddType("Lamp", {"Glow"}, nullptr), "Lamp", 7.0f);
        // The Fountain's type is the only one with two particle types and a shape, so
        // EditLikeTheDialog has a shape to clear and a particle type to drop.
        CEmitter& fountain = AddEmitter(*sky, AddType("Fountain", {"Spark", "Smoke"}, dot), "Fountain", 11.0f);
        // A size key at frame 12 before any edit, so the dialog's key at 30 adds to an existing
        // track.
        fountain.SetTrackKey(12, PROP_SIZE, 2.5f);
        auto blocker = std::make_unique<CBlocker>(0.0f, 0.0f);
        blocker->m_name = "Rock";
        blocker->m_layer = sky.get();
        // The Rock is a three-point triangle around the origin.
        for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {0.0f, 12.0f}})
            blocker->m_points.push_back(std::make_unique<CEPoint>(x, y));
        sky->m_blockers.push_back(std::move(blocker));
        // kLayer being 1 rests on the sky going in right after the ground layer.
        m_stage.m_layers.push_back(std::move(sky));
        // The rate the dialog's edit changes to 60; every run is expected to leave 24 again.
        m_app.m_frameRate = 24;
    }

    CEmitter& Fountain() { return *m_stage.m_layers[kLayer]->m_emitters[kEmitter]; }

    // Tracks, particle types and a shape change (the project kept as it stands with the emitter
    // at the stage's frame), the preview leaves the emitter at another frame, the layers'
    // switches turn when asked, and the frame rate and the frame change.
    void EditLikeTheDialog(CEmitter& emitter)
    {
        emitter.SetTrackKey(30, PROP_SIZE, 9.0f);
        emitter.SetTrackKey(4, PROP_VELOCITY, 1.5f);
        auto& particleTypes = emitter.m_emitterType->m_particleTypes;
        // These two lines change the shared emitter type rather than the emitter, so a Cancel has
        // to restore project types as well as the stage for its bytes to match.
        particleTypes.front()->m_shape = nullptr;
        particleTypes.pop_back();
        // The emitter is evaluated at kFrame before the save, so m_afterDialog is what the project
        // would read as at the stage's frame; the evaluation at 2 afterwards plays the preview.
        emitter.EvaluateAtFrame(kFrame, 1, 1.0f);
        m_afterDialog = m_doc.SaveToBytes();
        emitter.EvaluateAtFrame(2, 1, 1.0f);
        for (auto& layer : m_stage.m_layers)
        {
            // The break sits inside the loop, so with m_turnSwitches false not even the first
            // layer is touched.
            if (!m_turnSwitches)
                break;
            layer->m_colorKeysOn = !layer->m_colorKeysOn;
            layer->m_showObjects = !layer->m_showObjects;
            layer->m_showParticles = !layer->m_showParticles;
        }
        // Both values are moved away from 24 and kFrame so a test can see that the command brought
        // them back.
        m_app.m_frameRate = 60;
        m_app.m_currentFrame = 2;
    }

    // An edit of the Fountain made and recorded before the command.
    void MoveFountainWithUndo()
    {
        // A before and after pair around the key at frame 8, giving the history something a Cancel
        // must leave as it was.
        m_undo.PushEmitterUndo(Fountain(), UNDO_EMITTER_BEFORE, kEmitter, 1);
        Fountain().SetTrackKey(8, PROP_SIZE, 4.0f);
        m_undo.PushEmitterUndo(Fountain(), UNDO_EMITTER_AFTER, kEmitter, 1);
    }

    // Reads the history straight from m_app.m_undoHistory, not through the controller.
    HistoryState History() const
    {
        const CUndoHistory& history = m_app.m_undoHistory;
        return {history.m_undoKinds, history.m_undoIndexes, history.m_undoLayerIndexes, history.m_undoGroupStarts,
                history.m_undoPos};
    }

    void RunCommand()
    {
        // The context is built anew for each run; m_dialogs fills two slots, once by address and
        // once by reference, since it is both dialog runners.
        CPropertiesContext context{m_app, m_stage, m_undo, m_snapshots, m_views, &m_dialogs, m_dialogs};
        EditStageObjectProperties(context);
    }

    // Members are built in declaration order and later ones take references to earlier ones (the
    // scope to m_ui, the controller to m_undoViews, the snapshots to m_doc, the dialogs to
    // m_views), so reordering them would hand out references to objects not yet built.
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CStageContent m_stage;
    CGlintmoteDoc m_doc{m_app};
    CModelUndoViews m_undoViews{m_app, m_stage};
    CUndoController m_undo{m_app, m_stage, m_undoViews};
    FaultySnapshots m_snapshots{m_doc};
    FakeViews m_views{m_app, m_stage};
    FakeDialogs m_dialogs{m_views};
    // Filled only when EditLikeTheDialog runs; tests compare the final project against it.
    std::vector<std::uint8_t> m_afterDialog;
    // Off by default, so only the tests that set it see the layers' switches turned by the dialog.
    bool m_turnSwitches = false;
};

} // namespace

TEST_F(PropertiesCommandTest, CancelPutsTheProjectBackAndKeepsTheUndoHistory)
{
    const std::vector<std::uint8_t> beforeEdit = m_doc.SaveToBytes();
    MoveFountainWithUndo();
    const std::vector<std::uint8_t> beforeDialog = m_doc.SaveToBytes();
    const HistoryState history = History();

    RunCommand();

    EXPECT_EQ(m_dialogs.m_runs, 1);
    EXPECT_FALSE(m_dialogs.m_cancelDisabled);
    // Shows that the dialog did change the project, so the equal bytes on the next line come from
    // the restore and not from an edit that did nothing.
    EXPECT_NE(m_afterDialog, beforeDialog);
    EXPECT_EQ(m_doc.SaveToBytes(), beforeDialog);
    EXPECT_EQ(m_stage.m_currentLayer, kLayer);
    EXPECT_EQ(m_stage.m_selEmitter, kEmitter);
    EXPECT_EQ(m_app.m_currentFrame, kFrame);
    EXPECT_EQ(m_views.m_shownFrame, kFrame);
    EXPECT_EQ(m_app.m_frameRate, 24);
    EXPECT_EQ(Fountain().m_name, "Fountain");
    EXPECT_EQ(Fountain().m_layer, m_stage.m_layers[kLayer].get());
    // The Cancel leaves the history exactly as before, so the MoveFountainWithUndo pair is still
    // the top entry.
    EXPECT_EQ(History(), history);
    EXPECT_FALSE(m_views.m_modified);
    // A successful restore shows no message.
    EXPECT_TRUE(m_ui.Texts().empty());

    // The edit made before the dialog still undoes on the Fountain the reread made.
    m_undo.Undo();
    // One undo takes the project back past the pre-dialog edit, to the bytes saved in SetUp's
    // state.
    EXPECT_EQ(m_doc.SaveToBytes(), beforeEdit);
}

TEST_F(PropertiesCommandTest, CancelPutsBackTheLayersSwitchesAndShowsEveryBackground)
{
    // Each layer gets a different mix of switches so that a swap between layers would fail too;
    // the background switch starts at 0 on both.
    const int switches[2][3] = {{1, 0, 1}, {0, 1, 0}};
    for (int i = 0; i < 2; ++i)
    {
        CLayer& layer = *m_stage.m_layers[static_cast<std::size_t>(i)];
        layer.m_colorKeysOn = switches[i][0];
        layer.m_showObjects = switches[i][1];
        layer.m_showParticles = switches[i][2];
        layer.m_showBackground = 0;
    }
    m_turnSwitches = true;

    RunCommand();

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const CLayer& layer = *m_stage.m_layers[static_cast<std::size_t>(i)];
        EXPECT_EQ(layer.m_colorKeysOn, switches[i][0]);
        EXPECT_EQ(layer.m_showObjects, switches[i][1]);
        EXPECT_EQ(layer.m_showParticles, switches[i][2]);
        // A Cancel is expected to turn the background on for every layer, whatever it was before.
        EXPECT_EQ(layer.m_showBackground, 1);
    }
}

TEST_F(PropertiesCommandTest, OkKeepsTheChangesAsOneUndoChange)
{
    const std::vector<std::uint8_t> beforeDialog = m_doc.SaveToBytes();
    // The address is kept to show that an OK does not reread the project, so the Fountain object
    // survives.
    CEmitter* fountain = &Fountain();
    m_dialogs.m_ok = true;

    RunCommand();

    EXPECT_EQ(&Fountain(), fountain);
    EXPECT_EQ(m_doc.SaveToBytes(), m_afterDialog);
    EXPECT_TRUE(m_views.m_modified);
    EXPECT_EQ(m_app.m_currentFrame, kFrame);
    EXPECT_EQ(Fountain().m_layer, m_stage.m_layers[kLayer].get());
    const HistoryState history = History();
    EXPECT_EQ(history.kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
    EXPECT_EQ(history.indexes, (std::vector<int>{kEmitter, kEmitter}));
    EXPECT_EQ(history.layers, (std::vector<int>{kLayer, kLayer}));
    // A single before and after pair, both flagged as group starts, for all the dialog's changes
    // together.
    EXPECT_EQ(history.groupStarts, (std::vector<std::uint8_t>{1, 1}));

    m_undo.Undo();
    // One undo takes back the keys, the type edits and the switches of the dialog at once.
    EXPECT_EQ(m_doc.SaveToBytes(), beforeDialog);
}

TEST_F(PropertiesCommandTest, TheDialogRunsWithTheStageFilledAndNoWaitCursorAndTheFrameRateComesBack)
{
    // Cancel runs first and OK second on the same fixture, so the OK run starts from the project
    // the Cancel restored.
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        m_dialogs.m_ok = ok;
        RunCommand();
        EXPECT_EQ(m_app.m_frameRate, 24);
        EXPECT_TRUE(m_dialogs.m_fillOnlyWhileOpen);
        EXPECT_FALSE(m_dialogs.m_waitCursorWhileOpen);
        // The emitter has no layer while its dialog is open, for OK and for Cancel.
        EXPECT_EQ(m_dialogs.m_emitterLayerWhileOpen, nullptr);
        EXPECT_FALSE(m_views.m_fillOnly);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(m_views.m_calls, (std::vector<std::string>{"suspend", "free", "rebuild", "tree"}));
        // Cleared so the OK pass checks its own calls, not the Cancel's followed by its own.
        m_views.m_calls.clear();
    }
}

TEST_F(PropertiesCommandTest, AnUnreadableSnapshotKeepsTheChangesUndoableAndTheProjectModified)
{
    const std::vector<std::uint8_t> beforeDialog = m_doc.SaveToBytes();
    // The switches are turned too, so the test covers a restore that fails after the dialog
    // changed the layers.
    m_snapshots.m_truncate = true;
    m_turnSwitches = true;

    RunCommand();

    EXPECT_FALSE(m_dialogs.m_cancelDisabled);
    // The cut snapshot is found only on Cancel, so the dialog still offered Cancel, and the one
    // message explains why it could not be honoured.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error loading saved data -- cannot Cancel"});
    // The failed read left the project as the dialog did, not half loaded.
    EXPECT_EQ(m_doc.SaveToBytes(), m_afterDialog);
    EXPECT_TRUE(m_views.m_modified);
    EXPECT_EQ(m_app.m_frameRate, 24);
    EXPECT_EQ(m_app.m_currentFrame, kFrame);
    EXPECT_EQ(m_stage.m_layers[0]->m_showObjects, 1);
    // The changes are recorded as one pair, as an OK would be, so they can still be undone.
    EXPECT_EQ(History().kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));

    m_undo.Undo();
    // That single undo reaches the bytes from before the dialog, though the snapshot was never
    // read.
    EXPECT_EQ(m_doc.SaveToBytes(), beforeDialog);
}

TEST_F(PropertiesCommandTest, ASnapshotThatCannotBeWrittenDisablesCancelWithoutAMessage)
{
    m_snapshots.m_failWrite = true;
    // OK is the answer, as Cancel is disabled; the final project is the dialog's.
    m_dialogs.m_ok = true;

    RunCommand();

    EXPECT_EQ(m_dialogs.m_runs, 1);
    EXPECT_TRUE(m_dialogs.m_cancelDisabled);
    EXPECT_TRUE(m_ui.Texts().empty());
    EXPECT_EQ(m_doc.SaveToBytes(), m_afterDialog);
    EXPECT_EQ(Fountain().m_layer, m_stage.m_layers[kLayer].get());
    // The same view calls as a normal run, so a failed snapshot changes only the Cancel button.
    EXPECT_EQ(m_views.m_calls, (std::vector<std::string>{"suspend", "free", "rebuild", "tree"}));
    EXPECT_FALSE(m_views.m_fillOnly);
}

TEST_F(PropertiesCommandTest, DeflectorAndBlockerBracketTheirDialogWithUndoEntries)
{
    // An index of -1 means that kind of object is not selected; kinds holds the expected history
    // and name the expected rename, empty for a Cancel.
    struct Case
    {
        const char* what;
        int layer;
        int deflector;
        int blocker;
        bool ok;
        std::vector<int> kinds;
        const char* name;
    };
    const Case cases[] = {
        {"deflector OK", 0, 0, -1, true, {UNDO_DEFLECTOR_BEFORE, UNDO_DEFLECTOR_AFTER}, "Renamed wall"},
        {"deflector Cancel", 0, 0, -1, false, {}, ""},
        {"blocker OK", 1, -1, 0, true, {UNDO_BLOCKER_BEFORE, UNDO_BLOCKER_AFTER}, "Renamed rock"},
        {"blocker Cancel", 1, -1, 0, false, {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The history and the view fields are reset for each case, while m_dialogs.m_runs goes on
        // counting.
        m_app.ClearUndoHistory();
        m_views.m_renamed.clear();
        m_views.m_modified = false;
        m_views.m_redraws = 0;
        m_stage.m_currentLayer = c.layer;
        // The emitter selection is cleared so the deflector or blocker index is what the command
        // acts on.
        m_stage.m_selEmitter = -1;
        m_stage.m_selDeflector = c.deflector;
        m_stage.m_selBlocker = c.blocker;
        m_dialogs.m_ok = c.ok;

        RunCommand();

        EXPECT_EQ(History().kinds, c.kinds);
        EXPECT_EQ(m_views.m_renamed, c.name);
        EXPECT_EQ(m_views.m_modified, c.ok);
        EXPECT_EQ(m_views.m_redraws, c.ok ? 1 : 0);
    }
    // Every case ran its dialog once, Cancel included.
    EXPECT_EQ(m_dialogs.m_runs, 4);
}

TEST_F(PropertiesCommandTest, BlockerThatNowUsesTheLayersBelowTakesTheirBackground)
{
    CLayer& ground = *m_stage.m_layers[0];
    CLayer& sky = *m_stage.m_layers[kLayer];
    // The ground layer gets one image, so it has a background to offer the layer above.
    ground.m_imageCount = 1;
    CBlocker& rock = *sky.m_blockers[0];
    // Before the edit the Rock takes its background from its own layer.
    ASSERT_EQ(rock.m_bgLayer, &sky);
    m_stage.m_selEmitter = -1;
    m_stage.m_selBlocker = 0;
    m_dialogs.m_ok = true;
    // The edit only turns on the use of the layers below; the command has to work out the new
    // background layer itself.
    m_dialogs.m_editBlocker = [](CBlocker& blocker) { blocker.m_useLayersBelow = 1; };

    RunCommand();

    EXPECT_EQ(rock.m_bgLayer, &ground);
    // Two redraws here against one for a plain blocker OK, so the change of background layer adds
    // one.
    EXPECT_EQ(m_views.m_redraws, 2);
}

TEST_F(PropertiesCommandTest, NothingSelectedRunsNoDialog)
{
    // The fixture has nothing else selected, so the command finds no object.
    m_stage.m_selEmitter = -1;
    RunCommand();
    EXPECT_EQ(m_dialogs.m_runs, 0);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), 0);
    // The preview is suspended before the selection is checked, and nothing else follows.
    EXPECT_EQ(m_views.m_calls, std::vector<std::string>{"suspend"});
}
