// SPDX-License-Identifier: MIT
// What a running process is doing, read from /proc: the call it is blocked
// in, the files it has open and the processor time it has used.
#pragma once

#include <string>
#include <sys/select.h>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "harness.h"

namespace qrvtest {

// The system call a process is blocked in, its first two arguments and its
// fifth (select's timeout).
struct Blocked {
    long call = -1;
    unsigned long arg0 = 0, arg1 = 0, arg4 = 0;
};
Blocked BlockedIn(pid_t pid);

// Blocked in select or pselect6.
bool InSelect(const Blocked& b);

// Blocked in select without a timeout: nothing wakes it but input.
bool SleepsUntilInput(const Blocked& b);

// Waits until the program sits in its loop's select; false if it ended.
bool WaitInLoop(Process& p, Millis timeout = 20s);

// The read set a process waits on in select, when it can be read.
bool SelectReadSet(pid_t pid, const Blocked& b, fd_set& set);

// Descriptor numbers and what they refer to.
std::vector<std::pair<int, std::string>> OpenFiles(pid_t pid);

// The descriptors of the process's sockets (its X connections), in order.
std::vector<int> SocketFds(pid_t pid);

// User and system time used so far, in clock ticks.
long CpuTicks(pid_t pid);

}  // namespace qrvtest
