/*
 * Checks the two stage/library exchange calls: ReplaceStageEmitter swaps the selected stage
 * emitter for the selected library type, and AddStageEmitterToLibrary copies the stage emitter
 * into the selected library folder. The fixture builds the default library and a one-layer stage,
 * and assembles a fresh CLibraryExchangeContext for each call from the app, stage, undo controller
 * and views, the modified flag and the fake views and dialogs. The scripted interface answers the
 * confirmation question, and the fake dialogs supply the keep mask and names. Each test then reads
 * the stage, library, undo history and the recorded view calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ExchangeFakes.h"
#include "editors/exchange/StageLibraryExchange.h"
#include "model/drawing/TextureGroup.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "model/project/UndoController.h"
#include "model/project/UndoViews.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "support/LibraryEmitters.h"

namespace
{

// Drops every key the track had and leaves one key at `frame`, so TrackValue later reads back
// exactly `value`.
void SetTrackValue(CDataTrack& track, int frame, float value)
{
    track.clear();
    track.push_back(std::make_unique<CDataKey>(value));
    track.back()->m_frame = frame;
}

float TrackValue(const CDataTrack& track)
{
    // -1 stands for an empty track; every value the fixture sets is at least 100, so it can't be
    // mistaken for a real key.
    return track.empty() ? -1.0f : track.front()->m_value;
}

// Packs each position key into (frame, x + 1000 * y) so that whole paths compare with ==; the key
// at frame 12 with x 50 and y 60 becomes (12, 60050).
std::vector<std::pair<int, float>> PathOf(const CEmitter& emitter)
{
    std::vector<std::pair<int, float>> path;
    for (const auto& key : emitter.m_positionKeys)
        path.emplace_back(key->m_frame, key->m_x + 1000.0f * key->m_y);
    return path;
}

// The default library; on the stage, layer 0 holds "Keeper", then "Comet" (selected) made from
// the library's first type. The library's selection is its first folder's second type, whose
// emitter has track values 200 + track and tint (200, 150, 100); Comet's are 100 + track and
// (10, 20, 30), and it has a path of two keys.
class StageLibraryExchangeTest : public ::testing::Test
{
protected:
    StageLibraryExchangeTest()
    {
        BuildDefaultLibrary(m_app);
        m_stage.m_layers.push_back(std::make_unique<CLayer>());
        CLayer& layer = *m_stage.m_layers[0];
        CEmitterGroup& folder = *m_app.m_emitterFolders[0];
        AddLibraryEmitter(m_app, folder, 0, layer, 0, 0).m_name = "Keeper";
        MakeComet(AddLibraryEmitter(m_app, folder, 0, layer, 0, 0));
        m_stage.m_currentLayer = 0;
        // Index 1 is Comet, so Replace acts on Comet and leaves Keeper at index 0 untouched.
        m_stage.m_selEmitter = 1;

        m_app.m_selectedLibraryFolder = 0;
        // The library selection is folder 0, type 1; the tests compare the replacement's type
        // against that type.
        m_app.m_selectedLibraryEmitter = 1;
        CEmitter& library = *folder.m_emitters[1];
        library.m_tintRed = 200;
        library.m_tintGreen = 150;
        library.m_tintBlue = 100;
        // The library tracks read 200 + track and Comet's read 100 + track, so each replaced track
        // shows which side it came from, e.g. track 14 reads 114 if kept and 214 if not.
        for (int track = 0; track < CEmitter::kTrackCount; ++track)
            SetTrackValue(library.m_tracks[static_cast<std::size_t>(track)], 0, 200.0f + static_cast<float>(track));
    }

    // Restores Comet in full, because a replace overwrites the stage emitter and each looped case
    // must start from the same Comet.
    static void MakeComet(CEmitter& comet)
    {
        comet.m_name = "Comet";
        comet.m_shape = EMITTER_SHAPE_AREA;
        comet.m_tintRed = 10;
        comet.m_tintGreen = 20;
        comet.m_tintBlue = 30;
        comet.m_positionKeys.clear();
        comet.SetPositionKey(0, 5, 6);
        comet.SetPositionKey(12, 50, 60);
        for (int track = 0; track < CEmitter::kTrackCount; ++track)
            SetTrackValue(comet.m_tracks[static_cast<std::size_t>(track)], 0, 100.0f + static_cast<float>(track));
    }
    CLibraryExchangeContext Context()
    {
        return {m_app, m_stage, m_undo, m_undoViews, m_libraryModified, m_views, m_dialogs};
    }
    void Replace(int keepMask)
    {
        // The scripted interface throws at a question it has no answer for, so Yes is queued
        // before the call; the keep mask is what the fake options dialog hands back.
        m_ui.QueueAnswer(Answer::Yes);
        m_dialogs.m_keepMask = keepMask;
        CLibraryExchangeContext context = Context();
        ReplaceStageEmitter(context);
    }
    void Add()
    {
        CLibraryExchangeContext context = Context();
        AddStageEmitterToLibrary(context);
    }
    CLayer& Layer() { return *m_stage.m_layers[0]; }
    CEmitter& StageEmitter(int index) { return *Layer().m_emitters[static_cast<std::size_t>(index)]; }
    CEmitterGroup& Folder(int index) { return *m_app.m_emitterFolders[static_cast<std::size_t>(index)]; }

    CScriptedUserInterface m_ui;
    // Declared after m_ui so that it binds an interface that already exists.
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CStageContent m_stage;
    // Declared after m_app and m_stage, which it is built from; m_undo comes next because it takes
    // m_undoViews.
    CModelUndoViews m_undoViews{m_app, m_stage};
    CUndoController m_undo{m_app, m_stage, m_undoViews};
    // AddStageEmitterToLibrary sets this; after two adds it reads 1, so it acts as a flag, not a
    // count.
    int m_libraryModified = 0;
    CFakeExchangeViews m_views;
    CFakeExchangeDialogs m_dialogs;
};

TEST_F(StageLibraryExchangeTest, ReplaceKeepsTheStageEmittersNameSettingsPathAndTheTracksTheMaskChooses)
{
    ASSERT_GE(Folder(0).m_emitterTypes.size(), 2u);
    struct Case
    {
        int keepMask;
        std::vector<int> keptTracks;
        bool keepsTint;
    };
    // The bits map to boxes as follows: bits 0x1 to 0x4000 keep tracks 0 to 14, 0x8000 keeps the
    // tint, 0x10000 keeps track 15 and 0x20000 keeps track 16. So 0x4000 | 0x2 keeps tracks 1 and
    // 14.
    for (const Case& c : {Case{0, {}, false}, Case{0x8000, {}, true}, Case{0x1, {0}, false},
                          Case{0x4000 | 0x2, {1, 14}, false}, Case{0x10000, {15}, false},
                          Case{0x20000 | 0x8000, {16}, true}})
    {
        SCOPED_TRACE(c.keepMask);
        MakeComet(StageEmitter(1));
        const std::vector<std::pair<int, float>> path = PathOf(StageEmitter(1));
        // The count is read before each replace, so a replace that grows the project's type list
        // fails the later check.
        const std::size_t projectTypes = m_app.m_projectEmitterTypes.size();

        Replace(c.keepMask);

        ASSERT_EQ(Layer().m_emitters.size(), 2u);
        const CEmitter& replaced = StageEmitter(1);
        EXPECT_EQ(replaced.m_name, "Comet");
        EXPECT_EQ(replaced.m_shape, EMITTER_SHAPE_AREA);
        EXPECT_EQ(PathOf(replaced), path);
        for (int track = 0; track < CEmitter::kTrackCount; ++track)
        {
            // A kept track keeps Comet's 100 + track and any other track takes the library's 200 +
            // track; with mask 0x1, track 0 reads 100 and track 1 reads 201.
            const bool kept = std::find(c.keptTracks.begin(), c.keptTracks.end(), track) != c.keptTracks.end();
            EXPECT_EQ(TrackValue(replaced.m_tracks[static_cast<std::size_t>(track)]),
                      (kept ? 100.0f : 200.0f) + static_cast<float>(track))
                << "track " << track;
        }
        EXPECT_EQ(std::vector<int>({replaced.m_tintRed, replaced.m_tintGreen, replaced.m_tintBlue}),
                  c.keepsTint ? std::vector<int>({10, 20, 30}) : std::vector<int>({200, 150, 100}));
        // The chosen mask is stored on the app; the options dialog opens with it the next time.
        EXPECT_EQ(m_app.m_replaceKeepMask, c.keepMask);
        // The emitter shows a project copy of the library type.
        ASSERT_NE(replaced.m_emitterType, nullptr);
        EXPECT_EQ(replaced.m_emitterType->m_name, Folder(0).m_emitterTypes[1]->m_name);
        EXPECT_NE(replaced.m_emitterType, Folder(0).m_emitterTypes[1].get());
        EXPECT_EQ(m_app.m_projectEmitterTypes.size(), projectTypes);
        EXPECT_EQ(m_stage.m_selEmitter, 1);
        EXPECT_EQ(StageEmitter(0).m_name, "Keeper");
        // Whatever else the views are told, the last call must refresh the tree selection.
        EXPECT_EQ(m_views.m_calls.back(), "tree selection");
    }
}

TEST_F(StageLibraryExchangeTest, ReplaceIsOneUndoGroupBeforeAndOneAfterAndUndoBringsBackTheStageEmitter)
{
    // The graph points into Comet's track 2, which the replace deletes along with Comet.
    m_app.m_graphKeys = &StageEmitter(1).m_tracks[2];
    m_app.m_graphPropertyId = 2;
    Replace(0);
    // The graph no longer points into the emitter that was deleted.
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    EXPECT_EQ(m_app.m_graphPropertyId, -1);

    // The replace records two entries, each starting its own group and both at index 1, the
    // selected emitter's slot.
    EXPECT_EQ(m_app.m_undoHistory.m_undoKinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
    EXPECT_EQ(m_app.m_undoHistory.m_undoGroupStarts, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(m_app.m_undoHistory.m_undoIndexes, (std::vector<int>{1, 1}));
    // Undo must restore the old Comet, including its tint, its tracks and its link to the folder's
    // first type.
    m_undo.Undo();
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    const CEmitter& back = StageEmitter(1);
    EXPECT_EQ(back.m_name, "Comet");
    EXPECT_EQ(back.m_tintRed, 10);
    EXPECT_EQ(TrackValue(back.m_tracks[0]), 100.0f);
    EXPECT_EQ(back.m_emitterType->m_name, Folder(0).m_emitterTypes[0]->m_name);

    // The replacement put back again holds what the library's tracks give at the current frame.
    m_app.m_currentFrame = 7;
    m_undo.Redo();
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    const CEmitter& again = StageEmitter(1);
    // Each library track holds one key at frame 0, so any frame reads 200 + track. The redone
    // emitter's angle, range and visibility equal tracks 11, 12 and 9 (211, 212 and 209).
    EXPECT_EQ(TrackValue(again.m_tracks[11]), 211.0f);
    EXPECT_EQ(again.m_emissionAngle, 211.0f);
    EXPECT_EQ(again.m_emissionRange, 212.0f);
    EXPECT_EQ(again.m_visibility, 209.0f);
}

TEST_F(StageLibraryExchangeTest, ReplaceOffersTheRadiusBoxesOfTheShapeAndTakesTheEnteredNameAndALinesPoints)
{
    struct Case
    {
        int shape;
        int circle;
        CReplaceOptionsShape offered;
    };
    // A circle-flagged ellipse offers only the x radius, an ellipse without the flag offers both,
    // an area offers only width and height through isArea, and a point offers none.
    for (const Case& c : {Case{EMITTER_SHAPE_ELLIPSE, 1, {1, 0, 0}}, Case{EMITTER_SHAPE_ELLIPSE, 0, {1, 1, 0}},
                          Case{EMITTER_SHAPE_AREA, 0, {0, 0, 1}}, Case{EMITTER_SHAPE_POINT, 0, {0, 0, 0}}})
    {
        CEmitter& stage = StageEmitter(1);
        stage.m_shape = c.shape;
        stage.m_circle = c.circle;
        // The -1 values show whether the replace passed a shape to the dialog at all.
        m_dialogs.m_offeredShape = {-1, -1, -1};
        Replace(0);
        EXPECT_EQ(m_dialogs.m_offeredShape.xRadiusOn, c.offered.xRadiusOn) << c.shape;
        EXPECT_EQ(m_dialogs.m_offeredShape.yRadiusOn, c.offered.yRadiusOn) << c.shape;
        EXPECT_EQ(m_dialogs.m_offeredShape.isArea, c.offered.isArea) << c.shape;
    }

    CEmitter& line = StageEmitter(1);
    line.m_shape = EMITTER_SHAPE_LINE;
    line.m_linePoints.clear();
    // The line's two points must reach the replacement unchanged.
    for (const auto& [x, y] : {std::pair{-40.0f, 1.0f}, std::pair{40.0f, -3.0f}})
    {
        line.m_linePoints.push_back(std::make_unique<CEPoint>());
        line.m_linePoints.back()->m_x = x;
        line.m_linePoints.back()->m_y = y;
    }
    // The fake name dialog answers "Streak" after being offered the stage emitter's current name,
    // "Comet".
    m_dialogs.m_stageEmitterName = "Streak";
    m_dialogs.m_offeredNames.clear();
    Replace(0);
    const CEmitter& replaced = StageEmitter(1);
    EXPECT_EQ(m_dialogs.m_offeredNames, std::vector<std::string>{"Comet"});
    EXPECT_EQ(replaced.m_name, "Streak");
    ASSERT_EQ(replaced.m_linePoints.size(), 2u);
    EXPECT_EQ(replaced.m_linePoints[0]->m_x, -40.0f);
    EXPECT_EQ(replaced.m_linePoints[1]->m_y, -3.0f);
}

TEST_F(StageLibraryExchangeTest, ReplaceDoesNothingWithoutALibraryEmitterOrWhenTheUserDeclines)
{
    const auto unchanged = [&] {
        EXPECT_EQ(StageEmitter(1).m_tintRed, 10);
        EXPECT_TRUE(m_app.m_undoHistory.m_undoKinds.empty());
        EXPECT_TRUE(m_views.m_calls.empty());
    };
    // The scripted interface throws at a question it has no answer for.
    for (const auto& [folder, emitter] : {std::pair{5, 0}, std::pair{-1, 0}, std::pair{0, 99}, std::pair{0, -1}})
    {
        // Folder 5, folder -1, emitter 99 and emitter -1 are all outside the library. No answer is
        // queued, so each call must return before it asks the question.
        m_app.m_selectedLibraryFolder = folder;
        m_app.m_selectedLibraryEmitter = emitter;
        CLibraryExchangeContext context = Context();
        ReplaceStageEmitter(context);
        unchanged();
    }
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 1;

    // Declining the confirmation must leave everything as it was.
    m_ui.QueueAnswer(Answer::No);
    CLibraryExchangeContext context = Context();
    ReplaceStageEmitter(context);
    unchanged();

    m_app.m_replaceKeepMask = 0x400;
    m_ui.QueueAnswer(Answer::Yes);
    // Yes is answered but the options dialog gives no mask, as on Cancel, so nothing changes and
    // the stored mask stays 0x400.
    m_dialogs.m_keepMask.reset();
    ReplaceStageEmitter(context);
    unchanged();
    EXPECT_EQ(m_app.m_replaceKeepMask, 0x400);
    // The question names the stage emitter and then the library type, with the spacing shown here.
    EXPECT_EQ(m_ui.Texts().back(), "Replace emitter:   Comet  \n\nwith library emitter:   " +
                                       Folder(0).m_emitterTypes[1]->m_name + "  ?  ");
}

TEST_F(StageLibraryExchangeTest, AddingTwiceUnderOneNameGivesTwoTypesAndReusesTheLibrarysShapes)
{
    // Both adds go to folder 1, while the stage emitter's own type is in folder 0.
    m_app.m_selectedLibraryFolder = 1;
    const std::size_t types = Folder(1).m_emitterTypes.size();
    std::vector<std::size_t> shapes;
    for (const auto& shapeFolder : m_app.m_shapeFolders)
        shapes.push_back(shapeFolder->m_shapes.size());
    m_dialogs.m_libraryEmitterName = "Spray";

    Add();
    Add();

    // A repeated name is no obstacle: each add appends one type and one emitter, so the two lists
    // stay the same length.
    ASSERT_EQ(Folder(1).m_emitterTypes.size(), types + 2);
    ASSERT_EQ(Folder(1).m_emitters.size(), types + 2);
    EXPECT_EQ(Folder(1).m_emitterTypes[types]->m_name, "Spray");
    EXPECT_EQ(Folder(1).m_emitterTypes[types + 1]->m_name, "Spray");
    EXPECT_NE(Folder(1).m_emitterTypes[types].get(), StageEmitter(1).m_emitterType);
    // Each add offers the stage emitter's type name, not its stage name "Comet".
    EXPECT_EQ(m_dialogs.m_offeredNames, (std::vector<std::string>(2, Folder(0).m_emitterTypes[0]->m_name)));
    std::vector<std::size_t> shapesAfter;
    for (const auto& shapeFolder : m_app.m_shapeFolders)
        shapesAfter.push_back(shapeFolder->m_shapes.size());
    // No shape folder grows, so the added types reuse the shapes the library already holds.
    EXPECT_EQ(shapesAfter, shapes);
    EXPECT_EQ(m_libraryModified, 1);
    EXPECT_EQ(m_views.m_calls, (std::vector<std::string>{"library changed", "library changed"}));
}

TEST_F(StageLibraryExchangeTest, AddingDoesNothingOutsideTheLibrarysFoldersOrOnCancel)
{
    const std::size_t types = Folder(0).m_emitterTypes.size();
    m_dialogs.m_libraryEmitterName = "Spray";
    // Folders -1 and 99 lie outside the library, so the name dialog must not even be offered.
    for (const int folder : {-1, 99})
    {
        m_app.m_selectedLibraryFolder = folder;
        Add();
    }
    EXPECT_TRUE(m_dialogs.m_offeredNames.empty());
    m_app.m_selectedLibraryFolder = 0;
    // No name is returned, as on Cancel: the name is asked for once, and the folder, flag and
    // views stay untouched.
    m_dialogs.m_libraryEmitterName.reset();
    Add();
    EXPECT_EQ(m_dialogs.m_offeredNames.size(), 1u);
    EXPECT_EQ(Folder(0).m_emitterTypes.size(), types);
    EXPECT_EQ(m_libraryModified, 0);
    EXPECT_TRUE(m_views.m_calls.empty());
}

} // namespace
