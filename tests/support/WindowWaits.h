#pragma once

// How long a test waits for the window system (a window shown, a resize, the first paint): the
// wait ends as soon as the condition holds, and a loaded machine with two cores can take seconds.
constexpr int kWindowWaitMs = 30000;
