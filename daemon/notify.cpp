// SPDX-License-Identifier: MIT
#include "notify.h"

#include <string>
#include <systemd/sd-daemon.h>

#include "udctl.h"

namespace {

void Tell(const std::string& status)
{
    UdCtlInfof("%s", status.c_str());
    // Readiness with every status: a daemon waiting for its device is as
    // ready as it will be until the device comes.
    sd_notify(0, ("READY=1\nSTATUS=" + status).c_str());
}

}  // namespace

void NotifyWaitingForDevice(const char* port)
{
    Tell(std::string("waiting for a Kinetrope on ") + port);
}

void NotifyWaitingForUser(const char* display)
{
    Tell(std::string("waiting for a user on display ") + display);
}

void NotifyDemo()
{
    Tell("running without a device");
}

void NotifyServing(const char* model, const char* port)
{
    Tell(std::string("serving a ") + model + " on " + port);
}
