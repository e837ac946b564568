// SPDX-License-Identifier: MIT
// How the daemon gets going: by hand, or from the system start-up table as
// the user at the console.
#pragma once

#include "uddev.h"

// The hang-up signal is ignored so that the daemon outlives the session that
// started it; no other signal is touched.
void InitSignalHandler();

// Opens the device (unless in demo mode), checks the display from $DISPLAY
// and takes the home directory from $HOME. Exits 1 when either fails.
// Both start-ups leave their trial connection to the display open.
// The device's detection is left running: its reply arrives while the panel
// is built, and FinishDeviceDetection takes it.
void CommandLineStartup();

// Takes the rest of the device's reply, exiting as CommandLineStartup would
// have when the device does not answer. Nothing when no detection is running.
void FinishDeviceDetection();

// The getDeviceInfo service while the panel is built: the device's type
// once the device has named its family (waiting for that within the
// detection's time), the whole record once the detection is finished.
int StartupDeviceInfo(UdDevInfo* info);

// Waits for the device, then for display ":0" and a console user whose
// identity it adopts. Exits -1 after 18 rounds without them.
void InittabStartup();

// Closes the start-up's trial connection to the display, once the panel has
// made its own: a server whose only client it was would reset.
void CloseTrialConnection();

// Takes the identity of the user logged in at the console: 1 when found and
// adopted, 0 when there is none. Root exits -1 if another user's identity
// cannot be taken completely, rather than go on as root; a daemon that is not
// root goes on as itself and says so.
int SetXAuth();
