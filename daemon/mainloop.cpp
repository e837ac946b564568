#include "mainloop.h"

#include <cerrno>
#include <chrono>
#include <unistd.h>
#include <sys/select.h>

#include "trans.h"
#include "udcom.h"
#include "udctl.h"
#include "uifilter.h"

namespace {

using Clock = std::chrono::steady_clock;

UdEvent event;  // every device event reuses this record

// A device whose line hung up is closed and looked for again this often.
constexpr auto kReopenInterval = std::chrono::seconds(3);
bool deviceLost = false;
bool lockReported = false;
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

void ServeDevice()
{
    if (UdDevParse(&event) != UD_EVENT_READY)
        return;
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
}

// The line hung up (cable pulled, adapter unplugged): stop watching a
// descriptor that would stay readable forever, and look for the device again
// from time to time while X is served as before.
void LoseDevice()
{
    UdCtlErrorf("Lost the device on serial port %s", devInfo.devicePath);
    UdDevClose();
    devInfo.fd = -1;
    deviceLost = true;
    lockReported = false;
    // Another program may take the port meanwhile: that is no reason to end.
    UdComExitWhenLocked(0);
    nextReopen = Clock::now() + kReopenInterval;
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
            UdCtlErrorf("Serial port %s is locked by another program", devInfo.devicePath);
        lockReported = lockReported || UdComPortLocked();
        return;
    }
    deviceLost = false;
    UdCtlLogf("UdCtl: Found the device again on serial port %s", devInfo.devicePath);
    event = UdEvent{};
    event.kind = UD_EVENT_HANDEDNESS;
    event.value = devInfo.rightHanded;
    UdUiFilter(&event);
}

// Client messages go to the client-message translator, everything else to
// the panel. Timers and other toolkit input are served too, so that a
// pending timer never leaves the loop waiting in XPeekEvent.
void ServeX(UdUiInfo* ui)
{
    while (XtInputMask pending = XtAppPending(ui->appContext)) {
        if (!(pending & XtIMXEvent)) {
            XtAppProcessEvent(ui->appContext, pending);
            continue;
        }
        XEvent next;
        XPeekEvent(ui->display, &next);
        if (next.type == ClientMessage)
            UdTransServiceRequestXcm(ui);
        else
            UdUiServiceRequest();
    }
}

}  // namespace

int32_t K520ButtonWord(int32_t buttons)
{
    if (buttons == INT32_C(0x40000000))
        buttons = 0x800;
    if (buttons == INT32_MIN)  // bit 31 alone
        buttons = 0x1000;
    return buttons;
}

void RunMainLoop(UdUiInfo* ui, int xfd)
{
    for (;;) {
        if (deviceLost)
            ReopenDevice();
        const int devfd = udCtlData.demoMode || deviceLost ? -1 : devInfo.fd;
        fd_set readSet;
        FD_ZERO(&readSet);
        FD_SET(xfd, &readSet);
        if (devfd >= 0)
            FD_SET(devfd, &readSet);
        timeval timeout{1, 0};
        int ready = select((devfd > xfd ? devfd : xfd) + 1, &readSet, nullptr, nullptr, &timeout);
        if (ready < 0 && errno != EINTR)
            FD_ZERO(&readSet);
        if (ready > 0 && devfd >= 0 && FD_ISSET(devfd, &readSet)) {
            ServeDevice();
            if (UdDevLineLost())
                LoseDevice();
        }
        ServeX(ui);
    }
}
