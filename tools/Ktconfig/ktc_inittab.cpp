// SPDX-License-Identifier: MIT
// The start-up table: every edit reads the whole table, writes the new one
// beside it under a private name, renames the old one to ".old" and the new
// one into place, and then asks init to reread it.
#include <cstdio>
#include <unistd.h>

#include "fileops.h"
#include "ktc_control.h"
#include "ktc_paths.h"
#include "spawn.h"
#include "sysroot.h"

namespace ktc {

namespace {

constexpr const char* kCantKill = "Can't kill running daemons\n";
constexpr const char* kCantStart = "Can't start new daemons\n";
constexpr const char* kCantFree = "Can't kill ttys on serial port\n";
constexpr const char* kTooLong = "The daemon's line would be longer than 255 characters\n";

std::string TablePath()
{
    return qrv::SysPath(kInittabName);
}

bool ReadTable(Lines& lines)
{
    std::string text;
    if (!qrvadmin::ReadWholeFile(TablePath(), text))
        return false;
    lines = SplitTable(text);
    return true;
}

void TellInit()
{
    qrvadmin::RunWait({qrv::SysPath(kInitCmd), "q"});
}

// The table keeps its owner and mode; the one replaced becomes ".old". A
// table that is a link is refused, with the reason on standard error.
bool WriteTable(const Lines& lines)
{
    std::string error;
    if (!qrvadmin::ReplaceSystemFile(TablePath(), JoinTable(lines), {0644, true}, true, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    TellInit();
    return true;
}

// Reads the table, changes it and writes it back; the message when either
// the table or its replacement cannot be opened.
template <typename Change>
bool Edit(const char* failure, Change change)
{
    Lines lines;
    if (!ReadTable(lines) || !WriteTable(change(lines))) {
        fputs(failure, stdout);
        return false;
    }
    return true;
}

// The table with the daemon's new line in place of its old ones, unless
// init could not read that line.
bool AddLine(const std::string& line)
{
    if (line.size() > kMaxTableLine) {
        fputs(kTooLong, stdout);
        return false;
    }
    return Edit(kCantKill, [&](const Lines& lines) {
        Lines out = WithoutDaemonLines(lines);
        out.push_back(line);
        return out;
    });
}

int InittabEnabled()
{
    Lines lines;
    if (!ReadTable(lines)) {
        fputs("Can't open /etc/inittab\n", stdout);
        return 0;
    }
    return AnyEnabled(lines) ? 1 : 0;
}

bool AddInittab(const std::string& port, const std::string& options)
{
    return AddLine(EnabledLine(kKinetropedCmd, port, options));
}

bool AddInittabDials(const std::string& port)
{
    return AddLine(FirmwareLine(kKinetropedCmd, port));
}

bool DisableInittab(bool* wasEnabled)
{
    bool found = false;
    bool done = Edit(kCantKill, [&](const Lines& lines) { return DisableLines(lines, &found); });
    *wasEnabled = found;
    return done;
}

bool EnableInittab()
{
    return Edit(kCantStart, [](const Lines& lines) { return EnableLines(lines); });
}

bool RestartInittab()
{
    bool found = false;
    if (!DisableInittab(&found))
        return false;
    return !found || EnableInittab();
}

bool DisableTtys(const std::string& port)
{
    if (port.size() < 9)
        return true;
    return Edit(kCantFree, [&](const Lines& lines) { return PortLinesOff(lines, port); });
}

bool ReadInittab(OptionFlags& flags, TableStatus& status)
{
    Lines lines;
    if (!ReadTable(lines))
        return false;
    ReadOptionFlags(lines, flags);
    status = StatusOf(lines);
    return true;
}

}  // namespace

const DaemonControl kInittabControl = {
    InittabEnabled, AddInittab, AddInittabDials, DisableInittab, EnableInittab, RestartInittab, DisableTtys, ReadInittab,
};

const DaemonControl& Control()
{
    if (access(qrv::SysPath(kInittabName).c_str(), F_OK) != 0 && qrvadmin::IsDirectory(qrv::SysPath(kSystemdRunDir)))
        return kServiceControl;
    return kInittabControl;
}

}  // namespace ktc
