// SPDX-License-Identifier: MIT
#include "procinfo.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace qrvtest {

namespace {

// Builds a path under /proc for one process: Proc(42, "fd") gives "/proc/42/fd".
std::string Proc(pid_t pid, const char* what)
{
    return "/proc/" + std::to_string(pid) + "/" + what;
}

}  // namespace

// Reads /proc/<pid>/syscall: the call number, then its arguments in hexadecimal. Arguments the
// text does not supply keep the zero defaults of Blocked.
Blocked BlockedIn(pid_t pid)
{
    std::istringstream in(ReadFile(Proc(pid, "syscall")));
    Blocked b;
    std::string a0, a1, a2, a3, a4;
    if (in >> b.call >> a0 >> a1) {
        b.arg0 = std::stoul(a0, nullptr, 16);
        b.arg1 = std::stoul(a1, nullptr, 16);
    }
    // The third and fourth arguments are read only to reach the fifth.
    if (in >> a2 >> a3 >> a4)
        b.arg4 = std::stoul(a4, nullptr, 16);
    return b;
}

bool SleepsUntilInput(const Blocked& b)
{
    // For select a zero fifth argument is a null timeout pointer, so the call has no time limit.
    return InSelect(b) && b.arg4 == 0;
}

bool InSelect(const Blocked& b)
{
    return b.call == 23 /* select */ || b.call == 270 /* pselect6 */;
}

bool WaitInLoop(Process& p, Millis timeout)
{
    // The condition also ends the wait when the process exits, so an exit does not cost the whole
    // timeout; the final running() tells the two outcomes apart.
    return WaitFor([&] { return !p.running() || InSelect(BlockedIn(p.pid())); }, timeout) && p.running();
}

// The second argument of select and pselect6 is the read set's address in the process, so the set
// is copied from /proc/<pid>/mem at that offset. A refused open, or a short or failed read, gives
// false.
bool SelectReadSet(pid_t pid, const Blocked& b, fd_set& set)
{
    int mem = open(Proc(pid, "mem").c_str(), O_RDONLY);
    if (mem < 0)
        return false;
    bool ok = pread(mem, &set, sizeof set, static_cast<off_t>(b.arg1)) == sizeof set;
    close(mem);
    return ok;
}

std::vector<std::pair<int, std::string>> OpenFiles(pid_t pid)
{
    std::vector<std::pair<int, std::string>> files;
    std::string dir = Proc(pid, "fd");
    DIR* d = opendir(dir.c_str());
    if (!d)
        return files;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        char target[PATH_MAX] = {};
        // readlink does not terminate its result, so one byte of the zeroed buffer stays free. A
        // descriptor closed since readdir fails here and is left out.
        if (readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1) > 0)
            files.emplace_back(std::stoi(e->d_name), target);
    }
    closedir(d);
    return files;
}

std::vector<int> SocketFds(pid_t pid)
{
    std::vector<int> fds;
    for (auto& [fd, target] : OpenFiles(pid))
        if (target.rfind("socket:", 0) == 0)
            fds.push_back(fd);
    // Directory order is unspecified, so the numbers are sorted here.
    std::sort(fds.begin(), fds.end());
    return fds;
}

long CpuTicks(pid_t pid)
{
    std::string stat = ReadFile(Proc(pid, "stat"));
    // The command name in parentheses may contain spaces or ')', so the last ')' ends it. Skipping
    // it and the following space makes the state field (field 3) come first.
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Field 14 is user time and field 15 is system time. Reading stops after field 15.
    for (int i = 3; in >> field; i++) {  // fields counted from 3 after the name
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

}  // namespace qrvtest
