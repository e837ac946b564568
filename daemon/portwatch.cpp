// SPDX-License-Identifier: MIT
#include "portwatch.h"

#include <cstdlib>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kPortChanged = IN_ATTRIB;
constexpr uint32_t kNameAppeared = IN_CREATE | IN_MOVED_TO | IN_ATTRIB;

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The port itself, and the directory of the device a link names: a port
// the user may not open cannot be watched itself, but its directory tells
// of its owner, mode or access list changing. A watch on something already
// watched is the same watch. Whether any of it could be watched.
bool WatchPort(int fd, const char* path)
{
    bool watched = inotify_add_watch(fd, path, kPortChanged) >= 0;
    if (char* device = realpath(path, nullptr)) {
        watched = inotify_add_watch(fd, DirectoryOf(device).c_str(), kNameAppeared | IN_ONLYDIR) >= 0 || watched;
        free(device);
    }
    return watched;
}

}  // namespace

int PortWatchOpen(const char* path)
{
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    const bool directory = inotify_add_watch(fd, DirectoryOf(path).c_str(), kNameAppeared | IN_ONLYDIR) >= 0;
    if (!WatchPort(fd, path) && !directory) {
        close(fd);
        return -1;
    }
    return fd;
}

void PortWatchDrain(int fd, const char* path)
{
    alignas(inotify_event) char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    WatchPort(fd, path);
}
