/*
 * Picks the stage cursor from a snapshot of the modes by fixed priority, where the first mode that
 * holds wins.
 */
#include "stage/view/StageCursorChoice.h"

#include "platform/ui/StageCursors.h"

int ChooseStageCursor(const CCursorModes& modes)
{
    if (modes.pickingPoint)
        return StageCursor::Picker;
    if (modes.zoomDrag)
        return StageCursor::Zoom;
    if (modes.scrollDrag)
        return modes.mouseDown ? StageCursor::ScrollHeld : StageCursor::ScrollUp;
    if (modes.objectEditing)
        return StageCursor::Cross;
    if (modes.layerOffsetMode)
        return StageCursor::LayerOffset;
    if (modes.layerAngleMode)
        return StageCursor::LayerAngle;
    // Select mode while recording falls through to the placing cursor.
    if (modes.selectMode && !modes.recording)
        return StageCursor::Arrow;
    return StageCursor::Place;
}
