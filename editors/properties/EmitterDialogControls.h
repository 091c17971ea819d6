#pragma once

// Which buttons and page controls of the Emitter Properties dialog are shown, as a function of
// its mode, its selection and the counts of what could be deleted.

struct CEmitterDialogSelection
{
    bool stageMode = false;
    // Library mode: a folder is selected, also when the selection lies below its item.
    bool folderSelected = false;
    bool emitterSelected = false;      // library mode: an emitter type; stage mode: always
    bool belowEmitterSelected = false; // stage mode: any item under the emitter
    bool particleTypeSelected = false; // a particle type or one of its properties
    int folderCount = 0;
    int emittersInFolder = 0;
    int particleTypeCount = 0;
    // The selected particle type's flags and its shape's frame count.
    bool intense = false;
    bool attached = false;
    bool alignToMotion = false;
    bool randomAngle = false;
    int shapeFrames = 0;
};

struct CEmitterDialogControls
{
    bool newFolder = false;
    bool deleteFolder = false;
    bool newEmitter = false;
    bool deleteEmitter = false;
    bool newParticleType = false;
    bool deleteParticleType = false;
    bool addToLibrary = false;
    // The particle-type controls of the Particles and Behavior pages.
    bool particleTypeControls = false;
    bool preserveColor = false;
    bool attachSlider = false;
    bool frameControls = false;
    bool specifyAngle = false;
    bool alignOffset = false;

    bool operator==(const CEmitterDialogControls&) const = default;
};

CEmitterDialogControls EmitterDialogControlStates(const CEmitterDialogSelection& selection);
