// SPDX-License-Identifier: MIT
// The daemon as a systemd unit: its port and options are the line
// KINETROPED_ARGS="..." of its environment file, and systemctl enables,
// disables and restarts it. Other lines of the file are kept.
#include <cstdio>

#include "fileops.h"
#include "ktc_control.h"
#include "ktc_paths.h"
#include "spawn.h"
#include "sysroot.h"

namespace ktc {

namespace {

// Matched only at the very start of a line, so the value is everything after the equals sign,
// quotes included.
constexpr std::string_view kArgsKey = "KINETROPED_ARGS=";
constexpr std::string_view kSerialGetty = "serial-getty@";

// Runs systemctl under the managed root with the given words and waits; callers count only a
// status of 0 as success.
int Systemctl(std::initializer_list<std::string> args)
{
    qrvadmin::Argv argv{qrv::SysPath(kSystemctl)};
    argv.insert(argv.end(), args);
    return qrvadmin::RunWait(argv);
}

// The arguments the environment file gives the daemon; false without them.
bool ReadArgs(std::string& args)
{
    std::string text;
    if (!qrvadmin::ReadWholeFile(qrv::SysPath(kDaemonDefaults), text))
        return false;
    // Every matching line overwrites args, so the last KINETROPED_ARGS line counts; SplitTable has
    // already dropped leading blanks and blank lines.
    bool found = false;
    for (const std::string& line : SplitTable(text)) {
        if (line.compare(0, kArgsKey.size(), kArgsKey) != 0)
            continue;
        args = line.substr(kArgsKey.size());
        // Only one enclosing pair of double quotes is stripped: KINETROPED_ARGS="-nb -d /dev/ttya"
        // gives -nb -d /dev/ttya, and an unquoted value is kept whole.
        if (args.size() >= 2 && args.front() == '"' && args.back() == '"')
            args = args.substr(1, args.size() - 2);
        found = true;
    }
    return found;
}

// Replaces the arguments line of the environment file (every word in it is
// plain, so double quotes keep it whole).
bool WriteArgs(const std::string& args)
{
    const std::string path = qrv::SysPath(kDaemonDefaults);
    std::string text, out;
    qrvadmin::ReadWholeFile(path, text);
    bool written = false;
    // Walks the raw text line by line, each line with its newline; the first arguments line is
    // replaced and any later ones are dropped, so the result holds exactly one.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + at, end - at);
        if (line.substr(0, kArgsKey.size()) == kArgsKey) {
            if (!written)
                out += std::string(kArgsKey) + "\"" + args + "\"\n";
            written = true;
        } else {
            out += line;
            // Only the file's last line can lack a newline; adding one keeps a line appended after
            // it separate.
            if (out.back() != '\n')
                out += '\n';
        }
        at = end;
    }
    // With no arguments line the new one goes at the end, so an empty text becomes the single line
    // KINETROPED_ARGS="...".
    if (!written)
        out += std::string(kArgsKey) + "\"" + args + "\"\n";
    std::string error;
    if (!qrvadmin::ReplaceSystemFile(path, out, {0644, true}, false, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

// is-enabled --quiet exits 0 for an enabled unit; any other status counts as disabled.
int ServiceEnabled()
{
    return Systemctl({"is-enabled", "--quiet", std::string(kDaemonUnit)}) == 0 ? 1 : 0;
}

bool Start(const std::string& args)
{
    // The file is written before enable and restart, so the restarted daemon reads the new port
    // and options.
    if (!WriteArgs(args)) {
        fputs("Can't kill running daemons\n", stdout);
        return false;
    }
    if (Systemctl({"enable", std::string(kDaemonUnit)}) != 0 || Systemctl({"restart", std::string(kDaemonUnit)}) != 0) {
        fputs("Can't start new daemons\n", stdout);
        return false;
    }
    return true;
}

bool AddService(const std::string& port, const std::string& options)
{
    // options is empty or ends in a blank, so "-nb " with /dev/ttyS0 gives -nb -d /dev/ttyS0.
    return Start(options + "-d " + port);
}

bool AddServiceFirmware(const std::string& port)
{
    return Start("-soft5080 -d " + port);
}

bool DisableService(bool* wasEnabled)
{
    *wasEnabled = ServiceEnabled() == 1;
    if (Systemctl({"disable", "--now", std::string(kDaemonUnit)}) != 0) {
        fputs("Can't kill running daemons\n", stdout);
        return false;
    }
    return true;
}

bool EnableService()
{
    if (Systemctl({"enable", "--now", std::string(kDaemonUnit)}) != 0) {
        fputs("Can't start new daemons\n", stdout);
        return false;
    }
    return true;
}

bool RestartService()
{
    // A disabled unit is left stopped, and that counts as success.
    if (ServiceEnabled() && Systemctl({"restart", std::string(kDaemonUnit)}) != 0) {
        fputs("Can't start new daemons\n", stdout);
        return false;
    }
    return true;
}

// Terminal logins on a serial port are the port's serial-getty instance.
bool FreeServicePort(const std::string& port)
{
    // Only a single step under /dev/ with a name of at least four characters is handled; others,
    // such as /dev/serial/by-id/x, return true with nothing done.
    if (port.compare(0, 5, "/dev/") != 0 || port.size() < 9)
        return true;
    std::string name = port.substr(5);
    if (name.find('/') != std::string::npos)
        return true;
    if (Systemctl({"disable", "--now", std::string(kSerialGetty) + name + ".service"}) != 0) {
        fputs("Can't kill ttys on serial port\n", stdout);
        return false;
    }
    return true;
}

bool ReadService(OptionFlags& flags, TableStatus& status)
{
    std::string args;
    status = TableStatus{};
    if (ReadArgs(args)) {
        ReadOptionFlags(args, flags);
        status.defined = true;
        // The leading blank lets PortOf find " -d " when the arguments begin with -d: "-d
        // /dev/ttya" gives /dev/ttya.
        status.port = PortOf(" " + args);
    }
    // Enabled comes from systemctl, not the file, and the function returns true even when the file
    // has no arguments line.
    status.enabled = ServiceEnabled() == 1;
    return true;
}

}  // namespace

// Aggregate initialisation: the functions must stand in the order DaemonControl declares its
// members.
const DaemonControl kServiceControl = {
    ServiceEnabled, AddService, AddServiceFirmware, DisableService, EnableService, RestartService, FreeServicePort, ReadService,
};

}  // namespace ktc
