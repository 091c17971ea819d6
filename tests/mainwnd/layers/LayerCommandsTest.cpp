/*
 * Tests CLayerCommands against the three-layer fixture. Each command acts on m_stage through the
 * recording host and the scripted interface. The assertions check the resulting layer order, the
 * current layer, the selections copied from the chosen layer, the undo history and the exact
 * sequence of host calls. Commands report whether they did anything: a bool, or -1 from
 * AppendLayer. A refused command leaves the host's call list empty and asks the user nothing.
 */
#include <gtest/gtest.h>

#include "mainwnd/layers/LayerCommands.h"
#include "model/layers/Blocker.h"
#include "model/project/UndoHistory.h"
#include "tests/mainwnd/layers/LayersFixture.h"

using Strings = std::vector<std::string>;

class LayerCommandsTest : public LayersFixture
{
protected:
    // Built after the fixture's members, so the m_app and m_host it refers to already exist.
    CLayerCommands m_commands{m_app, m_host};
};

TEST_F(LayerCommandsTest, ChoosingALayerTakesItsSelectionAndShowsOnlyItsObjects)
{
    // Choosing layer 0 copies Ground's stored selection (10, 20, 30 from BuildLayers) into the
    // stage.
    EXPECT_TRUE(m_commands.ChooseLayer(0));
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    EXPECT_EQ(m_stage.m_selEmitter, 10);
    EXPECT_EQ(m_stage.m_selDeflector, 20);
    EXPECT_EQ(m_stage.m_selBlocker, 30);
    // "Current Objects only" is on by default.
    EXPECT_EQ(Layer(0).m_showObjects, 1);
    EXPECT_EQ(Layer(1).m_showObjects, 0);
    EXPECT_EQ(Layer(2).m_showObjects, 0);
    // Host order for a choice: select the layer in the tree first, then redraw.
    EXPECT_EQ(m_host.m_calls, (Strings{"tree layer 0", "redraw"}));

    m_host.m_calls.clear();
    // Choosing the already current layer, or index 3 past the last of three, returns false and
    // calls the host for nothing.
    EXPECT_FALSE(m_commands.ChooseLayer(0));
    EXPECT_FALSE(m_commands.ChooseLayer(3));
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(LayerCommandsTest, DeletingLayerZeroKeepsZeroCurrent)
{
    m_stage.m_currentLayer = 0;
    // One undo entry, so the test can see the deletion clear the history.
    m_app.m_undoHistory.PushLayer(Layer(1), UNDO_LAYER_BEFORE, -1, 1);
    // Queued Yes answers the confirmation the delete asks.
    m_ui.QueueAnswer(Answer::Yes);

    EXPECT_TRUE(m_commands.DeleteCurrentLayer());
    EXPECT_EQ(m_ui.Texts(), (Strings{"Delete this Layer? (no UNDO)\n\n(Will also clear all UNDO info)"}));
    EXPECT_EQ(Names(), (Strings{"Middle", "Sky"}));
    // Index 0 stays current but now holds Middle, whose stored emitter 11 becomes the selection.
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    EXPECT_EQ(m_stage.m_selEmitter, 11);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), 0);
    EXPECT_EQ(m_app.m_undoHistory.m_undoPos, -1);
    // The stage frees the layer's textures while the layer still exists.
    EXPECT_EQ(m_host.m_calls.front(), "free Ground of 3");
    EXPECT_EQ(m_host.Count("rebuild tree"), 1);
    EXPECT_EQ(m_host.Count("modified"), 1);
}

TEST_F(LayerCommandsTest, DeletingAHigherLayerMakesTheOneBelowCurrent)
{
    m_stage.m_currentLayer = 2;
    m_ui.QueueAnswer(Answer::Yes);

    EXPECT_TRUE(m_commands.DeleteCurrentLayer());
    EXPECT_EQ(Names(), (Strings{"Ground", "Middle"}));
    // Deleting index 2 makes index 1 current and takes Middle's blocker 31.
    EXPECT_EQ(m_stage.m_currentLayer, 1);
    EXPECT_EQ(m_stage.m_selBlocker, 31);
    EXPECT_EQ(m_host.m_calls.front(), "free Sky of 3");
}

