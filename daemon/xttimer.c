// SPDX-License-Identifier: MIT
// The toolkit has no call that tells when its next timer is due; its timer
// queue, kept in order of expiry, is read here. Its internal header is C only.
// The queue's layout belongs to the toolkit, not to its interface: the read
// is checked against the toolkit's own answers before it is trusted.
#include "xttimer.h"

#include <X11/IntrinsicI.h>

int XtNextTimerIn(XtAppContext app, struct timeval* left)
{
    if (!app || !app->timerQueue)
        return 0;
    // The toolkit stamps its timers with the time of day.
    struct timeval now;
    gettimeofday(&now, NULL);
    struct timeval at = app->timerQueue->te_timer_value;
    if (timercmp(&at, &now, <=))
        timerclear(left);
    else
        timersub(&at, &now, left);
    return 1;
}

static void CheckTimerFired(XtPointer closure, XtIntervalId* id)
{
    (void)id;
    *(int*)closure = 1;
}

int XtTimerQueueAgrees(XtAppContext app)
{
    enum { kHourSeconds = 3600, kMostServed = 64 };
    static int farFired, nowFired;  // outlive the check, as its timers might
    farFired = nowFired = 0;
    struct timeval left;
    XtIntervalId far = XtAppAddTimeOut(app, kHourSeconds * 1000ul, CheckTimerFired, &farFired);
    int agrees = XtNextTimerIn(app, &left) && left.tv_sec >= 0 && left.tv_sec <= kHourSeconds;
    XtIntervalId now = XtAppAddTimeOut(app, 0, CheckTimerFired, &nowFired);
    agrees = agrees && XtNextTimerIn(app, &left) && !timerisset(&left);
    // Timers of the toolkit's own that are due go first: they are served too.
    for (int n = 0; agrees && !nowFired && n < kMostServed && (XtAppPending(app) & XtIMTimer); n++)
        XtAppProcessEvent(app, XtIMTimer);
    agrees = agrees && nowFired;
    if (!nowFired)
        XtRemoveTimeOut(now);
    XtRemoveTimeOut(far);
    return agrees;
}
