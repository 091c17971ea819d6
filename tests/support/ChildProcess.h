#pragma once

// Runs part of a test in a forked copy of the test process, so that what it leaves behind stays
// there: the threads an encoder starts end, but the malloc arenas they allocated in outlive them,
// and an allocation that fails in the main arena is retried in those (which would let a test of
// running out of memory find room it was not meant to have).

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// True when work, run in the copy, returned true. The copy cannot report through the test's
// assertions; work writes its failures to standard error instead.
inline bool RunInChildProcess(const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
