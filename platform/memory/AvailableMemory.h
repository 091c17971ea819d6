#pragma once

// How much more memory the process can take before the system refuses it or ends the process.

#include <cstdint>
#include <optional>
#include <string>

// The least of: the system's available memory (MemAvailable in /proc/meminfo) and, where the
// process runs under an address-space or data-size limit, what that limit leaves beyond what the
// process already holds. Nothing when none of these can be read.
std::optional<std::uint64_t> AvailableMemoryBytes();

// The "<field>: <n> kB" line of a /proc file such as /proc/meminfo, in bytes; nothing when the
// file or the field is missing.
std::optional<std::uint64_t> ReadProcKilobytes(const std::string& path, const std::string& field);
