// The stage clipboard: deep copies that outlive their sources, pasted names, paths started at
// the current frame, pastes at the right click, and Cut and Paste as single undo steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "model/drawing/MultiTexture.h"
#include "model/keys/PropertyIds.h"
#include "stage/editing/StageClipboard.h"
#include "stage/view/StageClipboardKeys.h"

namespace
{

// Hands the main frame's deletions to the model's own.
class CDeletingHost : public CRecordingEditorHost
{
public:
    // Keeps a reference to the views rather than a copy, so the views must stay alive for as long
    // as this host does; the undo operations go to the recording base.
    CDeletingHost(CUndoOperations& undo, CUndoViews& views) : CRecordingEditorHost(undo), m_views(views) {}

    // Each delete call goes to the views with its updateTree flag unchanged, so a Cut really
    // removes objects from the layer, which the Cut tests check by name.
    void DeleteCurrentEmitter(int updateTree) override { m_views.DeleteCurrentEmitter(updateTree); }
    void DeleteCurrentDeflector(int updateTree) override { m_views.DeleteCurrentDeflector(updateTree); }
    void DeleteCurrentBlocker(int updateTree) override { m_views.DeleteCurrentBlocker(updateTree); }

    // Not owned: the fixture's m_views, passed in by the member initialiser below.
    CUndoViews& m_views;
};

using PositionKeyList = std::vector<std::tuple<int, float, float>>;

// Flattens a path into (frame, x, y) tuples in track order, so a whole path can be checked in one
// EXPECT_EQ; handles and the curved and linear flags are left out.
template <class Object>
PositionKeyList PositionKeys(const Object& object)
{
    PositionKeyList keys;
    for (const auto& key : object.m_positionKeys)
        keys.emplace_back(key->m_frame, key->m_x, key->m_y);
    return keys;
}

// Names in vector order, so a comparison checks both which objects exist and where they sit.
template <class Object>
std::vector<std::string> Names(const std::vector<std::unique_ptr<Object>>& objects)
{
    std::vector<std::string> names;
    for (const auto& object : objects)
        names.push_back(object->m_name);
    return names;
}

// Every test drives one clipboard built on the fixture's app, state and editor, with a host whose
// deletions reach the model.
class StageClipboardTest : public EditorFixture
{
protected:
    // The base SetUp runs first so the fixture's objects are ready before the clipboard is given
    // its host.
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The clipboard reports to m_clipboardHost, whose m_modified count the empty-paste test
        // reads.
        m_clipboard.SetHost(m_clipboardHost);
    }

    // Selects exactly the objects of one kind, the first of them leading.
    void SelectEmitters(const std::vector<int>& indexes) { Select(Layer().m_emitters, indexes, 0); }
    // The kind codes 0, 1 and 2 tell Select which of the three lead indexes to set.
    void SelectDeflectors(const std::vector<int>& indexes) { Select(Layer().m_deflectors, indexes, 1); }
    // Same as for deflectors, with kind code 2 for blockers.
    void SelectBlockers(const std::vector<int>& indexes) { Select(Layer().m_blockers, indexes, 2); }

    // Clears m_selected on every object of the list, sets it on the given indexes, and makes the
    // first index the lead of its kind while the other two kinds get -1, so only one kind ever
    // leads. Each index must be in range for the list.
    template <class Object>
    void Select(std::vector<std::unique_ptr<Object>>& objects, const std::vector<int>& indexes, int kind)
    {
        for (auto& object : objects)
            object->m_selected = 0;
        for (int index : indexes)
            objects[static_cast<std::size_t>(index)]->m_selected = 1;
        // An empty list gives -1, so all three lead indexes become -1; the empty-copy test relies
        // on this.
        const int lead = indexes.empty() ? -1 : indexes.front();
        Content().m_selEmitter = kind == 0 ? lead : -1;
        Content().m_selDeflector = kind == 1 ? lead : -1;
        Content().m_selBlocker = kind == 2 ? lead : -1;
    }

    // Declared before m_clipboard, and members are built in declaration order, so the host exists
    // before the clipboard. m_records and m_views come from EditorFixture.
    CDeletingHost m_clipboardHost{m_records, m_views};
    // The tests change m_editor.m_rightClickPoint after this line and expect PasteAtClick to use
    // the new point.
    CStageClipboard m_clipboard{m_app, m_state, m_editor.m_rightClickPoint};
};

