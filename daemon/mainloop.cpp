// SPDX-License-Identifier: MIT
#include "mainloop.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <sys/select.h>

#include "context.h"
#include "eventconn.h"
#include "evdevout.h"
#include "k520.h"
#include "notify.h"
#include "portwatch.h"
#include "seat.h"
#include "startup.h"
#include "trans.h"
#include "udcom.h"
#include "udctl.h"
#include "uifilter.h"
#include "uihooks.h"
#include "xttimer.h"

namespace {

using Clock = std::chrono::steady_clock;

UdEvent event;  // every device event reuses this record

// A device whose line hung up is closed and looked for again this often;
// when its port may have become usable, at once, but no more often than
// this: a busy directory must not keep the loop detecting on a silent port.
constexpr auto kReopenInterval = std::chrono::seconds(3);
constexpr auto kWatchedReopenInterval = std::chrono::milliseconds(500);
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
// The toolkit's timers (Motif's own: a button's armed look, the text
// cursor's blink, a scroll bar's repeat) are served by this loop. While the
// toolkit's queue reads as the toolkit answers (checked at start-up), select
// waits until the next one; otherwise it waits this long at most, and the
// toolkit is asked then.
constexpr auto kTimerLookInterval = std::chrono::milliseconds(20);
bool timerQueueRead = false;
Clock::time_point nextTimerLook;
bool deviceLost = false;
bool lockReported = false;
bool dropReported = false;
// The device has not been served yet: the port was waited for from the start.
bool neverServed = false;
Clock::time_point nextReopen, lastReopen;
// While the device is away: the watch on its port, which has it looked for
// at once when the port may have become usable (-1 without one).
int portWatch = -1;

void Dispatch(UdEvent* ev)
{
    if (udCtlData.dialMode == 1) {
        UdCtlSendEvent(ev);
        return;
    }
    if (UdUiFilter(ev) == 0)
        UdCtlSendEvent(ev);
}

// One packet from the line.
void ServePacket()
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

// The line hands over a packet a read: one read when select found it
// readable, then the packets that read brought along, so that a slow round
// does not leave the line behind. A read that would find nothing is not made.
void ServeDevice()
{
    for (int n = 0; n < kPacketsPerRound; n++) {
        ServePacket();
        if (UdDevLineLost() || !UdDevPacketWaiting())
            return;
    }
}

// The line hung up (cable pulled, adapter unplugged): stop watching a
// descriptor that would stay readable forever, and look for the device again
// from time to time while X is served as before.
void LoseDevice()
{
    UdCtlWarnf("Lost the device on serial port %s", devInfo.devicePath);
    UdDevClose();
    EvdevDeviceLost();
    devInfo.fd = -1;
    deviceLost = true;
    lockReported = false;
    // Another program may take the port meanwhile: that is no reason to end.
    UdComExitWhenLocked(0);
    nextReopen = Clock::now() + kReopenInterval;
    portWatch = PortWatchOpen(devInfo.devicePath);
    NotifyWaitingForDevice(devInfo.devicePath);
}

// The port that was not there or not the user's at the start: looked for
// as a lost device is, with its status already said.
void AwaitPort()
{
    deviceLost = true;
    neverServed = true;
    nextReopen = Clock::now();  // the port may have become usable while the panel was built
    portWatch = AwaitedPortWatch();
}

void ServePortWatch(bool readable)
{
    if (portWatch < 0 || !readable)
        return;
    PortWatchDrain(portWatch, devInfo.devicePath);
    nextReopen = std::min(nextReopen, lastReopen + kWatchedReopenInterval);
}

void ReopenDevice()
{
    if (Clock::now() < nextReopen)
        return;
    lastReopen = Clock::now();
    nextReopen = lastReopen + kReopenInterval;
    // Detection waits seconds on a silent line; only try where a port is.
    if (access(devInfo.devicePath, F_OK) != 0)
        return;
    if (UdDevOpen(&devInfo) != 0) {
        lastReopen = Clock::now();  // after the detection's own wait
        if (UdComPortLocked() && !lockReported)
            UdCtlWarnf("Serial port %s is locked by another program", devInfo.devicePath);
        lockReported = lockReported || UdComPortLocked();
        return;
    }
    deviceLost = false;
    if (portWatch >= 0)
        close(portWatch);
    portWatch = -1;
    UdCtlLogf("UdCtl: Found the device again on serial port %s", devInfo.devicePath);
    if (neverServed)
        UdCtlBeep("CcCc");  // the start's beep, late
    neverServed = false;
    NotifyServing(devInfo.model, devInfo.devicePath);
    EvdevDeviceFound(devInfo);
    event = UdEvent{};
    event.kind = UD_EVENT_HANDEDNESS;
    event.value = devInfo.rightHanded;
    UdUiFilter(&event);
}

// A wait for select, none when the time has passed.
timeval Within(Clock::duration wait)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::max(wait, Clock::duration::zero()));
    return {static_cast<time_t>(us.count() / 1000000), static_cast<suseconds_t>(us.count() % 1000000)};
}

