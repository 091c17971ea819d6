#pragma once

// Which of the application's ten stage cursors (platform/StageCursors.h) the stage shows for its
// modes.

// The stage's modes that the choice reads.
struct CCursorModes
{
    // A point follows the mouse until the next click (the picker cursor).
    bool pickingPoint = false;
    // The Zoom or Scroll command armed a drag.
    bool zoomDrag = false;
    bool scrollDrag = false;
    // The left button went down on the stage and is still held.
    bool mouseDown = false;
    // Any of the object edit modes: adding, moving or inserting points, sizing a radius, moving
    // the selection.
    bool objectEditing = false;
    bool layerOffsetMode = false;
    bool layerAngleMode = false;
    bool selectMode = false;
    // Mouse recording is armed.
    bool recording = false;
};

// The first mode that holds, in this order: picking a point, zoom drag, scroll drag (held or
// not), object editing, layer offset, layer angle, select mode without recording; else the
// placing cursor.
int ChooseStageCursor(const CCursorModes& modes);