// Pasting "Spark 1" twice gives "Spark 2" and then "Spark 3": each paste takes the next number not
// yet used by an emitter. Emitter 0 comes from the fixture and keeps its own name.
TEST_F(StageClipboardTest, PastedNamesAreUniqueWithinTheirKindInTheLayer)
{
    // Added after the fixture's emitter 0, so it sits at index 1, the index SelectEmitters uses
    // below.
    AddEmitter(Layer(), 10.0f, 10.0f).m_name = "Spark 1";
    AddDeflector(Layer(), 0.0f, 0.0f).m_name = "Deflector 0";
    // A blocker given the deflector's name, to show that names from another kind are ignored.
    AddBlocker(Layer(), 0.0f, 0.0f).m_name = "Deflector 0";
    SelectEmitters({1});
    m_clipboard.Copy();
    m_clipboard.Paste();
    m_clipboard.Paste();
    // The two pastes are appended after the originals, in paste order.
    EXPECT_EQ(Names(Layer().m_emitters), (std::vector<std::string>{"", "Spark 1", "Spark 2", "Spark 3"}));

    // A blocker of the same name is another kind: it does not count.
    SelectDeflectors({0});
    m_clipboard.Copy();
    m_clipboard.Paste();
    // The number after the base name goes up by one, from 0 to 1.
    EXPECT_EQ(Names(Layer().m_deflectors), (std::vector<std::string>{"Deflector 0", "Deflector 1"}));
}

// At frame 30, the copied path (a key at 0 for the start, then a key at 10) comes back with its
// keys moved 30 frames later (0→30, 10→40). A key at frame 0 still holds the start position. The
// active track also begins at frame 30.
TEST_F(StageClipboardTest, APasteStartsThePathAtTheCurrentFrame)
{
    // The expectation shows that AddEmitter leaves a key at frame 0 holding (10, 20), beside the
    // key set here at 10.
    CEmitter& emitter = AddEmitter(Layer(), 10.0f, 20.0f);
    emitter.SetPositionKey(10, 50.0f, 60.0f);
    CDeflector& deflector = AddDeflector(Layer(), -30.0f, -40.0f);
    deflector.SetPositionKey(10, 70.0f, 80.0f);
    // The paste offset is taken from this frame.
    m_app.m_currentFrame = 30;

    SelectEmitters({1});
    m_clipboard.Copy();
    m_clipboard.Paste();
    const CEmitter& pasted = *Layer().m_emitters.back();
    // Original key 0 becomes 30 and key 10 becomes 40 (10 + 30), while the positions are
    // unchanged.
    EXPECT_EQ(PositionKeys(pasted), (PositionKeyList{{0, 10.0f, 20.0f}, {30, 10.0f, 20.0f}, {40, 50.0f, 60.0f}}));
    EXPECT_EQ(pasted.m_tracks[PROP_ACTIVE].front()->m_frame, 30);

    SelectDeflectors({0});
    m_clipboard.Copy();
    m_clipboard.Paste();
    const CDeflector& pastedDeflector = *Layer().m_deflectors.back();
    EXPECT_EQ(PositionKeys(pastedDeflector),
              (PositionKeyList{{0, -30.0f, -40.0f}, {30, -30.0f, -40.0f}, {40, 70.0f, 80.0f}}));
    EXPECT_EQ(pastedDeflector.m_activeKeys.front()->m_frame, 30);
    // The selection moves to the pasted deflector at index 1, both in the content's lead index and
    // in the layer's own selected index.
    EXPECT_EQ(Content().m_selDeflector, 1);
    EXPECT_EQ(Layer().m_selectedDeflector, 1);
}

