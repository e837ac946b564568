// SPDX-License-Identifier: MIT
// What the service manager is told: that the daemon is ready (it has its
// device, or is waiting for one and will serve it when it comes), and in a
// line a user sees in its status, what it is doing. Outside a service
// manager ($NOTIFY_SOCKET unset) nothing is sent; the texts go to the log.
//
// Telling never blocks: a service manager whose queue is full gets the
// latest status once it has room again, and the daemon serves meanwhile.
#pragma once

void NotifyWaitingForDevice(const char* port);
void NotifyWaitingForUser(const char* display);
void NotifyServing(const char* model, const char* port);
void NotifyDemo();
// Waiting for a port the daemon may not open or that is not there yet, and
// what the user can do about it: the status only, the caller has logged it.
void NotifyWaitingForPort(const char* text);

// True when $NOTIFY_SOCKET names a socket to tell: the daemon runs under a
// service manager.
bool NotifyUnderServiceManager();

// The socket to watch for room while a status waits to be sent, else -1;
// NotifyRetry sends it once the socket is writable.
int NotifyPendingFd();
void NotifyRetry();
