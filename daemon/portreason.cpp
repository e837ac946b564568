// SPDX-License-Identifier: MIT
#include "portreason.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "udcom.h"

std::string PortFailureReason(const char* path)
{
    if (UdComPortLocked())
        return "locked by another program";
    int fd = open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return strerror(errno);
    close(fd);
    return "no Kinetrope answers on it";
}