TEST_F(LayerCommandsTest, DeleteAnsweredNoOrOnTheOnlyLayerChangesNothing)
{
    m_app.m_undoHistory.PushLayer(Layer(1), UNDO_LAYER_BEFORE, -1, 1);
    // Answered No: the layers stay and so does the single undo entry.
    m_ui.QueueAnswer(Answer::No);
    EXPECT_FALSE(m_commands.DeleteCurrentLayer());
    EXPECT_EQ(Names(), (Strings{"Ground", "Middle", "Sky"}));
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), 1);

    // Down to one layer, which can't be deleted.
    m_stage.m_layers.resize(1);
    m_stage.m_currentLayer = 0;
    // Not even asked: the scripted interface has no answer left.
    EXPECT_FALSE(m_commands.DeleteCurrentLayer());
    EXPECT_EQ(m_stage.m_layers.size(), 1u);
    // Neither the No nor the refused call reached the host.
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(LayerCommandsTest, MovingSwapsTheUndoEntriesOfTheTwoLayersOnly)
{
    struct Case
    {
        int step;
        Strings names;
        int current;
        std::vector<int> layerIndexes;
    };
    // Entries recorded on layers 0, 1, 2, 1, 0, 2, with Middle (1) current.
    const Case cases[] = {
        {+1, {"Ground", "Sky", "Middle"}, 2, {0, 2, 1, 2, 0, 1}},
        {-1, {"Middle", "Ground", "Sky"}, 0, {1, 0, 2, 0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        // Each case starts from fresh history and layers, because the previous case reordered
        // them.
        m_app.ClearUndoHistory();
        BuildLayers();
        for (int layer : {0, 1, 2, 1, 0, 2})
            m_app.m_undoHistory.PushLayer(Layer(layer), UNDO_LAYER_BEFORE, -1, layer);
        // Cleared so that only the move's own host calls are compared.
        m_host.m_calls.clear();

        EXPECT_TRUE(m_commands.MoveCurrentLayer(c.step));
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(m_stage.m_currentLayer, c.current);
        EXPECT_EQ(m_app.m_undoHistory.m_undoLayerIndexes, c.layerIndexes);
        EXPECT_EQ(m_host.m_calls, (Strings{"rebuild tree", "redraw", "modified"}));
    }
}

TEST_F(LayerCommandsTest, NoMoveBeyondTheTopOrBottom)
{
    // Index 2 is the top of three and index 0 the bottom.
    m_stage.m_currentLayer = 2;
    EXPECT_FALSE(m_commands.MoveCurrentLayer(+1));
    m_stage.m_currentLayer = 0;
    EXPECT_FALSE(m_commands.MoveCurrentLayer(-1));
    EXPECT_EQ(Names(), (Strings{"Ground", "Middle", "Sky"}));
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(LayerCommandsTest, MovingLetsBlockersTakeTheirBackgroundFromTheLayersBelowAgain)
{
    // Ground gets a background file, so Sky's blocker, which uses the layers below, picks Ground.
    Layer(0).m_imageFiles = {"plate.png"};
    Layer(0).m_imageCount = 1;
    CBlocker& blocker = *Layer(2).m_blockers.emplace_back(std::make_unique<CBlocker>(0.0f, 0.0f));
    blocker.m_layer = &Layer(2);
    blocker.m_useLayersBelow = 1;
    blocker.ChooseBackgroundLayer(m_stage.m_layers, 2);
    ASSERT_EQ(blocker.m_bgLayer, &Layer(0));

    // Ground moves above Sky: no layer below Sky has a background any more.
    m_stage.m_currentLayer = 0;
    // Two steps carry Ground from 0 to 2. With no layer below holding a background, the blocker
    // ends on its own layer Sky, now at index 1.
    m_commands.MoveCurrentLayer(+1);
    m_commands.MoveCurrentLayer(+1);
    EXPECT_EQ(Names(), (Strings{"Middle", "Sky", "Ground"}));
    EXPECT_EQ(blocker.m_bgLayer, &Layer(1));
}

TEST_F(LayerCommandsTest, NewLayerIsNamedByIndexMadeUniqueAndCurrent)
{
    // Taken names, so the default name for index 3 clashes and "Layer 4" is skipped too.
    Layer(0).m_name = "Layer 3";
    Layer(2).m_name = "Layer 4";

    // AppendLayer names the new layer by index only. FinishNewLayer then makes the name unique
    // ("Layer 3" to "Layer 5") and the layer current.
    const int added = m_commands.AppendLayer();
    ASSERT_EQ(added, 3);
    EXPECT_EQ(Layer(3).m_name, "Layer 3");
    m_commands.FinishNewLayer(added);

    EXPECT_EQ(Names(), (Strings{"Layer 3", "Middle", "Layer 4", "Layer 5"}));
    EXPECT_EQ(m_stage.m_currentLayer, 3);
    // The new layer has no selected emitter.
    EXPECT_EQ(m_stage.m_selEmitter, -1);
    // "Current Objects only" shows only the new current layer's objects.
    EXPECT_EQ(Layer(3).m_showObjects, 1);
    EXPECT_EQ(Layer(1).m_showObjects, 0);
    EXPECT_EQ(m_host.m_calls, (Strings{"rebuild tree", "redraw", "modified"}));
}

TEST_F(LayerCommandsTest, ColourKeysSwitchAppliesTheKeysAndMarksTheProjectModified)
{
    CLayer& layer = Layer(2);
    LoadKeyedPixel(layer);
    // With tiles in use, switching colour keys rebuilds the layer's textures.
    m_host.m_tiles = true;

    EXPECT_TRUE(m_commands.ToggleIcon(2, LayerIcon::ColorKeys));
    EXPECT_EQ(layer.m_colorKeysOn, 1);
    // Alpha of the single RGBA pixel drops to 0 because its colour matches key 0.
    EXPECT_EQ(layer.m_imagePixels[3], 0);
    EXPECT_EQ(m_host.m_calls, (Strings{"build Sky of 3", "modified", "redraw"}));

    // Switching keys off restores alpha 255 and marks the project modified a second time.
    EXPECT_TRUE(m_commands.ToggleIcon(2, LayerIcon::ColorKeys));
    EXPECT_EQ(layer.m_imagePixels[3], 255);
    EXPECT_EQ(m_host.Count("modified"), 2);
}

TEST_F(LayerCommandsTest, BackgroundSwitchesNeedALoadedImage)
{
    // An image is counted but not loaded, so both background switches refuse.
    Layer(0).m_imageCount = 1;
    for (LayerIcon icon : {LayerIcon::ColorKeys, LayerIcon::Background})
        EXPECT_FALSE(m_commands.ToggleIcon(0, icon));
    EXPECT_EQ(Layer(0).m_colorKeysOn, 0);
    EXPECT_EQ(Layer(0).m_showBackground, 0);
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(LayerCommandsTest, BackgroundSwitchFreesOrBuildsTheTilesAndRebuildsBlockerImages)
{
    CLayer& ground = Layer(0);
    LoadKeyedPixel(ground);
    // Starts shown, so the first toggle hides it.
    ground.m_showBackground = 1;
    CBlocker& blocker = *Layer(1).m_blockers.emplace_back(std::make_unique<CBlocker>(0.0f, 0.0f));
    blocker.m_layer = &Layer(1);
    blocker.m_bgLayer = &ground;
    // A blocker that takes its background from Ground and is flagged for rebuilding.
    blocker.m_needsRebuild = 1;
    m_host.m_tiles = true;

    EXPECT_TRUE(m_commands.ToggleIcon(0, LayerIcon::Background));
    EXPECT_EQ(ground.m_showBackground, 0);
    EXPECT_TRUE(m_commands.ToggleIcon(0, LayerIcon::Background));
    EXPECT_EQ(ground.m_showBackground, 1);
    // Hiding frees the tiles and showing builds them, each followed by a redraw.
    EXPECT_EQ(m_host.m_calls, (Strings{"free Ground of 3", "redraw", "build Ground of 3", "redraw"}));
    // Showing or hiding the background is not saved.
    EXPECT_EQ(m_host.Count("modified"), 0);
}

TEST_F(LayerCommandsTest, ObjectAndParticleSwitches)
{
    // Each switch flips only its own flag and layer and redraws once, without marking the project
    // modified.
    EXPECT_TRUE(m_commands.ToggleIcon(0, LayerIcon::Objects));
    EXPECT_TRUE(m_commands.ToggleIcon(2, LayerIcon::Particles));
    EXPECT_EQ(Layer(0).m_showObjects, 0);
    EXPECT_EQ(Layer(2).m_showParticles, 0);
    EXPECT_EQ(Layer(2).m_showObjects, 1);
    EXPECT_EQ(m_host.m_calls, (Strings{"redraw", "redraw"}));
    // Index 5 is past the three layers, so the switch is refused.
    EXPECT_FALSE(m_commands.ToggleIcon(5, LayerIcon::Objects));
}

TEST_F(LayerCommandsTest, CurrentOnlyModes)
{
    // Objects only, on by default: turning it off leaves every layer as it is.
    Layer(0).m_showObjects = 0;
    // Objects only is switched off here; Ground stays hidden and Sky stays shown.
    m_commands.ToggleCurrentObjectsOnly();
    EXPECT_EQ(m_commands.Modes().currentObjectsOnly, 0);
    EXPECT_EQ(Layer(0).m_showObjects, 0);
    EXPECT_EQ(Layer(2).m_showObjects, 1);
    // Switching it back on shows only the current Middle.
    m_commands.ToggleCurrentObjectsOnly();
    EXPECT_EQ((std::vector<int>{Layer(0).m_showObjects, Layer(1).m_showObjects, Layer(2).m_showObjects}),
              (std::vector<int>{0, 1, 0}));

    m_commands.ToggleCurrentParticlesOnly();
    EXPECT_EQ((std::vector<int>{Layer(0).m_showParticles, Layer(1).m_showParticles, Layer(2).m_showParticles}),
              (std::vector<int>{0, 1, 0}));
    // With particles only on, choosing Sky moves the shown particles to Sky.
    m_commands.ChooseLayer(2);
    EXPECT_EQ((std::vector<int>{Layer(0).m_showParticles, Layer(1).m_showParticles, Layer(2).m_showParticles}),
              (std::vector<int>{0, 0, 1}));

    // Background only: a layer without background files shows none, current or not.
    LoadKeyedPixel(Layer(0));
    Layer(0).m_showBackground = 1;
    m_host.m_tiles = true;
    m_host.m_calls.clear();
    // Middle is current and has no background files, so no background is shown.
    m_commands.ToggleCurrentBgOnly();
    EXPECT_EQ(Layer(0).m_showBackground, 0);
    EXPECT_EQ(Layer(2).m_showBackground, 0);
    m_commands.ChooseLayer(0);
    EXPECT_EQ(Layer(0).m_showBackground, 1);
    // Ground's background shows on choosing it, without a texture build.
    EXPECT_EQ(m_host.Count("build Ground of 3"), 0);

    // All objects on top is on by default; the toggle turns it off and tells the host "objects in
    // layers".
    m_commands.ToggleAllObjectsOnTop();
    EXPECT_EQ(m_commands.Modes().allObjectsOnTop, 0);
    EXPECT_EQ(m_host.Count("objects in layers"), 1);
}

TEST_F(LayerCommandsTest, BgOnlyShowsTheCurrentLoadedBackgroundWithItsTiles)
{
    LoadKeyedPixel(Layer(1));
    LoadKeyedPixel(Layer(2));
    Layer(2).m_showBackground = 1;
    m_host.m_tiles = true;

    m_commands.ToggleCurrentBgOnly();
    EXPECT_EQ(Layer(1).m_showBackground, 1);
    EXPECT_EQ(Layer(2).m_showBackground, 0);
    // Middle, current and loaded, is shown and its tiles built, then backgrounds reload and the
    // stage redraws; Sky is hidden.
    EXPECT_EQ(m_host.m_calls, (Strings{"build Middle of 3", "reload backgrounds", "redraw"}));
}

TEST_F(LayerCommandsTest, BgOnlyShowsTheCurrentLayersFilesLoadedOrNotAndOffShowsThemAll)
{
    // Ground has a background that is not in memory yet, as after opening a project.
    Layer(0).m_imageFiles = {"dusk.png"};
    Layer(0).m_imageCount = 1;
    Layer(0).m_showBackground = 1;
    LoadKeyedPixel(Layer(2));
    Layer(2).m_showBackground = 1;
    const auto shown = [this] {
        return std::vector<int>{Layer(0).m_showBackground, Layer(1).m_showBackground, Layer(2).m_showBackground};
    };

    // Middle has no files, so nothing shows, not even Ground.
    m_commands.ToggleCurrentBgOnly();
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0}));
    m_host.m_calls.clear();
    // The stage picks the frames of the shown backgrounds again, so Ground's is loaded.
    EXPECT_TRUE(m_commands.ChooseLayer(0));
    EXPECT_EQ(shown(), (std::vector<int>{1, 0, 0}));
    // Reload comes before the tree selection and the redraw.
    EXPECT_EQ(m_host.m_calls, (Strings{"reload backgrounds", "tree layer 0", "redraw"}));
    EXPECT_TRUE(m_commands.ChooseLayer(2));
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 1}));

    m_host.m_calls.clear();
    // Turning it off shows every layer that has files again; Middle has none and stays hidden.
    m_commands.ToggleCurrentBgOnly();
    EXPECT_EQ(shown(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(m_host.m_calls, (Strings{"reload backgrounds", "redraw"}));
}

TEST_F(LayerCommandsTest, WhileAMouseEditWaitsTheLayersStayAsTheyAre)
{
    // A pending mouse edit makes every layer command refuse.
    m_host.m_mouseEdit = true;
    m_app.m_undoHistory.PushLayer(Layer(1), UNDO_LAYER_BEFORE, -1, 1);

    EXPECT_FALSE(m_commands.ChooseLayer(0));
    EXPECT_EQ(m_commands.AppendLayer(), -1);
    // Not even asked: the scripted interface has no answer queued.
    EXPECT_FALSE(m_commands.DeleteCurrentLayer());
    EXPECT_FALSE(m_commands.MoveCurrentLayer(+1));
    EXPECT_FALSE(m_commands.MoveCurrentLayer(-1));

    EXPECT_EQ(Names(), (Strings{"Ground", "Middle", "Sky"}));
    EXPECT_EQ(m_stage.m_currentLayer, 1);
    // The stage's emitter selection was never taken from any layer.
    EXPECT_EQ(m_stage.m_selEmitter, -1);
    EXPECT_EQ(m_app.m_undoHistory.m_undoLayerIndexes, (std::vector<int>{1}));
    EXPECT_TRUE(m_host.m_calls.empty());
    EXPECT_TRUE(m_ui.Texts().empty());

    // The menu disables the same commands during the edit.
    const CLayersMenuState state = m_commands.MenuState();
    EXPECT_FALSE(state.canAddLayer);
    EXPECT_FALSE(state.canDelete);
    EXPECT_FALSE(state.canMoveUp);
    EXPECT_FALSE(state.canMoveDown);

    m_host.m_mouseEdit = false;
    EXPECT_TRUE(m_commands.MenuState().canAddLayer);
    EXPECT_TRUE(m_commands.ChooseLayer(0));
}

TEST_F(LayerCommandsTest, MenuStateFollowsTheCurrentLayer)
{
    struct Case
    {
        int current;
        bool up, down;
    };
    // Up means towards a higher index: the bottom layer 0 can only move up, the top layer 2 only
    // down.
    for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, true}})
    {
        m_stage.m_currentLayer = c.current;
        const CLayersMenuState state = m_commands.MenuState();
        EXPECT_EQ(state.canMoveUp, c.up) << c.current;
        EXPECT_EQ(state.canMoveDown, c.down) << c.current;
        EXPECT_TRUE(state.canDelete);
        EXPECT_FALSE(state.backgroundLoaded);
        EXPECT_FALSE(state.canEditTransparency);
    }
    m_stage.m_layers.resize(1);
    m_stage.m_currentLayer = 0;
    // A single layer can't be deleted.
    EXPECT_FALSE(m_commands.MenuState().canDelete);

    // Transparency is offered only with a loaded image and a dialog to edit it.
    LoadKeyedPixel(Layer(0));
    EXPECT_TRUE(m_commands.MenuState().backgroundLoaded);
    // A loaded image alone isn't enough; the host must also offer the dialog.
    EXPECT_FALSE(m_commands.MenuState().canEditTransparency);
    m_host.m_transparencyDialog = true;
    EXPECT_TRUE(m_commands.MenuState().canEditTransparency);
}

