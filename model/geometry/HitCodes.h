/*
 * Numbers the hit-test results, which the stage view also uses as drag modes. The values leave
 * gaps, so a number range alone does not tell the object kind.
 */
#pragma once

// Results of the hit tests of the stage objects; the stage view uses them as drag modes.

constexpr int HIT_NONE = 0;

constexpr int HIT_EMITTER = 1;
constexpr int HIT_EMITTER_KEY_IN = 4;
constexpr int HIT_EMITTER_KEY_OUT = 5;
constexpr int HIT_EMITTER_ALT = 6;
constexpr int HIT_EMITTER_KEY_IN_ALT = 7;
constexpr int HIT_EMITTER_KEY_OUT_ALT = 8;
constexpr int HIT_EMITTER_LINE_POINT = 10;
constexpr int HIT_EMITTER_RADIUS_X = 11;
constexpr int HIT_EMITTER_RADIUS_Y = 12;
// These emitter handles, 29 and 30, lie past the blocker codes, outside the emitter's 1 to 12
// band.
constexpr int HIT_EMITTER_RADIUS_X_ALT = 29;
constexpr int HIT_EMITTER_RADIUS_Y_ALT = 30;

constexpr int HIT_DEFLECTOR = 13;
constexpr int HIT_DEFLECTOR_KEY_IN = 14;
constexpr int HIT_DEFLECTOR_KEY_OUT = 15;
constexpr int HIT_DEFLECTOR_KEY_IN_ALT = 17;
constexpr int HIT_DEFLECTOR_KEY_OUT_ALT = 18;
constexpr int HIT_DEFLECTOR_POINT = 20;

constexpr int HIT_BLOCKER = 21;
constexpr int HIT_BLOCKER_KEY_IN = 22;
constexpr int HIT_BLOCKER_KEY_OUT = 23;
constexpr int HIT_BLOCKER_KEY_IN_ALT = 25;
constexpr int HIT_BLOCKER_KEY_OUT_ALT = 26;
constexpr int HIT_BLOCKER_POINT = 28;