// The active keys at 0, 50 and 70 come back at 30, 80 and 100: each keeps its gap from the first
// key (50 and 70) and its value. This is checked for all three kinds.
TEST_F(StageClipboardTest, PastedActiveKeysKeepTheirDistanceFromTheFirst)
{
    using Frames = std::vector<std::pair<int, float>>;
    // Clears the track first, so the three keys below are its only ones.
    const auto activate = [](CDataTrack& active) {
        active.clear();
        SetValueKey(active, 0, 1.0f);
        SetValueKey(active, 50, 0.0f);
        SetValueKey(active, 70, 1.0f);
    };
    const auto framesOf = [](const CDataTrack& active) {
        Frames frames;
        for (const auto& key : active)
            frames.emplace_back(key->m_frame, key->m_value);
        return frames;
    };
    // Emitters keep their active keys in m_tracks[PROP_ACTIVE]; deflectors and blockers keep
    // theirs in m_activeKeys.
    activate(AddEmitter(Layer(), 10.0f, 20.0f).m_tracks[PROP_ACTIVE]);
    activate(AddDeflector(Layer(), 0.0f, 0.0f).m_activeKeys);
    activate(AddBlocker(Layer(), 0.0f, 0.0f).m_activeKeys);
    m_app.m_currentFrame = 30;
    // 0+30, 50+30, 70+30, with the on and off values kept.
    const Frames shifted{{30, 1.0f}, {80, 0.0f}, {100, 1.0f}};

    SelectEmitters({1});
    m_clipboard.Copy();
    m_clipboard.Paste();
    EXPECT_EQ(framesOf(Layer().m_emitters.back()->m_tracks[PROP_ACTIVE]), shifted);
    SelectDeflectors({0});
    m_clipboard.Copy();
    m_clipboard.Paste();
    EXPECT_EQ(framesOf(Layer().m_deflectors.back()->m_activeKeys), shifted);
    SelectBlockers({0});
    m_clipboard.Copy();
    m_clipboard.Paste();
    EXPECT_EQ(framesOf(Layer().m_blockers.back()->m_activeKeys), shifted);
}

// Two emitters are pasted at the click: the lead (index 1, starting at (10, 20)) moves onto the
// click, and every key of both objects moves by the same displacement. Key frames are not changed
// here.
TEST_F(StageClipboardTest, PasteAtTheClickMovesTheGroupAlike)
{
    AddEmitter(Layer(), 10.0f, 20.0f).SetPositionKey(10, 50.0f, 60.0f);
    AddEmitter(Layer(), -5.0f, 7.0f);
    // Index 1 leads, so its position sets the displacement.
    SelectEmitters({1, 2});
    m_clipboard.Copy();
    m_editor.m_rightClickPoint = At(100, -50);
    // Appends the copies as indexes 3 and 4, after fixture emitter 0 and the two originals.
    m_clipboard.PasteAtClick();

    // Displacement (100, -50) - (10, 20) = (90, -70).
    ASSERT_EQ(Layer().m_emitters.size(), 5u);
    // Key 10 moves from (50, 60) to (50+90, 60-70) = (140, -10).
    EXPECT_EQ(PositionKeys(*Layer().m_emitters[3]), (PositionKeyList{{0, 100.0f, -50.0f}, {10, 140.0f, -10.0f}}));
    // (-5+90, 7-70) = (85, -63).
    EXPECT_EQ(PositionKeys(*Layer().m_emitters[4]), (PositionKeyList{{0, 85.0f, -63.0f}}));

    // The flag does not outlive the paste.
    m_clipboard.Paste();
    // A plain Paste after PasteAtClick puts the copy back at its copied place, (10, 20) and (50,
    // 60).
    EXPECT_EQ(PositionKeys(*Layer().m_emitters[5]), (PositionKeyList{{0, 10.0f, 20.0f}, {10, 50.0f, 60.0f}}));
}

// When the lead has no position keys, its m_x and m_y set the displacement and are moved onto the
// click. The keyed partner moves by the same amount. An emitter without keys also lands on the
// click and stays keyless.
TEST_F(StageClipboardTest, AKeylessObjectPastedAtTheClickLandsOnIt)
{
    CDeflector& keyless = AddDeflector(Layer(), 40.0f, 30.0f);
    // Removes every position key, so only m_x and m_y hold the place.
    keyless.m_positionKeys.clear();
    AddDeflector(Layer(), -40.0f, 60.0f).SetPositionKey(10, -20.0f, 70.0f);
    m_editor.m_rightClickPoint = At(-25, 15);

    // Index 0, the keyless one, leads.
    SelectDeflectors({0, 1});
    m_clipboard.Copy();
    m_clipboard.PasteAtClick();
    ASSERT_EQ(Layer().m_deflectors.size(), 4u);
    EXPECT_EQ(Layer().m_deflectors[2]->m_x, -25.0f);
    EXPECT_EQ(Layer().m_deflectors[2]->m_y, 15.0f);
    // The group moves by (-25, 15) - (40, 30) = (-65, -15).
    EXPECT_EQ(PositionKeys(*Layer().m_deflectors[3]), (PositionKeyList{{0, -105.0f, 45.0f}, {10, -85.0f, 55.0f}}));

    // Becomes emitter index 1, after fixture emitter 0, so SelectEmitters({1}) picks it.
    CEmitter& emitter = AddEmitter(Layer(), 5.0f, 6.0f);
    emitter.m_positionKeys.clear();
    SelectEmitters({1});
    m_clipboard.Copy();
    // The click point is still (-25, 15), set for the deflectors above.
    m_clipboard.PasteAtClick();
    const CEmitter& pasted = *Layer().m_emitters.back();
    EXPECT_EQ(pasted.m_x, -25.0f);
    EXPECT_EQ(pasted.m_y, 15.0f);
    EXPECT_TRUE(pasted.m_positionKeys.empty());
}

