#pragma once

// A look at the chunk layout of PNG bytes before the decoder sees them. libpng allocates and
// clears a buffer of the length a text chunk claims before it finds the file too short, so a
// file of a few hundred bytes could ask for gigabytes; and it refuses a header beyond its size
// limits without saying why.

#include <cstdint>
#include <vector>

// Throws CImageError: TooLarge when the header claims a picture beyond the image limits
// (Image.h), BadData when a chunk claims more bytes than the file holds. Bytes without the PNG
// signature are left to the decoder to refuse.
void CheckPngLayout(const std::vector<std::uint8_t>& bytes);
