// SPDX-License-Identifier: MIT
// How the daemon gets going: by hand, or from the system start-up table as
// the user at the console.
#pragma once

#include "uddev.h"

// The hang-up signal is ignored so that the daemon outlives the session that
// started it; no other signal is touched.
void InitSignalHandler();

// Opens the device (unless in demo mode), checks the display from $DISPLAY
// and takes the home directory from $HOME. Exits 1 when either fails (-1
// for a port another program holds locked), except for a port that is not
// there or not the user's under the user's service manager: that is said
// once and waited for (PortAwaited).
// Both start-ups leave their trial connection to the display open.
// The device's detection is left running: its reply arrives while the panel
// is built, and FinishDeviceDetection takes it.
void CommandLineStartup();

// Takes the rest of the device's reply, exiting as CommandLineStartup would
// have when the device does not answer. Nothing when no detection is running.
void FinishDeviceDetection();

// The getDeviceInfo service while the panel is built: the device's type
// once the device has named its family (waiting for that within the
// detection's time; ConfigLoadForDevice asks it before the large panel),
// the whole record once the detection is finished.
int StartupDeviceInfo(UdDevInfo* info);

// Waits for the device, then for a seat user whose identity it adopts, and
// then for display ":0", tried only as that user. Says so after 18 rounds
// without them and goes on waiting.
void InittabStartup();

// Closes the start-up's trial connection to the display, once the panel has
// made its own: a server whose only client it was would reset.
void CloseTrialConnection();

// Takes the identity of the seat's user (FindSeatUser, seat.h): 1 when found
// and adopted, 0 when there is none. Root exits -1 if another user's identity
// cannot be taken completely, rather than go on as root; a daemon that is not
// root goes on as itself and says so. HOME and XAUTHORITY are set only once
// the identity is taken. Once it is, another user at the seat ends the
// daemon with status 1 and one line, so that its unit or init starts it
// again as root for them; the seat without a user's graphical session
// (login or lock screen, nobody) changes nothing.
int SetXAuth();

// The same look at the seat while the daemon serves: the seat watch
// (SeatWatchOpen, seat.h) of a daemon that took the seat user's identity,
// -1 for any other; CheckSeatUser when it has news.
int OpenSeatWatch();
void CheckSeatUser();

// True when the daemon started in the user's session without its port (not
// there yet, or not the user's yet) and waits for it in the main loop.
bool PortAwaited();
// The watch on that port (PortWatchOpen, portwatch.h), or -1.
int AwaitedPortWatch();
