// SPDX-License-Identifier: MIT
// The device's port for udev: a rule that names it /dev/kinetrope, lets the
// user at the seat open it, and starts that user's daemon when it appears.
#pragma once

#include <map>
#include <string>

namespace ktc {

// A device's udev properties ("udevadm info --query=property").
using UdevProperties = std::map<std::string, std::string>;

UdevProperties ParseUdevProperties(const std::string& text);

// The rule for the port with these properties: a USB serial adapter is
// matched by its own identity (vendor, product and serial number, or its
// place on the bus), a built-in port by its kernel name. "" when the
// properties say neither.
std::string UdevRule(const std::string& port, const UdevProperties& properties);

// What writing or taking away the rule came to. The text tells the user
// what was done or why not; it is empty when the user was already told
// through the front (a refused port name).
struct UdevOutcome {
    bool ok;
    std::string text;
};

// Writes the rule for the port (the old copy kept beside), then udev reloads
// its rules and announces the port again.
UdevOutcome InstallUdevRule(const std::string& port);
// Takes the rule away (kept beside, under a name udev does not read) and
// has udev announce the serial ports again.
UdevOutcome RemoveUdevRule();

// "Ktconfig udev <port>" and "Ktconfig udev -remove": the outcome on
// standard output, or on standard error when it failed; the exit status.
int UdevCommand(const std::string& argument);

}  // namespace ktc
