// SPDX-License-Identifier: MIT
#include "launch.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>

extern char** environ;

namespace ktlauncher {

std::vector<std::string> DemoArgs(const LButton& demo, bool x11Mode)
{
    // Argument 0 is the button's label, not its path, so the demo sees its plain name as argv[0].
    std::vector<std::string> args = {demo.name};
    if (x11Mode)
        args.push_back("-x");
    return args;
}

pid_t StartDemo(const LButton& demo, bool x11Mode)
{
    std::vector<std::string> args = DemoArgs(demo, x11Mode);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive until posix_spawn has
    // returned.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    // Only SIGCHLD is put back to its default in the child; the flag set next is what makes
    // posix_spawn apply this set.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    const int failed = posix_spawn(&pid, demo.path.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (failed) {
        // posix_spawn returns its error instead of setting errno, so it is stored in errno for the
        // caller's strerror.
        errno = failed;
        return -1;
    }
    return pid;
}

}  // namespace ktlauncher
