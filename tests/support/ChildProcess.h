#pragma once

// Runs tests, or parts of them, in processes of their own, so that what other code leaves behind
// does not reach them: the threads an encoder starts end, but the malloc arenas they allocated in
// outlive them, and an allocation that fails in the main arena is retried in those (which would
// let a test of running out of memory find room it was not meant to have).

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

// Waits for the child; true when it exited with status 0.
inline bool ChildSucceeded(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True when work, run in a forked copy of the process, returned true. The copy cannot report
// through the test's assertions; work writes its failures to standard error instead.
inline bool RunInChildProcess(const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    return ChildSucceeded(child);
}

// Like RunInChildProcess, but a child that has not ended after `deadline` is killed and counts
// as failed, with a note: work that would block the process (an open() waiting on a pipe)
// fails the test instead of hanging it.
inline bool RunInChildProcessWithin(std::chrono::milliseconds deadline, const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    if (child < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the child did not end within " << deadline.count() << " ms";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the process runs other tests than the current one (as CTest, which runs each test in a
// process of its own, does not).
inline bool ProcessRunsOtherTests()
{
    return ::testing::UnitTest::GetInstance()->test_to_run_count() > 1;
}

// Runs the current test again in a new process of the test program that runs only it; true when
// it passed there. Its output goes where this process's goes.
inline bool RunCurrentTestAlone()
{
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    const pid_t child = fork();
    if (child == 0)
    {
        execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return ChildSucceeded(child);
}
