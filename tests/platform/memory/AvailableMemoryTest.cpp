// The memory left to the process: the system's figure and the process's own limits.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/memory/AvailableMemory.h"
#include "support/ProcessMemory.h"

TEST(AvailableMemoryTest, ProcFieldsAreReadInKilobytes)
{
    const std::string path = ::testing::TempDir() + "meminfo";
    std::ofstream(path) << "MemTotal:       16000 kB\nMemFree:         3000 kB\nMemAvailable:    2048 kB\n";
    EXPECT_EQ(ReadProcKilobytes(path, "MemAvailable"), std::optional<std::uint64_t>(2048u * 1024u));
    EXPECT_EQ(ReadProcKilobytes(path, "MemTotal"), std::optional<std::uint64_t>(16000u * 1024u));
    // "Mem" is the start of other fields, not a field.
    EXPECT_EQ(ReadProcKilobytes(path, "Mem"), std::nullopt);
    EXPECT_EQ(ReadProcKilobytes(path, "SwapFree"), std::nullopt);
    EXPECT_EQ(ReadProcKilobytes(path + "-missing", "MemAvailable"), std::nullopt);
    std::remove(path.c_str());
}

TEST(AvailableMemoryTest, TheSystemFigureIsKnownAndAtMostTheTotal)
{
    const std::optional<std::uint64_t> available = AvailableMemoryBytes();
    ASSERT_TRUE(available.has_value());
    EXPECT_GT(*available, 0u);
    EXPECT_LE(*available, ReadProcKilobytes("/proc/meminfo", "MemTotal").value());
}

#ifdef SPARVANE_ALLOCATION_FAILURE_THROWS
TEST(AvailableMemoryTest, AnAddressSpaceOrDataLimitLeavesOnlyWhatItAllows)
{
    {
        // The address space may grow by 4 MB from when the limit was set; the process maps and
        // unmaps a few pages meanwhile.
        CAddressSpaceLimit limit;
        ASSERT_TRUE(limit.IsSet());
        const std::optional<std::uint64_t> available = AvailableMemoryBytes();
        ASSERT_TRUE(available.has_value());
        EXPECT_LE(*available, std::uint64_t{5} << 20);
        EXPECT_GE(*available, std::uint64_t{3} << 20);
    }
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &previous), 0);
    const std::uint64_t data = ReadProcKilobytes("/proc/self/status", "VmData").value();
    const rlimit tight{static_cast<rlim_t>(data + (std::uint64_t{8} << 20)), previous.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &tight), 0);
    const std::optional<std::uint64_t> available = AvailableMemoryBytes();
    setrlimit(RLIMIT_DATA, &previous);
    ASSERT_TRUE(available.has_value());
    EXPECT_LE(*available, std::uint64_t{9} << 20);
    EXPECT_GE(*available, std::uint64_t{7} << 20);
}
#endif