// From now on the toolkit's timers are looked at by the interval, for the
// reason given (said once, with "-debug").
void DistrustTimerQueue(const char* why)
{
    UdCtlLogf("UdCtl: The toolkit's timer queue %s: its timers are looked at every %lld ms", why,
              static_cast<long long>(kTimerLookInterval.count()));
    timerQueueRead = false;
    nextTimerLook = Clock::now() + kTimerLookInterval;
}

void CheckTimerQueue(XtAppContext app)
{
    timerQueueRead = XtTimerQueueAgrees(app);
    if (!timerQueueRead)
        DistrustTimerQueue("cannot be read");
}

// Whether a toolkit timer may be due, without a system call: the queue says
// so, or, where it cannot be read, the interval has passed.
bool TimerMayBeDue(XtAppContext app)
{
    if (!timerQueueRead)
        return Clock::now() >= nextTimerLook;
    timeval left;
    return XtNextTimerIn(app, &left) && !timerisset(&left);
}

// How long until a toolkit timer may be due; false when it holds none.
bool TimerWait(XtAppContext app, timeval& wait)
{
    if (timerQueueRead)
        return XtNextTimerIn(app, &wait);
    wait = Within(nextTimerLook - Clock::now());
    return true;
}

// A timer is served only when the toolkit itself says one is due:
// XtAppProcessEvent would otherwise wait inside the toolkit for the next,
// and the line would wait with it. Asking reads the X connection, so it is
// done only when a timer may be due. A queue the toolkit contradicts is not
// read again.
bool TimerDue(XtAppContext app)
{
    if (!TimerMayBeDue(app))
        return false;
    if (XtAppPending(app) & XtIMTimer)
        return true;
    if (timerQueueRead)
        DistrustTimerQueue("reads otherwise than the toolkit answers");
    nextTimerLook = Clock::now() + kTimerLookInterval;
    return false;
}

