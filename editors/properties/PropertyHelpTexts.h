#pragma once

// The "Graph Information" texts of the Emitter Properties dialog's graphed properties.

// The text of property `id` (emitter ids 0 to 16, particle-type ids 100 to 122); the
// no-property text for any other id.
const char* PropertyHelpText(int id);

inline constexpr const char* kNoGraphablePropertyText = "No graphable property selected.";
