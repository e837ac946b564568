// SPDX-License-Identifier: MIT
#include "spawn.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qrvadmin {

namespace {

std::vector<char*> CArgv(const Argv& argv)
{
    std::vector<char*> v;
    for (const std::string& a : argv)
        v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

int WaitStatus(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts argv in a child; `stdoutFd` (when >= 0) becomes its standard output.
pid_t Start(const Argv& argv, int stdoutFd, int closeFd)
{
    if (argv.empty())
        return -1;
    std::vector<char*> v = CArgv(argv);  // built before fork: no allocation in the child
    pid_t pid = fork();
    if (pid == 0) {
        if (stdoutFd >= 0) {
            dup2(stdoutFd, 1);
            close(stdoutFd);
        }
        if (closeFd >= 0)
            close(closeFd);
        execv(v[0], v.data());
        _exit(127);
    }
    return pid;
}

}  // namespace

int RunWait(const Argv& argv)
{
    fflush(nullptr);
    pid_t pid = Start(argv, -1, -1);
    return pid < 0 ? -1 : WaitStatus(pid);
}

bool RunDetached(const Argv& argv, const std::string& dir, bool searchPath)
{
    if (argv.empty())
        return false;
    std::vector<char*> v = CArgv(argv);
    const std::string what = "\"chdir " + dir + "\" failed, reason:";
    // The program's process writes a byte here when it cannot become the
    // program; a successful exec closes the pipe without one.
    int failed[2];
    if (pipe2(failed, O_CLOEXEC) != 0)
        return false;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(failed[0]);
        close(failed[1]);
        return false;
    }
    if (pid == 0) {
        close(failed[0]);
        // The intermediate child ends at once; the program runs in its child,
        // which init adopts and reaps.
        if (fork() != 0)
            _exit(0);
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
            perror(what.c_str());
        } else {
            if (searchPath)
                execvp(v[0], v.data());
            else
                execv(v[0], v.data());
            fprintf(stderr, "execxx()=%d errno=%d\n", -1, errno);
        }
        (void)!write(failed[1], "x", 1);
        _exit(-1);
    }
    close(failed[1]);
    const bool forked = WaitStatus(pid) == 0;
    char byte;
    ssize_t n;
    while ((n = read(failed[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    close(failed[0]);
    return forked && n == 0;
}

bool RunOutput(const Argv& argv, std::string& out)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    fflush(nullptr);
    pid_t pid = Start(argv, fds[1], fds[0]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    return WaitStatus(pid) == 0;
}

}  // namespace qrvadmin
