// SPDX-License-Identifier: MIT
// The device's port for udev: a rule that names it /dev/kinetrope, lets the
// user at the seat open it, and starts that user's daemon when it appears
// (the rule's text: ktc_udevrule.h).
#pragma once

#include <string>

#include "ktc_udevrule.h"

namespace ktc {

// What writing or taking away the rule came to. The text tells the user
// what was done or why not; it is empty when the user was already told
// through the front (a refused port name).
struct UdevOutcome {
    bool ok;
    std::string text;
};

// Writes the rule for the port (the rule it replaces renamed to ".old"),
// with `uinput` also the line that opens /dev/uinput to the user at the
// seat; then udev reloads its rules and announces the port again. A rule
// file that is a link (a mask included) or not a regular file is left as
// it is.
UdevOutcome InstallUdevRule(const std::string& port, bool uinput = false);
// Takes the rule away (renamed to ".old", a name udev does not read) and
// has udev announce the serial ports again.
UdevOutcome RemoveUdevRule();

// "Ktconfig udev <port> [--uinput]" and "Ktconfig udev -remove": the
// outcome on standard output, or on standard error when it failed; the exit
// status.
int UdevCommand(const std::string& argument, bool uinput);

}  // namespace ktc
