#pragma once

// Numbered picture sequences: spark07.bmp, spark08.bmp, spark09.bmp.

#include <string>
#include <vector>

// The files of `path`'s folder whose names differ from its name only in the digits that end
// its base name: the same count of digits, the same text before them and the same extension,
// the extension compared without regard to case. Sorted by the bytes of the names; `path`
// itself is among them. Empty when the base name does not end in a digit.
std::vector<std::string> FindImageSequence(const std::string& path);
