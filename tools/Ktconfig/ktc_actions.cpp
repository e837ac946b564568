// SPDX-License-Identifier: MIT
#include "ktc_actions.h"

#include <cstdio>
#include <sstream>
#include <unistd.h>

#include "ktc_console.h"
#include "ktc_control.h"
#include "ktc_paths.h"
#include "ktc_strings.h"
#include "qrvinput.h"
#include "spawn.h"
#include "sysroot.h"

namespace ktc {

// The one state shared by the console commands and the window; whichever of them runs sets `front`
// before calling any action here, because the actions report through it.
KtcState ktc;

namespace {

// The blank is part of the prefix, so "-cf" on its own or "-cfx name" does not match it.
constexpr std::string_view kConfigFileArg = "-cf ";

// Strips blanks and tabs from both ends; empty text, or text made only of them, gives an empty
// string.
std::string Trimmed(const std::string& text)
{
    size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos)
        return {};
    size_t to = text.find_last_not_of(" \t");
    // For " ab " `from` is 1 and `to` is 2, so 2 characters are taken: "ab".
    return text.substr(from, to - from + 1);
}

// Stream extraction splits on any whitespace, so a run of blanks separates words as one blank
// does.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool KtTest(const std::string& port)
{
    // The diagnostics command runs inside a terminal emulator, detached, so the caller does not
    // wait for the diagnostics to end.
    if (qrvadmin::RunDetached({std::string(kXterm), "-e", qrv::SysPath(kKttestCmd), "-d", port}, "", true))
        return true;
    printf("Can't start %s\n", std::string(kXterm).c_str());
    return false;
}

}  // namespace

bool CheckPort(const std::string& port)
{
    if (IsPortName(port))
        return true;
    ktc.front->message("Invalid serial port name " + port);
    return false;
}

int TestKinetrope(const std::string& port)
{
    // Only the exit status of the probe counts: zero gives 0, and any other status gives -1.
    return qrvadmin::RunWait({qrv::SysPath(kKtpingCmd), "-q", "-d", port}) == 0 ? 0 : -1;
}

// Each flagged option is followed by a blank, so the result ends in a blank when not empty;
// ShowCommand relies on that before appending "-d".
std::string MakeArgs(bool reporting)
{
    std::string options;
    for (size_t i = 0; i < kOptionList.size(); i++)
        if (ktc.flags[i])
            options += std::string(kOptionList[i]) + " ";
    std::string extra = Trimmed(ktc.addArgs);
    if (extra.empty())
        return options;
    // Only a configuration file may be added, and only one plain file name.
    std::vector<std::string> words = Words(extra);
    // All three tests must hold. " -cf my.cf " passes. "-cf a b" has three words and is dropped,
    // but the flagged options are still returned.
    if (extra.compare(0, kConfigFileArg.size(), kConfigFileArg) == 0 && words.size() == 2 && IsPlainWord(words[1]))
        options += "-cf " + words[1] + " ";
    else if (reporting)
        ktc.front->message(ktcStrings[KTC_BADARG]);
    return options;
}

int EnableKinetrope(std::string port, int confirm)
{
    const DaemonControl& control = Control();
    // With confirm 1 and the daemon already enabled, nothing changes and a question is put through
    // the front; answering Yes calls again with confirm 0. Console commands pass 0, so they never
    // stop here.
    if (confirm == 1 && control.enabled()) {
        ktc.front->confirm(ACTION_ENABLE, ktcStrings[KTC_ENABLE_ERR]);
        return 0;
    }
    if (port.empty())
        port = GetSerialPort();
    // A refused name or a port whose logins cannot be stopped returns -1 before any probe is made.
    if (!CheckPort(port) || !control.freePort(port))
        return -1;
    if (TestKinetrope(port) != 0) {
        ktc.front->message(ktcStrings[KTC_NOBALL] + " " + port);
        return -1;
    }
    // A dropped additional argument is reported, but the daemon is still enabled without it.
    if (!control.add(port, MakeArgs(true)))
        return -1;
    ktc.front->wait(ktcStrings[KTC_WAIT]);
    return 0;
}

