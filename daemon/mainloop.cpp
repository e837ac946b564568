#include "mainloop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <unistd.h>
#include <sys/select.h>

#include "k520.h"
#include "notify.h"
#include "trans.h"
#include "udcom.h"
#include "udctl.h"
#include "uifilter.h"
#include "uihooks.h"

namespace {

using Clock = std::chrono::steady_clock;

UdEvent event;  // every device event reuses this record

// A device whose line hung up is closed and looked for again this often.
constexpr auto kReopenInterval = std::chrono::seconds(3);
// X events served in one round before the line is read again, and the time
// they may take: no client can hold the device's events back by flooding
// the daemon with requests. A motion packet takes 16.7 ms on the line.
constexpr int kXEventsPerRound = 32;
constexpr auto kXTimePerRound = std::chrono::milliseconds(4);
// Packets taken from the line in one round, at most.
constexpr int kPacketsPerRound = 16;
// While commands wait for the line, it is looked at this often (ten bytes
// of its time).
constexpr int kLinePollMicroseconds = 10000;
bool deviceLost = false;
bool lockReported = false;
bool dropReported = false;
Clock::time_point nextReopen;

void Dispatch(UdEvent* ev)
{
    if (udCtlData.dialMode == 1) {
        UdCtlSendEvent(ev);
        return;
    }
    if (UdUiFilter(ev) == 0)
        UdCtlSendEvent(ev);
}

// One packet from the line; false when no whole packet was there.
bool ServePacket()
{
    int rc = UdDevParse(&event);
    if (rc != UD_EVENT_READY)
        return rc == UD_NO_EVENT;
    switch (event.kind) {
    case UD_EVENT_BUTTON:
        if (devInfo.type == UD_TYPE_K520)
            event.buttons = K520ButtonWord(event.buttons);
        Dispatch(&event);
        break;
    case UD_EVENT_MOTION:
    case UD_EVENT_MOTION_REST:
    case UD_EVENT_HANDEDNESS:
        Dispatch(&event);
        break;
    default:
        break;  // device texts and anything unknown
    }
    return true;
}

// The packets that have come since the last round, so that a slow round
// does not leave the line behind.
void ServeDevice()
{
    for (int n = 0; n < kPacketsPerRound && ServePacket() && !UdDevLineLost(); n++) {
    }
}

// The line hung up (cable pulled, adapter unplugged): stop watching a
// descriptor that would stay readable forever, and look for the device again
// from time to time while X is served as before.
void LoseDevice()
{
    UdCtlWarnf("Lost the device on serial port %s", devInfo.devicePath);
    UdDevClose();
    devInfo.fd = -1;
    deviceLost = true;
    lockReported = false;
    // Another program may take the port meanwhile: that is no reason to end.
    UdComExitWhenLocked(0);
    nextReopen = Clock::now() + kReopenInterval;
    NotifyWaitingForDevice(devInfo.devicePath);
}

void ReopenDevice()
{
    if (Clock::now() < nextReopen)
        return;
    nextReopen = Clock::now() + kReopenInterval;
    // Detection waits seconds on a silent line; only try where a port is.
    if (access(devInfo.devicePath, F_OK) != 0)
        return;
    if (UdDevOpen(&devInfo) != 0) {
        if (UdComPortLocked() && !lockReported)
            UdCtlWarnf("Serial port %s is locked by another program", devInfo.devicePath);
        lockReported = lockReported || UdComPortLocked();
        return;
    }
    deviceLost = false;
    UdCtlLogf("UdCtl: Found the device again on serial port %s", devInfo.devicePath);
    NotifyServing(devInfo.model, devInfo.devicePath);
    event = UdEvent{};
    event.kind = UD_EVENT_HANDEDNESS;
    event.value = devInfo.rightHanded;
    UdUiFilter(&event);
}

// Client messages go to the client-message translator, everything else to
// the panel. Timers and other toolkit input are served too, so that a
// pending timer never leaves the loop waiting in XPeekEvent. Events already
// read are served before more are read from the connection. true when
// input is left for the next round.
bool ServeX(UdUiInfo* ui)
{
    const auto until = Clock::now() + kXTimePerRound;
    for (int served = 0; served < kXEventsPerRound && Clock::now() < until; served++) {
        XtInputMask pending = XQLength(ui->display) > 0 ? XtIMXEvent : XtAppPending(ui->appContext);
        if (!pending)
            return false;
        if (!(pending & XtIMXEvent)) {
            XtAppProcessEvent(ui->appContext, pending);
            continue;
        }
        XEvent next;
        XPeekEvent(ui->display, &next);
        if (next.type == ClientMessage)
            UdTransServiceRequestXcm(ui);
        else
            uiHooks.serviceRequest(ui->appContext);
    }
    return true;
}

// Requests of applications, a bounded number a round like the panel's events.
bool ServeRequests()
{
    const auto until = Clock::now() + kXTimePerRound;
    for (int served = 0; served < kXEventsPerRound && Clock::now() < until; served++)
        if (!UdTransServeRequestXcm())
            return false;
    return UdTransRequestWaitingXcm();
}

// Commands for the device wait while its line is backed up; beyond the
// queue's room they are dropped, and said so once until the line catches up.
void ReportDroppedCommands()
{
    if (UdComTakeDropped() > 0 && !dropReported) {
        UdCtlWarnf("The line to the device on %s is backed up: dropping commands for it", devInfo.devicePath);
        dropReported = true;
    }
    if (UdComPending() == 0)
        dropReported = false;
}

}  // namespace

void RunMainLoop(UdUiInfo* ui, int xfd)
{
    UdComQueueWrites(1);
    const int panelfd = ConnectionNumber(ui->display);
    bool morePending = false;
    for (;;) {
        if (deviceLost)
            ReopenDevice();
        const int devfd = udCtlData.demoMode || deviceLost ? -1 : devInfo.fd;
        fd_set readSet;
        FD_ZERO(&readSet);
        FD_SET(xfd, &readSet);
        FD_SET(panelfd, &readSet);
        if (devfd >= 0)
            FD_SET(devfd, &readSet);
        // X input already read from a connection does not make it readable;
        // commands for the device go out as the line's speed allows.
        timeval timeout{1, 0};
        if (morePending)
            timeout = {0, 0};
        else if (devfd >= 0 && UdComPending() > 0)
            timeout = {0, kLinePollMicroseconds};
        int ready = select(std::max({devfd, xfd, panelfd}) + 1, &readSet, nullptr, nullptr, &timeout);
        if (ready < 0 && errno != EINTR)
            FD_ZERO(&readSet);
        if (devfd >= 0 && UdComPending() > 0)
            UdComFlush();
        if (ready > 0 && devfd >= 0 && FD_ISSET(devfd, &readSet)) {
            ServeDevice();
            if (UdDevLineLost())
                LoseDevice();
        }
        morePending = ServeRequests();
        morePending = ServeX(ui) || morePending;
        ReportDroppedCommands();
    }
}
