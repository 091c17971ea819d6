/*
 * Turns a selection record into the set of shown controls without touching any widget. Each flag
 * is a boolean expression of the mode, the selection and the counts.
 */
#include "editors/properties/EmitterDialogControls.h"

CEmitterDialogControls EmitterDialogControlStates(const CEmitterDialogSelection& s)
{
    const bool library = !s.stageMode;
    CEmitterDialogControls c;
    c.newFolder = library;
    // At least one folder is always kept: with folderCount 1 the Delete Folder button stays
    // hidden.
    c.deleteFolder = library && s.folderSelected && !s.emitterSelected && s.folderCount > 1;
    c.newEmitter = library && s.folderSelected && !s.particleTypeSelected;
    c.deleteEmitter = library && s.emitterSelected && !s.particleTypeSelected && s.emittersInFolder > 1;
    // New Particle Type shows in every case except when a library folder itself, and not an
    // emitter in it, is selected.
    c.newParticleType = !(library && s.folderSelected && !s.emitterSelected);
    // In stage mode every item below the emitter shows the particle-type controls; deleting needs a
    // particle type to delete, in both modes.
    const bool particleType = s.stageMode ? s.belowEmitterSelected : s.particleTypeSelected;
    // Deletion keeps at least one particle type.
    c.deleteParticleType = s.particleTypeSelected && s.particleTypeCount > 1;
    c.addToLibrary = s.stageMode;
    c.particleTypeControls = particleType;
    c.preserveColor = particleType && s.intense;
    c.attachSlider = particleType && s.attached;
    c.frameControls = particleType && s.shapeFrames > 1;
    c.specifyAngle = particleType && !s.alignToMotion && !s.randomAngle;
    c.alignOffset = particleType && s.alignToMotion;
    return c;
}