int EnableDials(std::string port)
{
    if (port.empty())
        port = GetSerialPort();
    DefineSerialPort(port);
    if (!CheckPort(port))
        return -1;
    const DaemonControl& control = Control();
    if (!control.freePort(port))
        return -1;
    if (TestKinetrope(port) != 0) {
        printf("No Kinetrope was found on serial port %s\n", port.c_str());
        printf("Press return to continue: ");
        fflush(stdout);
        // Only waits for Enter; the number read is ignored.
        GetChoice(0);
        return -1;
    }
    return control.addFirmware(port) ? 0 : -1;
}

bool Diagnostics(std::string port, int confirm)
{
    const DaemonControl& control = Control();
    if (confirm == 1 && control.enabled()) {
        ktc.front->confirm(ACTION_DIAGNOSTICS, ktcStrings[KTC_DIAG_ERR]);
        return true;
    }
    if (port.empty())
        port = GetSerialPort();
    bool wasEnabled = false;
    // The daemon is stopped, and whether it ran is recorded, before the diagnostics are started on
    // the port.
    if (!CheckPort(port) || !control.disable(&wasEnabled))
        return false;
    // The daemon restarted at once waits before it opens the port, and
    // cannot lock it while the diagnostics hold it.
    bool started = KtTest(port);
    // The daemon is started again only if it ran before. A failed restart gives false even when
    // the terminal did start.
    if (wasEnabled && !control.enable())
        return false;
    return started;
}

void RunDemos(Display* display, Window window)
{
    if (!QRV_InputCheckForKinetrope(display, window, "Ktconfig")) {
        ktc.front->message(ktcStrings[KTC_NODAEMON]);
        return;
    }
    const std::string dir = qrv::SysPath(kLaunchDir);
    // The launcher directory is passed twice: as the "-path" argument and as RunDetached's second
    // argument.
    qrvadmin::RunDetached({qrv::SysPath(kLaunchFile), "-path", dir}, dir);
}

void DefineSerialPort(std::string& port)
{
    std::string slot;
    // Any other name returns here and leaves `port` unchanged.
    if (port == "sa0")
        slot = "s1";
    else if (port == "sa1")
        slot = "s2";
    else
        return;
    // The terminal is defined with slot s1 for sa0 and s2 for sa1. The tool's status is not
    // checked; the lookup below decides the outcome.
    qrvadmin::RunWait({qrv::SysPath(kMkdev), "-c", "tty", "-t", "tty", "-s", "rs232", "-p", port, "-w", slot, "-q"});

    // The adapter's location (third field of its line in the device list),
    // then the terminal whose location lies under it.
    std::string devices, ttys;
    qrvadmin::RunOutput({qrv::SysPath(kLsdev), "-C"}, devices);
    qrvadmin::RunOutput({qrv::SysPath(kLsdev), "-C", "-c", "tty"}, ttys);
    std::string location;
    std::istringstream deviceLines(devices);
    // `location.empty()` is part of the loop condition, so the first matching adapter line ends
    // the search.
    for (std::string line; location.empty() && std::getline(deviceLines, line);) {
        std::vector<std::string> w = Words(line);
        if (w.size() >= 3 && w[0] == port)
            location = w[2];
    }
    if (location.empty())
        return;
    std::istringstream ttyLines(ttys);
    for (std::string line; std::getline(ttyLines, line);) {
        std::vector<std::string> w = Words(line);
        // A prefix match: with location "L", a terminal at "L-00" matches.
        if (w.size() >= 3 && w[2].compare(0, location.size(), location) == 0) {
            port = "/dev/" + w[0];
            sleep(1);
            // When no terminal matches, `port` keeps the adapter name.
            return;
        }
    }
}

std::string ShowCommand()
{
    // MakeArgs(false) is used so that showing the command never reports a dropped argument.
    // `activePort` is 0 or 1 and indexes the two known ports.
    return std::string(kKinetropedCmd) + " " + MakeArgs(false) + "-d " + ktcPorts[static_cast<size_t>(ktc.activePort)];
}

}  // namespace ktc
