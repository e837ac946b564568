// SPDX-License-Identifier: MIT
#include "portreason.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "udcom.h"

int PortOpenError(const char* path)
{
    // The descriptor is opened only to learn errno and is closed at once; O_NOCTTY keeps the port
    // from becoming the daemon's terminal.
    int fd = open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
}

bool PortMayBecomeUsable(int error)
{
    return error == ENOENT || error == EACCES || error == EPERM;
}

std::string PortFailureReason(const char* path)
{
    // The lock is asked first: a locked port may still open, and would otherwise read as having no
    // device.
    if (UdComPortLocked())
        return "locked by another program";
    if (int error = PortOpenError(path))
        return strerror(error);
    return "no Kinetrope answers on it";
}
