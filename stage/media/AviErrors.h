#pragma once

// The error codes the movie reader and writer keep after a failed operation (0 after success).

#include <cstdint>

namespace AviError
{
constexpr std::uint32_t None = 0;
constexpr std::uint32_t BadFormat = 0x80044066;
constexpr std::uint32_t Memory = 0x80044067;
constexpr std::uint32_t FileWrite = 0x8004406E;
constexpr std::uint32_t Compressor = 0x80044070;
constexpr std::uint32_t NoCompressor = 0x80044071;
constexpr std::uint32_t FileOpen = 0x80044074;
constexpr std::uint32_t Error = 0x800440C7;
} // namespace AviError
