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

// "Ktconfig udev <port>" and "Ktconfig udev -remove": the exit status.
int UdevCommand(const std::string& argument);

}  // namespace ktc
