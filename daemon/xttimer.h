// SPDX-License-Identifier: MIT
// When the toolkit's next timer is due, so that the main loop can sleep in
// its own select until then and no longer.
#pragma once

#include <X11/Intrinsic.h>
#include <sys/time.h>

#ifdef __cplusplus
extern "C" {
#endif

// 1 and the time left until the application's earliest timer (zero when it
// is due) if it has one; 0 when it has none.
int XtNextTimerIn(XtAppContext app, struct timeval* left);

// Whether the queue reads as the toolkit answers through its own calls: a
// timer an hour away reads as held, one due at once reads as due, the
// toolkit says it is due too and serves it. Made once, before the main loop
// trusts the read; it serves the toolkit's timers that are due by then.
int XtTimerQueueAgrees(XtAppContext app);

#ifdef __cplusplus
}
#endif
