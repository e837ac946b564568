// SPDX-License-Identifier: MIT
// The toolkit has no call that tells when its next timer is due; its timer
// queue, kept in order of expiry, is read here. Its internal header is C only.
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
