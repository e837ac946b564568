// SPDX-License-Identifier: MIT
#include "ktc_udevrule.h"

namespace ktc {

namespace {

// What the rule gives a matched port: the stable name, access for the user
// at the seat (and nobody else), and the user's daemon started by systemd
// when the port appears.
constexpr const char* kRuleActions =
    "SYMLINK+=\"kinetrope\", TAG+=\"uaccess\", TAG+=\"systemd\", ENV{SYSTEMD_USER_WANTS}+=\"kinetroped.service\"";

constexpr bool RuleCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == ':' || c == '+' || c == '-';
}

std::string Value(const UdevProperties& p, const char* key)
{
    auto it = p.find(key);
    return it == p.end() ? "" : it->second;
}

// USB serial drivers' kernel names: such a port is an adapter even when udev
// reports no bus for it.
bool UsbKernelName(std::string_view kernel)
{
    return kernel.starts_with("ttyUSB") || kernel.starts_with("ttyACM");
}

}  // namespace

bool RuleValue(std::string_view value)
{
    if (value.empty() || value.size() > kMaxRuleValue)
        return false;
    for (char c : value)
        if (!RuleCharacter(c))
            return false;
    return true;
}

UdevProperties ParseUdevProperties(const std::string& text)
{
    UdevProperties p;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0)
            p[line.substr(0, eq)] = line.substr(eq + 1);
        at = end + 1;
    }
    return p;
}

UdevMatch UdevRule(const std::string& port, const UdevProperties& p)
{
    std::string node = Value(p, "DEVNAME");
    if (node.empty())
        node = port;
    const std::string kernel = node.substr(node.rfind('/') + 1);
    const std::string vendor = Value(p, "ID_VENDOR_ID"), product = Value(p, "ID_MODEL_ID");
    const std::string serial = Value(p, "ID_SERIAL_SHORT"), place = Value(p, "ID_PATH");

    std::string match = "SUBSYSTEM==\"tty\", ";
    if (Value(p, "ID_BUS") == "usb" || UsbKernelName(kernel)) {
        if (RuleValue(vendor) && RuleValue(product) && RuleValue(serial)) {
            match += "ENV{ID_VENDOR_ID}==\"" + vendor + "\", ENV{ID_MODEL_ID}==\"" + product +
                     "\", ENV{ID_SERIAL_SHORT}==\"" + serial + "\", ";
        } else if (RuleValue(place)) {
            // An adapter without a usable serial number: the USB port it is plugged into.
            match += "ENV{ID_PATH}==\"" + place + "\", ";
        } else {
            return {"", "No rule for " + port + ": udev gives the USB adapter neither a serial number nor a place "
                        "on the bus of at most " + std::to_string(kMaxRuleValue) +
                        " letters, digits and . _ : + -"};
        }
    } else if (RuleValue(kernel)) {
        match += "KERNEL==\"" + kernel + "\", ";
    } else {
        return {"", "No rule for " + port + ": udev gives it no kernel name of at most " +
                    std::to_string(kMaxRuleValue) + " letters, digits and . _ : + -"};
    }
    return {match + kRuleActions, ""};
}

}  // namespace ktc
