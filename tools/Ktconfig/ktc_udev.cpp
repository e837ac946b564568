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

std::string RuleFile(const std::string& port, const std::string& rule, bool uinput)
{
    std::string text = "# The Kinetrope's port (" + port + "), written by \"Ktconfig udev\": named\n" +
                       "# /dev/kinetrope, open to the user at the seat, starting that user's daemon.\n" + rule +
                       "\n";
    if (uinput)
        text += "# /dev/uinput open to the user at the seat, for the daemon's evdev devices: any\n"
                "# program of that user can then create input devices.\n" +
                std::string(kUinputRule) + "\n";
    return text;
}

}  // namespace

UdevOutcome InstallUdevRule(const std::string& port, bool uinput)
{
    if (!CheckPort(port))
        return Fail("");
    const std::string path = qrv::SysPath(kUdevRule);
    // Refused before udev is asked: nothing is done for a file left as it is.
    if (std::string refusal = qrvadmin::RefusalFor(path); !refusal.empty())
        return Fail(refusal);
    std::string out;
    if (!qrvadmin::RunOutput({qrv::SysPath(kUdevadm), "info", "--query=property", "--name=" + port}, out))
        return Fail("udev knows no device " + port);
    const UdevMatch match = UdevRule(port, ParseUdevProperties(out));
    if (match.rule.empty())
        return Fail(match.refusal);
    std::string error;
    if (!qrvadmin::ReplaceSystemFile(path, RuleFile(port, match.rule, uinput), {0644, false}, true, error))
        return Fail(error);
    return Apply(port + " is /dev/kinetrope", {"trigger", "--action=add", port});
}

UdevOutcome RemoveUdevRule()
{
    const std::string path = qrv::SysPath(kUdevRule);
    if (std::string refusal = qrvadmin::RefusalFor(path); !refusal.empty())
        return Fail(refusal);
    if (access(path.c_str(), F_OK) != 0)
        return {true, "There is no rule for the Kinetrope's port"};
    // The rule is kept beside, under a name udev does not read; whatever had
    // that name goes (a link is replaced, never followed).
    if (rename(path.c_str(), (path + ".old").c_str()) != 0)
        return Fail("Could not remove " + std::string(kUdevRule));
    return Apply("/dev/kinetrope is gone", {"trigger", "--action=change", "--subsystem-match=tty"});
}

int UdevCommand(const std::string& argument, bool uinput)
{
    const UdevOutcome outcome = argument == "-remove" ? RemoveUdevRule() : InstallUdevRule(argument, uinput);
    if (!outcome.text.empty())
        fprintf(outcome.ok ? stdout : stderr, "%s\n", outcome.text.c_str());
    return outcome.ok ? 0 : 1;
}

}  // namespace ktc