// Client messages go to the client-message translator, everything else to
// the panel; toolkit timers that are due are served too. Events already read are
// served first; the connection is read once, and only when select found it
// readable: a read after every event would find nothing.
void ServeX(UdUiInfo* ui, bool readable)
{
    const auto until = Clock::now() + kXTimePerRound;
    for (int served = 0; served < kXEventsPerRound && Clock::now() < until; served++) {
        XtInputMask pending = 0;
        if (XQLength(ui->display) > 0) {
            pending = XtIMXEvent;
        } else if (readable) {
            readable = false;
            if (XEventsQueued(ui->display, QueuedAfterReading) > 0)
                pending = XtIMXEvent;
        }
        if (!pending && TimerDue(ui->appContext))
            pending = XtIMTimer;
        if (!pending)
            return;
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
}

// Requests of applications, a bounded number a round like the panel's
// events: those already read, and the connection read once when select
// found it readable.
void ServeRequests(bool readable)
{
    const auto until = Clock::now() + kXTimePerRound;
    for (int served = 0; served < kXEventsPerRound && Clock::now() < until; served++) {
        if (!UdTransRequestWaitingXcm()) {
            if (!readable)
                return;
            readable = false;
        }
        if (!UdTransServeRequestXcm())
            return;
    }
}

// Input already read from a connection or the line does not make its
// descriptor readable: the next round must not wait for it.
bool InputHeld(UdUiInfo* ui, int devfd)
{
    return XQLength(ui->display) > 0 || UdTransRequestWaitingXcm() || EventConnWaiting() ||
           (devfd >= 0 && UdDevPacketWaiting()) || TimerMayBeDue(ui->appContext);
}

// How long select may wait: not at all while input is held, a moment while
// commands wait for the line, until the toolkit's next timer or the next
// look for a lost device; otherwise (nullptr) until something comes.
timeval* Timeout(UdUiInfo* ui, int devfd, timeval& timeout)
{
    if (InputHeld(ui, devfd)) {
        timeout = {0, 0};
        return &timeout;
    }
    bool bounded = false;
    if (devfd >= 0 && UdComPending() > 0) {
        timeout = {0, kLinePollMicroseconds};
        bounded = true;
    }
    if (deviceLost) {
        // A microsecond more: select's wait must not end just before the time.
        timeval reopen = Within(std::max(nextReopen - Clock::now(), Clock::duration::zero()) +
                                std::chrono::microseconds(1));
        if (!bounded || timercmp(&reopen, &timeout, <))
            timeout = reopen;
        bounded = true;
    }
    timeval timer;
    if (TimerWait(ui->appContext, timer)) {
        if (!bounded || timercmp(&timer, &timeout, <))
            timeout = timer;
        bounded = true;
    }
    return bounded ? &timeout : nullptr;
}

// What the panel drew goes out before the loop sleeps, as the toolkit's own
// wait would send it. A flush also reads the connection (a call that finds
// nothing, each round), so it is made only when the panel has made requests
// since the last one: a round trip of its own may have left events read
// but not yet queued, and the flush queues them.
void FlushPanel(Display* display)
{
    static unsigned long flushedBefore = 0;  // the panel's next request number then
    if (NextRequest(display) == flushedBefore)
        return;
    XFlush(display);
    flushedBefore = NextRequest(display);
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
    // Errors of the client messages sent to applications come back here.
    const int eventfd = EventConnFd();
    // A daemon started as root for the seat's user ends when another user
    // has the seat.
    const int seatfd = OpenSeatWatch();
    if (PortAwaited())
        AwaitPort();
    CheckTimerQueue(ui->appContext);
    for (;;) {
        if (deviceLost)
            ReopenDevice();
        const int watchfd = deviceLost ? portWatch : -1;
        // A status the service manager had no room for goes out when it has.
        const int notifyfd = NotifyPendingFd();
        const int devfd = daemonContext.options.demoMode || deviceLost ? -1 : devInfo.fd;
        fd_set readSet;
        FD_ZERO(&readSet);
        FD_SET(xfd, &readSet);
        FD_SET(panelfd, &readSet);
        if (eventfd >= 0)
            FD_SET(eventfd, &readSet);
        if (devfd >= 0)
            FD_SET(devfd, &readSet);
        for (int fd : {seatfd, watchfd})
            if (fd >= 0)
                FD_SET(fd, &readSet);
        fd_set writeSet;
        FD_ZERO(&writeSet);
        if (notifyfd >= 0)
            FD_SET(notifyfd, &writeSet);
        FlushPanel(ui->display);
        timeval timeout;
        int ready = select(std::max({devfd, xfd, panelfd, eventfd, seatfd, watchfd, notifyfd}) + 1, &readSet,
                           &writeSet, nullptr, Timeout(ui, devfd, timeout));
        if (ready <= 0) {
            FD_ZERO(&readSet);
            FD_ZERO(&writeSet);
        }
        if (notifyfd >= 0 && FD_ISSET(notifyfd, &writeSet))
            NotifyRetry();
        if (seatfd >= 0 && FD_ISSET(seatfd, &readSet)) {
            SeatWatchDrain(seatfd);
            CheckSeatUser();
        }
        ServePortWatch(watchfd >= 0 && FD_ISSET(watchfd, &readSet));
        if (devfd >= 0 && UdComPending() > 0)
            UdComFlush();
        if (devfd >= 0 && (FD_ISSET(devfd, &readSet) || UdDevPacketWaiting())) {
            ServeDevice();
            if (UdDevLineLost())
                LoseDevice();
        }
        EventConnServe(eventfd >= 0 && FD_ISSET(eventfd, &readSet));
        ServeRequests(FD_ISSET(xfd, &readSet));
        ServeX(ui, FD_ISSET(panelfd, &readSet));
        ReportDroppedCommands();
    }
}