TEST_F(LayerCommandsTest, TransparencyOkMarksTheChangesForTheNextPaint)
{
    CLayer& layer = Layer(1);
    LoadKeyedPixel(layer);
    m_host.m_transparencyDialog = true;
    // Stands for OK in the dialog: the three switches are copied into the layer.
    m_host.m_transparencyAccepted = [](CLayer& edited) {
        edited.m_colorKeysOn = 1;
        edited.m_useImageAlpha = 1;
        edited.m_useAsStencil = 1;
    };

    m_commands.EditTransparency();
    // Changed alpha mode and stencil are flagged so that the next paint applies them.
    EXPECT_EQ(layer.m_alphaModeChanged, 1);
    EXPECT_EQ(layer.m_stencilChanged, 1);
    EXPECT_EQ(m_host.m_calls, (Strings{"transparency Middle", "modified", "redraw"}));

    // Cancel changes nothing.
    m_host.m_transparencyAccepted = nullptr;
    m_host.m_calls.clear();
    layer.m_alphaModeChanged = 0;
    m_commands.EditTransparency();
    EXPECT_EQ(layer.m_alphaModeChanged, 0);
    // Cancel records only the dialog call: no modified, no redraw, and the flag stays 0.
    EXPECT_EQ(m_host.m_calls, (Strings{"transparency Middle"}));
}

TEST_F(LayerCommandsTest, WithoutAStageNothingHappens)
{
    // A base host, which by the test's name gives no stage, so every command refuses and the menu
    // offers no delete.
    CLayersHost noStage;
    CLayerCommands commands(m_app, noStage);
    EXPECT_FALSE(commands.ChooseLayer(0));
    EXPECT_EQ(commands.AppendLayer(), -1);
    EXPECT_FALSE(commands.DeleteCurrentLayer());
    EXPECT_FALSE(commands.MoveCurrentLayer(1));
    EXPECT_FALSE(commands.MenuState().canDelete);
}
