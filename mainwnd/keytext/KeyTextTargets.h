#pragma once

// The keys that the keyframe text commands exchange, taken from and put into the project.
//
// The text holds stage pixels counted from the stage's top-left corner. An object's row is the
// pixel where the user sees it: its stored, layer-relative position plus the layer offset at that
// frame, turned by the layer angle at that frame as the stage turns the layer, shifted by half the
// stage; with `removeLayerOffset` the offset is left out. Import takes the opposite way: the
// row's pixel back to centre-based stage coordinates, turned back by the layer angle when asked,
// less the layer offset when asked. Export without removing the offset and import applying it give
// back the same path, and so do export removing it and import not applying it; removing and
// applying both moves a path by the layer offset. Rows are whole pixels: on an unturned layer a
// whole-pixel path comes back exactly, on a turned one within a pixel.

#include <vector>

#include "mainwnd/keytext/KeyframeText.h"

class CGlintmoteApp;
class CUndoOperations;
struct CStageContent;

enum class KeyTextTarget
{
    None,
    LayerOffset,
    LayerAngle,
    Emitter,
    Deflector,
    Blocker,
};

// The layer's offset or angle keys while the stage edits them, else the position keys of the
// current layer's selected emitter, else deflector, else blocker.
KeyTextTarget ChooseKeyTextTarget(const CStageContent& stage, bool layerOffsetMode, bool layerAngleMode);

KeyTextTrack TrackOf(KeyTextTarget target);

// One row per key of the layer's offset or angle. For an object, one row per key, except that a
// key whose segment to the next key is not straight at both ends gives a row for every frame up
// to the next key. The project is left as it was found.
std::vector<CKeyTextRow> ExportRows(CGlintmoteApp& app, CStageContent& stage, KeyTextTarget target,
                                    bool removeLayerOffset);

struct CKeyTextImportOptions
{
    bool applyLayerOffset = false;
    bool applyLayerAngle = false;
};

// Replaces the target's keys with one key per row (frames 0-based; rows of one frame: the last),
// recorded for undo as one change when `undo` is given. Key positions are held within
// kPixelReach. The application's current frame and the evaluated state stay.
void ImportRows(CGlintmoteApp& app, CStageContent& stage, KeyTextTarget target, const std::vector<CKeyTextRow>& rows,
                const CKeyTextImportOptions& options, CUndoOperations* undo);