// Copy must carry its own copy of the emitter type and of its shape, down to the texture's pixels.
// Paste then adds them to the project lists and points the pasted emitter at those entries, not at
// the destroyed originals.
TEST_F(StageClipboardTest, AnEmitterPastesAfterItsTypeAndShapeAreGone)
{
    // A 2×2 texture at 8 bits per pixel and 2 bytes per line needs 2 × 2 = 4 bytes, the four
    // pixels given.
    auto frame = std::make_unique<CTexture>();
    frame->m_width = 2;
    frame->m_height = 2;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = 2;
    frame->m_pixels = {1, 2, 3, 4};
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_frames.push_back(std::move(frame));
    auto type = std::make_unique<CEmitterType>();
    type->m_name = "Sparks";
    type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
    // A raw pointer into the shape, which the test keeps alive until the copy is made.
    type->m_particleTypes.back()->m_shape = shape.get();
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.m_emitterType = type.get();
    emitter.m_name = "Sparks 1";
    SelectEmitters({1});
    m_clipboard.Copy();
    // Destroys the type and shape. From here the source emitter's m_emitterType must not be read;
    // only the pasted emitter is checked.
    type.reset();
    shape.reset();

    m_clipboard.Paste();
    const CEmitter& pasted = *Layer().m_emitters.back();
    ASSERT_EQ(m_app.m_projectEmitterTypes.size(), 1u);
    // The pasted emitter points at the project's only type, and its m_typeIndex is that type's
    // position, 0.
    ASSERT_EQ(pasted.m_emitterType, m_app.m_projectEmitterTypes.front().get());
    EXPECT_EQ(pasted.m_emitterType->m_name, "Sparks");
    EXPECT_EQ(pasted.m_typeIndex, 0);
    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);
    const CMultiTexture* projectShape = m_app.m_projectShapes.front().get();
    EXPECT_EQ(pasted.m_emitterType->m_particleTypes.front()->m_shape, projectShape);
    // The pixels survive the deletion of the original texture, so the copy is a deep one.
    EXPECT_EQ(projectShape->m_frames.front()->m_pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // The paste becomes the lead at index 2, after fixture emitter 0 and the source at 1.
    EXPECT_EQ(Content().m_selEmitter, 2);
}

// Cutting blockers 0 and 2 out of three leaves B1, which moves to index 0 and becomes the lead.
// One Undo brings back all three in their old order. Cutting every blocker leaves no lead
// anywhere.
TEST_F(StageClipboardTest, CutIsOneUndoStepAndMovesTheSelection)
{
    for (int i = 0; i < 3; ++i)
        AddBlocker(Layer(), 10.0f * static_cast<float>(i), 0.0f).m_name = "B" + std::to_string(i);
    SelectBlockers({0, 2});
    m_clipboard.Cut();
    EXPECT_EQ(Names(Layer().m_blockers), (std::vector<std::string>{"B1"}));
    EXPECT_EQ(Content().m_selBlocker, 0);
    // The host's records are compared exactly as written: two of them for this Cut.
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"9 0 1", "9 1 0"}));
    // Cut also fills the clipboard, as Copy does.
    EXPECT_TRUE(m_clipboard.HoldsBlockers());

    // A single Undo restores both blockers, so the Cut is one undo step.
    m_undo.Undo();
    EXPECT_EQ(Names(Layer().m_blockers), (std::vector<std::string>{"B0", "B1", "B2"}));

    SelectBlockers({0, 1, 2});
    m_clipboard.Cut();
    EXPECT_TRUE(Layer().m_blockers.empty());
    // No blocker is left to lead, so both lead indexes become -1.
    EXPECT_EQ(Content().m_selBlocker, -1);
    EXPECT_EQ(Layer().m_selectedBlocker, -1);
}

