#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Ends the run as a crash, with the reason on standard error, when `holds` is false: for the
// harnesses' own checks, which the sanitizers cannot see.
void FuzzCheck(bool holds, const char* what);

std::vector<std::uint8_t> FuzzInputBytes(const std::uint8_t* data, std::size_t size);
