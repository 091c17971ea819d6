#pragma once

// The Particles and Behavior pages' control positions and the particle-type values they stand
// for.

// Frame-speed slider (1 "Off" to 20 "Fast") from a frame delay: -1 (no frame animation) shows
// as 1, any other delay d as 20 - d.
int FrameSpeedPosition(int frameDelay);
// The frame delay a frame-speed slider position stores: -1 at 1, 20 - position otherwise.
int FrameDelayFromPosition(int position);

// Attach slider (1 to 10) from an attach amount: the amount in tenths, rounded to nearest so
// that an amount stored from a position reads back as that position.
int AttachPosition(float attachAmount);
// The attach amount a slider position stores: position tenths.
float AttachAmountFromPosition(int position);

// An angle in degrees held to 0 ... 359.
int ClampAngle(int degrees);
