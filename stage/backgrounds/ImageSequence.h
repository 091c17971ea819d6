#pragma once

// Numbered picture sequences: fire0001.png, fire0002.png, ... in one folder.

#include <string>
#include <vector>

// The files of `folder` that are numbered like `fileName`: the same text before the number and
// the same extension, both without regard to case, and as many digits as the number that ends
// the name's title. Sorted in ascending byte order. Empty when the title does not end in a digit.
// Nothing in the name acts as a pattern: "shot[1]_0001.png" finds shot[1]_0002.png, never
// shot1_0002.png.
std::vector<std::string> FindNumberedSequence(const std::string& folder, const std::string& fileName);
