/*
 * Helpers for the harnesses: a check that aborts with its reason on standard error, and a copy of
 * the input bytes.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void FuzzCheck(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "harness check failed: %s\n", what);
    std::abort();
}

std::vector<std::uint8_t> FuzzInputBytes(const std::uint8_t* data, std::size_t size)
{
    // An empty input gives an empty vector without reading data.
    return size == 0 ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>(data, data + size);
}
