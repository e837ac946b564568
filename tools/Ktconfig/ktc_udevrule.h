// SPDX-License-Identifier: MIT
// The udev rule for the device's port, made from what udev reports of the
// port. Those reports come from the device (a USB adapter names its own
// vendor, model and serial number), so only values that cannot change the
// rule's meaning are copied into it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ktc {

// A device's udev properties ("udevadm info --query=property").
using UdevProperties = std::map<std::string, std::string>;

UdevProperties ParseUdevProperties(const std::string& text);

// The longest value copied into a rule. A USB string descriptor (a serial
// number) holds at most 126 characters, and the places on the bus (ID_PATH)
// of real machines stay well below that; udev drops a whole rules file with
// a line over 16 KB, which three values of this size never come near.
inline constexpr size_t kMaxRuleValue = 128;

// Whether a value can go into a rule as it stands: letters, digits and
// ". _ : + -" only, at most kMaxRuleValue of them. Anything else could end
// the line (udev ends one at LF, CR and NUL), close the quotes, or be read
// as a pattern.
bool RuleValue(std::string_view value);

// The rule's matching line for the port, or why there is none.
struct UdevMatch {
    std::string rule;     // without its newline; empty when refused
    std::string refusal;  // one line, for the user
};

// A USB serial adapter is matched by its own identity (vendor, product and
// serial number, or else its place on the bus), never by its kernel name,
// which the next adapter plugged in may take; a built-in port by its kernel
// name.
UdevMatch UdevRule(const std::string& port, const UdevProperties& properties);

// The line that opens /dev/uinput to the user at the seat (the daemon's
// evdev devices): with it any program of that user can create input devices.
inline constexpr std::string_view kUinputRule =
    "KERNEL==\"uinput\", SUBSYSTEM==\"misc\", OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"";

}  // namespace ktc
