#pragma once

// Whether the frames of an import fit in the memory left, checked before any frame is read:
// where memory runs out the system ends the process instead of failing an allocation.

#include <cstdint>
#include <optional>
#include <string>

// The memory `frameCount` frames take by the estimate the frame-count question shows.
std::uint64_t ImportBytes(int bytesPerFrame, int frameCount);

// Nothing when `needed` bytes fit in `available` (or nothing is known of it); otherwise the
// message that refuses the import.
std::optional<std::string> ImportMemoryRefusal(std::uint64_t needed, std::optional<std::uint64_t> available);
