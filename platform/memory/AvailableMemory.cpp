/*
 * Estimates how much more memory the process can take, as the smallest of up to three figures:
 * MemAvailable from /proc/meminfo, and for each of RLIMIT_AS and RLIMIT_DATA with a finite soft
 * limit, that limit less VmSize or VmData from /proc/self/status. A figure that cannot be read
 * drops out, and the result is empty only when all three do.
 */
#include "platform/memory/AvailableMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <sstream>

namespace
{
void TakeLeast(std::optional<std::uint64_t>& least, std::optional<std::uint64_t> candidate)
{
    if (candidate && (!least || *candidate < *least))
        least = candidate;
}

// What `resource`'s soft limit leaves when the process already holds `usedField` of
// /proc/self/status; nothing without a limit.
std::optional<std::uint64_t> LeftUnderLimit(int resource, const char* usedField)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::uint64_t used = ReadProcKilobytes("/proc/self/status", usedField).value_or(0);
    const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
    // Use missing from /proc/self/status counts as 0, and use past the limit gives 0 rather than a
    // wrapped value: a 4 GiB limit with VmSize at 1 GiB leaves 3 GiB.
    return cap > used ? cap - used : 0;
}
} // namespace

std::optional<std::uint64_t> ReadProcKilobytes(const std::string& path, const std::string& field)
{
    std::ifstream file(path);
    const std::string prefix = field + ":";
    std::string line;
    while (std::getline(file, line))
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::istringstream value(line.substr(prefix.size()));
        std::uint64_t kilobytes = 0;
        if (!(value >> kilobytes))
            return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> AvailableMemoryBytes()
{
    std::optional<std::uint64_t> least = ReadProcKilobytes("/proc/meminfo", "MemAvailable");
    TakeLeast(least, LeftUnderLimit(RLIMIT_AS, "VmSize"));
    TakeLeast(least, LeftUnderLimit(RLIMIT_DATA, "VmData"));
    return least;
}
