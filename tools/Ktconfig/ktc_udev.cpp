// SPDX-License-Identifier: MIT
#include "ktc_udev.h"

#include <cstdio>
#include <unistd.h>

#include "fileops.h"
#include "ktc_actions.h"
#include "ktc_paths.h"
#include "spawn.h"
#include "sysroot.h"

namespace ktc {

namespace {

// What the rule gives a matched port: the stable name, access for the user
// at the seat (and nobody else), and the user's daemon started by systemd
// when the port appears.
constexpr const char* kRuleActions =
    "SYMLINK+=\"kinetrope\", TAG+=\"uaccess\", TAG+=\"systemd\", ENV{SYSTEMD_USER_WANTS}+=\"kinetroped.service\"";

// udev matches with glob patterns: a value holding one of these characters
// (or a quote) cannot be matched literally, and is not used.
bool Matchable(const std::string& value)
{
    return !value.empty() && value.find_first_of("*?[]|\"\\\n") == std::string::npos;
}

std::string Value(const UdevProperties& p, const char* key)
{
    auto it = p.find(key);
    return it == p.end() ? "" : it->second;
}

int Udevadm(std::initializer_list<std::string> args)
{
    qrvadmin::Argv argv{qrv::SysPath(kUdevadm)};
    argv.insert(argv.end(), args);
    return qrvadmin::RunWait(argv);
}

UdevOutcome Fail(const std::string& text)
{
    return {false, text};
}

// udev reads the rules again, and the port (or every serial port, for a
// rule taken away) is announced again so that the rule takes effect now.
UdevOutcome Apply(const std::string& what, std::initializer_list<std::string> trigger)
{
    if (Udevadm({"control", "--reload"}) != 0)
        return Fail("udev did not reload its rules: " + what);
    if (Udevadm(trigger) != 0)
        return Fail("udev did not announce the port again: " + what);
    return {true, what};
}

}  // namespace

UdevOutcome InstallUdevRule(const std::string& port)
{
    if (!CheckPort(port))
        return Fail("");
    std::string out;
    if (!qrvadmin::RunOutput({qrv::SysPath(kUdevadm), "info", "--query=property", "--name=" + port}, out))
        return Fail("udev knows no device " + port);
    const std::string rule = UdevRule(port, ParseUdevProperties(out));
    if (rule.empty())
        return Fail("udev gives no name or identity for " + port);
    const std::string path = qrv::SysPath(kUdevRule);
    const std::string text = "# The Kinetrope's port (" + port + "), written by \"Ktconfig udev\": named\n" +
                             "# /dev/kinetrope, open to the user at the seat, starting that user's daemon.\n" +
                             rule + "\n";
    if (access(path.c_str(), F_OK) == 0 && !qrvadmin::CopyFile(path, path + ".old"))
        return Fail("Could not keep a copy of " + std::string(kUdevRule));
    if (!qrvadmin::ReplaceFile(path, text))
        return Fail("Could not write " + std::string(kUdevRule));
    return Apply(port + " is /dev/kinetrope", {"trigger", "--action=add", port});
}

UdevOutcome RemoveUdevRule()
{
    const std::string path = qrv::SysPath(kUdevRule);
    if (access(path.c_str(), F_OK) != 0)
        return {true, "There is no rule for the Kinetrope's port"};
    // The rule is kept beside, under a name udev does not read.
    if (rename(path.c_str(), (path + ".old").c_str()) != 0)
        return Fail("Could not remove " + std::string(kUdevRule));
    return Apply("/dev/kinetrope is gone", {"trigger", "--action=change", "--subsystem-match=tty"});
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

std::string UdevRule(const std::string& port, const UdevProperties& p)
{
    std::string match = "SUBSYSTEM==\"tty\", ";
    const std::string vendor = Value(p, "ID_VENDOR_ID"), product = Value(p, "ID_MODEL_ID");
    const std::string serial = Value(p, "ID_SERIAL_SHORT"), place = Value(p, "ID_PATH");
    if (Value(p, "ID_BUS") == "usb" && Matchable(vendor) && Matchable(product) && Matchable(serial)) {
        match += "ENV{ID_VENDOR_ID}==\"" + vendor + "\", ENV{ID_MODEL_ID}==\"" + product +
                 "\", ENV{ID_SERIAL_SHORT}==\"" + serial + "\", ";
    } else if (Value(p, "ID_BUS") == "usb" && Matchable(place)) {
        // An adapter without a serial number: the USB port it is plugged into.
        match += "ENV{ID_PATH}==\"" + place + "\", ";
    } else {
        std::string node = Value(p, "DEVNAME");
        if (node.empty())
            node = port;
        const std::string kernel = node.substr(node.rfind('/') + 1);
        if (!Matchable(kernel))
            return "";
        match += "KERNEL==\"" + kernel + "\", ";
    }
    return match + kRuleActions;
}

int UdevCommand(const std::string& argument)
{
    const UdevOutcome outcome = argument == "-remove" ? RemoveUdevRule() : InstallUdevRule(argument);
    if (!outcome.text.empty())
        fprintf(outcome.ok ? stdout : stderr, "%s\n", outcome.text.c_str());
    return outcome.ok ? 0 : 1;
}

}  // namespace ktc