// Emitters 1 and 3 (E1, E3) are cut, which leaves fixture emitter 0 and E2. E2 is now at index 1
// and becomes the lead. Undo restores all four in order. Cutting the only deflector writes one
// record and leaves no deflector lead.
TEST_F(StageClipboardTest, CutOfEmittersAndDeflectorsRecordsTheirKinds)
{
    AddEmitter(Layer(), 0.0f, 0.0f).m_name = "E1";
    AddEmitter(Layer(), 0.0f, 0.0f).m_name = "E2";
    AddEmitter(Layer(), 0.0f, 0.0f).m_name = "E3";
    SelectEmitters({1, 3});
    m_clipboard.Cut();
    EXPECT_EQ(Names(Layer().m_emitters), (std::vector<std::string>{"", "E2"}));
    EXPECT_EQ(Content().m_selEmitter, 1);
    m_undo.Undo();
    EXPECT_EQ(Names(Layer().m_emitters), (std::vector<std::string>{"", "E1", "E2", "E3"}));

    AddDeflector(Layer(), 0.0f, 0.0f);
    SelectDeflectors({0});
    // Clears the earlier records so only this Cut's record is compared.
    m_records.m_records.clear();
    m_clipboard.Cut();
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"5 0 1"}));
    EXPECT_EQ(Content().m_selDeflector, -1);
}

// Pasting "D" and "E" adds "D 1" and "E 1", because a name without a number gets " 1". Undo
// removes just those two and leaves the originals.
TEST_F(StageClipboardTest, UndoOfAPasteRemovesOnlyThePastedObjects)
{
    AddDeflector(Layer(), 0.0f, 0.0f).m_name = "D";
    AddDeflector(Layer(), 5.0f, 0.0f).m_name = "E";
    SelectDeflectors({0, 1});
    m_clipboard.Copy();
    m_clipboard.Paste();
    EXPECT_EQ(Names(Layer().m_deflectors), (std::vector<std::string>{"D", "E", "D 1", "E 1"}));
    // One record for each pasted deflector, in paste order.
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"4 2 1", "4 3 0"}));
    m_undo.Undo();
    EXPECT_EQ(Names(Layer().m_deflectors), (std::vector<std::string>{"D", "E"}));
}

// Copying with nothing selected clears what was held. A later Paste adds no blocker but still
// raises the host's modified count by one.
TEST_F(StageClipboardTest, CopyOfNothingEmptiesTheClipboard)
{
    AddBlocker(Layer(), 0.0f, 0.0f);
    SelectBlockers({0});
    m_clipboard.Copy();
    // An empty list sets every lead index to -1 and unselects all blockers.
    SelectBlockers({});
    m_clipboard.Copy();
    EXPECT_FALSE(m_clipboard.HoldsBlockers());
    // Read just before the Paste, so the check counts only that call.
    const int modified = m_clipboardHost.m_modified;
    m_clipboard.Paste();
    EXPECT_EQ(Layer().m_blockers.size(), 1u);
    EXPECT_EQ(m_clipboardHost.m_modified, modified + 1);
}

// Ctrl+C and Ctrl+Insert copy, Ctrl+X and Shift+Delete cut, Ctrl+V and Shift+Insert paste. The
// keypad flag on Shift+Insert does not change the result. A key with no modifier, or Ctrl+V with
// Shift added, gives None.
TEST(StageClipboardKeysTest, TheKeysNameTheirCommands)
{
    using Command = StageClipboardCommand;
    const std::vector<std::tuple<int, Qt::KeyboardModifiers, Command>> cases = {
        {Qt::Key_C, Qt::ControlModifier, Command::Copy},
        {Qt::Key_Insert, Qt::ControlModifier, Command::Copy},
        {Qt::Key_X, Qt::ControlModifier, Command::Cut},
        {Qt::Key_Delete, Qt::ShiftModifier, Command::Cut},
        {Qt::Key_V, Qt::ControlModifier, Command::Paste},
        {Qt::Key_Insert, Qt::ShiftModifier, Command::Paste},
        {Qt::Key_Insert, Qt::ShiftModifier | Qt::KeypadModifier, Command::Paste},
        {Qt::Key_C, Qt::NoModifier, Command::None},
        {Qt::Key_Delete, Qt::NoModifier, Command::None},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, Command::None},
        {Qt::Key_Insert, Qt::NoModifier, Command::None},
    };
    // The key and the modifiers as an int are printed on failure, to show which case broke.
    for (const auto& [key, modifiers, command] : cases)
        EXPECT_EQ(ClipboardCommandForKey(key, modifiers), command) << key << " " << modifiers.toInt();
}

} // namespace
