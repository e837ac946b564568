// SPDX-License-Identifier: MIT
#include "notify.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "udctl.h"

namespace {

// The notification protocol's datagram socket, connected to the manager's:
// a connected datagram socket shows whether the manager's queue has room,
// so a message that finds it full waits for select instead of blocking the
// daemon (libsystemd's sd_notify sends on a blocking socket and would).
int notifyFd = -1;
bool connectFailed = false;
std::string pending;  // the latest status not yet sent; a newer one replaces it

// The address $NOTIFY_SOCKET names: a path or an abstract name ("@..."),
// nothing else, and nothing longer than an address holds.
bool NotifyAddress(sockaddr_un& addr, socklen_t& length)
{
    const char* name = getenv("NOTIFY_SOCKET");
    if (!name || (name[0] != '/' && name[0] != '@'))
        return false;
    const size_t n = strlen(name);
    if (n < 2 || n >= sizeof addr.sun_path)
        return false;
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, name, n);
    if (name[0] == '@')
        addr.sun_path[0] = '\0';
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + n + (name[0] == '/' ? 1 : 0));
    return true;
}

bool Connect()
{
    if (notifyFd >= 0)
        return true;
    sockaddr_un addr;
    socklen_t length = 0;
    if (connectFailed || !NotifyAddress(addr, length))
        return false;
    notifyFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (notifyFd >= 0 && connect(notifyFd, reinterpret_cast<sockaddr*>(&addr), length) == 0)
        return true;
    if (notifyFd >= 0)
        close(notifyFd);
    notifyFd = -1;
    connectFailed = true;  // no manager listens there: no use trying each time
    return false;
}

// Sends the pending message unless the manager's queue is full. A manager
// that went away takes the message with it.
void SendPending()
{
    if (pending.empty() || !Connect())
        return;
    ssize_t n;
    do
        n = send(notifyFd, pending.data(), pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    pending.clear();
    if (n < 0) {
        close(notifyFd);
        notifyFd = -1;
    }
}

// The status goes to the journal as news too, unless the caller has said
// it there already, as the warning it is.
void Tell(const std::string& status, bool log = true)
{
    if (log)
        UdCtlInfof("%s", status.c_str());
    // Readiness with every status: a daemon waiting for its device is as
    // ready as it will be until the device comes.
    pending = "READY=1\nSTATUS=" + status;
    SendPending();
}

}  // namespace

bool NotifyUnderServiceManager()
{
    sockaddr_un addr;
    socklen_t length = 0;
    return NotifyAddress(addr, length);
}

int NotifyPendingFd()
{
    return pending.empty() ? -1 : notifyFd;
}

void NotifyRetry()
{
    SendPending();
}

void NotifyWaitingForDevice(const char* port)
{
    Tell(std::string("waiting for a Kinetrope on ") + port);
}

void NotifyWaitingForUser(const char* display)
{
    Tell(std::string("waiting for a user on display ") + display);
}

void NotifyWaitingForPort(const char* text)
{
    Tell(text, false);
}

void NotifyDemo()
{
    Tell("running without a device");
}

void NotifyServing(const char* model, const char* port)
{
    Tell(std::string("serving a ") + model + " on " + port);
}
