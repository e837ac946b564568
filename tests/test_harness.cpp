// SPDX-License-Identifier: MIT
// The test harness itself, where a fault would hide others: programs a test
// starts must not outlive a test that dies.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"

using namespace qrvtest;

namespace {

// Gone or a zombie waiting for whoever adopted it.
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    size_t paren = line.rfind(')');
    return paren == std::string::npos || line.substr(paren + 2, 1) == "Z";
}

TEST(Harness, ProgramsAndServersEndWithATestThatDiesWithoutCleaningUp)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        // The dying test: starts a program and a server, then ends at once.
        close(fds[0]);
        Process sleeper({"/bin/sleep", "100"});
        Xvfb x;
        pid_t pids[2] = {sleeper.pid(), 0};
        std::ifstream stat("/proc/self/task/" + std::to_string(getpid()) + "/children");
        stat >> pids[0] >> pids[1];
        (void)!write(fds[1], pids, sizeof pids);
        _exit(0);
    }
    close(fds[1]);
    pid_t pids[2] = {0, 0};
    ASSERT_EQ(read(fds[0], pids, sizeof pids), static_cast<ssize_t>(sizeof pids));
    close(fds[0]);
    waitpid(test, nullptr, 0);
    for (pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(WaitFor([&] { return Ended(pid); })) << "child " << pid << " outlived the test";
    }
}

}  // namespace
