#pragma once

// A look at a TGA file's header before the decoder sees it. The decoder makes and fills a picture
// of the size the header gives, however few bytes of pixels follow, so a file of a few bytes could
// keep it busy for many seconds.

#include <cstdint>
#include <vector>

// Throws CImageError: TooLarge when the header describes a picture beyond the image limits
// (Image.h), BadData when the file is shorter than the pixels its header describes need:
// width x height pixels uncompressed, or one packet of at most 128 pixels for each 128 of them run
// length encoded. Headers of other image types, and files too short for a header, are left to the
// decoder.
void CheckTgaLayout(const std::vector<std::uint8_t>& bytes);
