#pragma once

// The frame-number edit shows a 0-based frame as frame + 1.

#include <string>

// The highest frame the edit can show (its spin runs from 1 to 32767).
constexpr int kMaxFrameNumber = 32766;

// The 0-based frame of the edit's text: leading white space skipped, an optional sign, the
// digits up to the first other character (none read as 0), minus 1, kept within
// 0 ... kMaxFrameNumber.
int FrameFromText(const std::string& text);
// The text of a 0-based frame, held to 0 ... kMaxFrameNumber.
std::string TextFromFrame(int frame);

// The frame step of a held up/down button: 1, then 5 from 2 s, then 10 from 5 s.
int FrameSpinStep(int heldMs);
