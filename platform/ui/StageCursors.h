#pragma once

// The ten stage cursors, in the order the stage and the dialogs number them. The system shapes
// come from Qt; the others are drawn here: 32 x 32, black outline, white fill.

#include <QCursor>
#include <array>

namespace StageCursor
{
constexpr int Arrow = 0;
constexpr int Picker = 1;      // picking a colour or a point
constexpr int Cross = 2;       // object edit modes
constexpr int Zoom = 3;        // zoom drag; the base of the labelled zoom cursor
constexpr int ScrollUp = 4;    // scroll drag armed, button up
constexpr int ScrollHeld = 5;  // scroll drag, button held
constexpr int Link = 6;        // hyperlinks
constexpr int LayerOffset = 7;
constexpr int Place = 8;       // placing and recording on the stage, dragging in previews
constexpr int LayerAngle = 9;
constexpr int Count = 10;
} // namespace StageCursor

std::array<QCursor, StageCursor::Count> LoadStageCursors();
