// SPDX-License-Identifier: MIT
// What the utility does, the same from the console and from the window:
// enabling (with the probe and the freeing of the port), the firmware mode,
// the diagnostics and the demos. The user is told things through the
// front in use.
#pragma once

#include <X11/Xlib.h>
#include <string>

#include "ktc_table.h"

namespace ktc {

enum PendingAction { ACTION_NONE = 0, ACTION_ENABLE = 1, ACTION_DIAGNOSTICS = 2 };

// How the user is told and asked: on the console or in dialogs.
struct Front {
    void (*message)(const std::string& text);
    // A question whose Yes performs the action again without asking.
    void (*confirm)(PendingAction action, const std::string& text);
    void (*wait)(const std::string& text);
};

// The utility's state: the port chosen, the option flags, the additional
// arguments, and the front.
struct KtcState {
    int activePort = 0;  // 0 port 1, 1 port 2
    OptionFlags flags{};
    std::string addArgs;
    const Front* front = nullptr;
};
extern KtcState ktc;

// Whether the port may be given to the daemon (IsPortName); the user is
// told "Invalid serial port name" when not.
bool CheckPort(const std::string& port);

// 0 when ktping finds a device on the port, else -1.
int TestKinetrope(const std::string& port);

// The option text: every flagged option followed by a blank, then the
// additional arguments when they are "-cf <file>". Others are dropped, and
// with `reporting` the user is told.
std::string MakeArgs(bool reporting);

// 0 when the daemon was enabled (or a question is pending), -1 when not.
// An empty port is asked for on the console.
int EnableKinetrope(std::string port, int confirm);
// The firmware mode, from the console: 0 when enabled, -1 when not.
int EnableDials(std::string port);
// Runs the diagnostics in a terminal: false when the port is refused, the
// daemon could not be stopped or started again, or the terminal program
// could not be run.
bool Diagnostics(std::string port, int confirm);
// Starts the demo launcher when the daemon answers on the display.
void RunDemos(Display* display, Window window);

// A port named "sa0" or "sa1" is an AIX serial adapter: a terminal is
// defined on it and its device path replaces the name.
void DefineSerialPort(std::string& port);

// The command the daemon would be started with on the active port.
std::string ShowCommand();

}  // namespace ktc
