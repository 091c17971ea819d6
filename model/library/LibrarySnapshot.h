#pragma once

// Cancel snapshot of the library editor: the whole emitter library in the library file's
// layout, kept in memory, and putting it back.

#include <cstdint>
#include <vector>

class CGlintmoteApp;

std::vector<std::uint8_t> SaveLibrarySnapshot(CGlintmoteApp& app);
// Replaces the library with the snapshot; CArchiveError, with the library unchanged, if that
// fails.
void RestoreLibrarySnapshot(CGlintmoteApp& app, const std::vector<std::uint8_t>& snapshot);
