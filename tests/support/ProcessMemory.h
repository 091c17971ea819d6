#pragma once

// The memory of the test process: its peak, and a limit on its address space for tests of what
// code does when memory runs out. Under AddressSanitizer a failed allocation ends the program
// instead of throwing, so such tests are built only where SPARVANE_ALLOCATION_FAILURE_THROWS is
// defined.

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define SPARVANE_ALLOCATION_FAILURE_THROWS
#endif
#else
#define SPARVANE_ALLOCATION_FAILURE_THROWS
#endif

// Until the end of its scope the process can map only a few megabytes more than it has mapped.
class CAddressSpaceLimit
{
public:
    CAddressSpaceLimit()
    {
        getrlimit(RLIMIT_AS, &m_previous);
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        const rlimit tight{pages * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(4) << 20), m_previous.rlim_max};
        m_set = pages > 0 && setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~CAddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_previous); }
    CAddressSpaceLimit(const CAddressSpaceLimit&) = delete;
    CAddressSpaceLimit& operator=(const CAddressSpaceLimit&) = delete;

    bool IsSet() const { return m_set; }

private:
    rlimit m_previous{};
    bool m_set = false;
};

// The most memory the process has held in RAM so far.
inline long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
