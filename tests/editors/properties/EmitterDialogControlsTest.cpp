/*
 * Checks EmitterDialogControlStates, which turns a description of the dialog's selection into the
 * set of controls it shows or enables. Library and Stage build the two kinds of selection and
 * Buttons builds the expected structural state; each table row pairs one with the other and names
 * itself in any failure.
 */
#include <gtest/gtest.h>

#include "editors/properties/EmitterDialogControls.h"

namespace
{

// A library selection: which of folder, emitter and particle type is selected, with the number of
// folders, emitters in the folder and particle types; every other field keeps its default.
CEmitterDialogSelection Library(bool folder, bool emitter, bool particleType, int folders, int emitters, int types)
{
    CEmitterDialogSelection s;
    s.folderSelected = folder;
    s.emitterSelected = emitter;
    s.particleTypeSelected = particleType;
    s.folderCount = folders;
    s.emittersInFolder = emitters;
    s.particleTypeCount = types;
    return s;
}

// A stage selection always has its emitter selected; `below` says whether an item under that
// emitter is selected.
CEmitterDialogSelection Stage(bool below, bool particleType, int types)
{
    CEmitterDialogSelection s;
    s.stageMode = true;
    s.emitterSelected = true;
    s.belowEmitterSelected = below;
    s.particleTypeSelected = particleType;
    s.particleTypeCount = types;
    return s;
}

// The structural buttons, in the order newFolder, deleteFolder, newEmitter, deleteEmitter,
// newParticleType, deleteParticleType, addToLibrary, then the particle-type controls.
CEmitterDialogControls Buttons(bool nf, bool df, bool ne, bool de, bool np, bool dp, bool al, bool pt)
{
    CEmitterDialogControls c;
    c.newFolder = nf;
    c.deleteFolder = df;
    c.newEmitter = ne;
    c.deleteEmitter = de;
    c.newParticleType = np;
    c.deleteParticleType = dp;
    c.addToLibrary = al;
    c.particleTypeControls = pt;
    // With a particle type whose flags are all clear, only the specified angle shows.
    c.specifyAngle = pt;
    return c;
}

} // namespace

TEST(EmitterDialogControls, ButtonsFollowModeSelectionAndCounts)
{
    struct Case
    {
        const char* name;
        CEmitterDialogSelection selection;
        CEmitterDialogControls expected;
    };
    // Each delete button turns off when its count is 1, as the "last" rows show: 2 folders enable
    // deleteFolder, 1 does not. In library rows newFolder stays on and newEmitter goes off once a
    // particle type is selected; every stage row hides folder and emitter buttons but offers
    // newParticleType and addToLibrary.
    const Case cases[] = {
        {"library folder", Library(true, false, false, 2, 3, 2), Buttons(1, 1, 1, 0, 0, 0, 0, 0)},
        {"library last folder", Library(true, false, false, 1, 3, 2), Buttons(1, 0, 1, 0, 0, 0, 0, 0)},
        {"library emitter", Library(true, true, false, 2, 3, 2), Buttons(1, 0, 1, 1, 1, 0, 0, 0)},
        {"library last emitter", Library(true, true, false, 2, 1, 2), Buttons(1, 0, 1, 0, 1, 0, 0, 0)},
        {"library particle type", Library(true, true, true, 2, 3, 2), Buttons(1, 0, 0, 0, 1, 1, 0, 1)},
        {"library last particle type", Library(true, true, true, 2, 3, 1), Buttons(1, 0, 0, 0, 1, 0, 0, 1)},
        {"stage emitter", Stage(false, false, 2), Buttons(0, 0, 0, 0, 1, 0, 1, 0)},
        {"stage particle type", Stage(true, true, 2), Buttons(0, 0, 0, 0, 1, 1, 1, 1)},
        {"stage last particle type", Stage(true, true, 1), Buttons(0, 0, 0, 0, 1, 0, 1, 1)},
        // Any item below the stage emitter shows the particle-type controls, an emitter property
        // too; but with no particle type there is nothing to delete.
        {"stage emitter property", Stage(true, false, 2), Buttons(0, 0, 0, 0, 1, 0, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmitterDialogControlStates(c.selection), c.expected) << c.name;
}

TEST(EmitterDialogControls, ParticleTypeControlsFollowItsFlagsAndFrames)
{
    struct Case
    {
        const char* name;
        bool intense, attached, align, random;
        int frames;
        bool preserve, attach, frameControls, specify, offset;
    };
    // Each row sets one flag: intense shows preserveColor, attached the attach slider, 2 shape
    // frames the frame controls; align to motion swaps the specified angle for the align offset,
    // and random angle hides both.
    const Case cases[] = {
        {"plain", false, false, false, false, 1, false, false, false, true, false},
        {"intense", true, false, false, false, 1, true, false, false, true, false},
        {"attached", false, true, false, false, 1, false, true, false, true, false},
        {"animated shape", false, false, false, false, 2, false, false, true, true, false},
        {"align to motion", false, false, true, false, 1, false, false, false, false, true},
        {"random angle", false, false, false, true, 1, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        // One folder, one emitter and one particle type, all selected, so only the flags differ
        // between rows.
        CEmitterDialogSelection s = Library(true, true, true, 1, 1, 1);
        s.intense = c.intense;
        s.attached = c.attached;
        s.alignToMotion = c.align;
        s.randomAngle = c.random;
        s.shapeFrames = c.frames;
        const CEmitterDialogControls controls = EmitterDialogControlStates(s);
        EXPECT_TRUE(controls.particleTypeControls) << c.name;
        EXPECT_EQ(controls.preserveColor, c.preserve) << c.name;
        EXPECT_EQ(controls.attachSlider, c.attach) << c.name;
        EXPECT_EQ(controls.frameControls, c.frameControls) << c.name;
        EXPECT_EQ(controls.specifyAngle, c.specify) << c.name;
        EXPECT_EQ(controls.alignOffset, c.offset) << c.name;

        // Without a particle type selected none of them shows, whatever flags come along.
        s.particleTypeSelected = false;
        const CEmitterDialogControls hidden = EmitterDialogControlStates(s);
        EXPECT_FALSE(hidden.particleTypeControls || hidden.preserveColor || hidden.attachSlider ||
                     hidden.frameControls || hidden.specifyAngle || hidden.alignOffset)
            << c.name;
    }
}
