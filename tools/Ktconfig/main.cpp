// SPDX-License-Identifier: MIT
// Ktconfig: the Kinetrope management utility. A command word runs one
// administration step on the console; without one the window opens.
#include <cstdio>
#include <unistd.h>

#include "ktc_actions.h"
#include "ktc_console.h"
#include "ktc_control.h"
#include "ktc_gui.h"
#include "ktc_strings.h"
#include "qrvprogram.h"

namespace {

std::string UsageText(const std::string& program)
{
    // Seven blanks, the width of "Usage: ", so each further form lines up under the first.
    const std::string indent = "       " + program;
    return "Usage: " + program + "\n" + indent + " disable\n" + indent + " restart\n" + indent +
           " diagnostics <port>\n" + indent + " enable xcm|xcmlpfk <port> [option...] [-cf <configuration>]\n" +
           indent + " enable firmware <port>\n" + indent + " udev <port> [--uinput]\n" + indent + " udev -remove\n" +
           "\n--uinput: the udev rule also opens /dev/uinput to the user at the seat, for the\n"
           "daemon's evdev devices; any program of that user can then create input devices.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "Ktconfig", UsageText(argv[0]));
    // Both calls need privilege; without it the program stops rather than run as the caller.
    if (setuid(0) != 0) {
        printf("error:  cannot change uid to 0.\n");
        return 1;
    }
    if (setgid(1) != 0) {
        printf("error:  cannot change gid to 1.\n");
        return 1;
    }
    // There is no display yet, so the texts come only from the resource files, and they are loaded
    // before any command word runs.
    ktc::LoadStrings(ktc::ResourceDatabase(nullptr));
    // A value means a command word was handled and holds the exit status; none opens the window.
    if (std::optional<int> status = ktc::ParseCmdLine(argc, argv))
        return *status;

    ktc::TableStatus status;
    // The current options and status are read before the window opens.
    if (!ktc::Control().read(ktc::ktc.flags, status)) {
        fputs("Could not open inittab\n", stderr);
        return 1;
    }
    return ktc::RunWindow(argv[0]);
}
