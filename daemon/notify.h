// SPDX-License-Identifier: MIT
// What the service manager is told: that the daemon is ready (it has its
// device, or is waiting for one and will serve it when it comes), and in a
// line a user sees in its status, what it is doing. Outside a service
// manager ($NOTIFY_SOCKET unset) nothing is sent; the texts go to the log.
#pragma once

void NotifyWaitingForDevice(const char* port);
void NotifyWaitingForUser(const char* display);
void NotifyServing(const char* model, const char* port);
void NotifyDemo();
