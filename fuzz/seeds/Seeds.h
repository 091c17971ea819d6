#pragma once

// The seed corpora of the harnesses: small valid files made from code with the program's own
// writers, written by make_fuzz_seeds into corpus/<harness>/.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using CSeedFiles = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

CSeedFiles LibrarySeeds();
CSeedFiles ProjectSeeds();
CSeedFiles ArchiveSeeds();
// Each led by the format byte of the image harness.
CSeedFiles ImageSeeds();
CSeedFiles MovieSeeds();
