// SPDX-License-Identifier: MIT
// The daemon's entry in the system start-up table, as plain functions on the
// table's lines: no files, no processes.
//
//   ktpd:234:respawn:/etc/Qorvane/kinetroped -nb -d /dev/ttya </dev/null >/dev/null 2>&1
//   ktpd:234:off:/etc/Qorvane/kinetroped -nb -d /dev/ttya </dev/null >/dev/null 2>&1
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ktc {

using Lines = std::vector<std::string>;

inline constexpr std::string_view kOnPrefix = "ktpd:234:respawn:";
// The longest line init reads, without its newline.
inline constexpr size_t kMaxTableLine = 255;
// The longest serial port name that goes into the daemon's command line.
inline constexpr size_t kMaxPortName = 64;
inline constexpr std::string_view kOffPrefix = "ktpd:234:off:";

// The daemon's run-time options offered by the utility, in list order.
inline constexpr std::array<std::string_view, 10> kOptionList = {
    "-GL", "-nb", "-nocache", "-nocustom", "-left", "-right", "-nobeep", "-nolpfklabels", "-nolpfklights", "-norezero"};
using OptionFlags = std::array<bool, kOptionList.size()>;

// The table as the utility reads it: each line is the text up to its end,
// and the white space after it is skipped (blank lines are not kept).
Lines SplitTable(std::string_view text);
// Lines back to a file's text, each followed by a newline.
std::string JoinTable(const Lines& lines);

bool IsDaemonLine(std::string_view line);
bool IsEnabledLine(std::string_view line);
bool AnyEnabled(const Lines& lines);

// Every daemon line sets all ten flags: a flag is on when its option text
// occurs in the line. So the last daemon line decides.
void ReadOptionFlags(std::string_view line, OptionFlags& flags);
void ReadOptionFlags(const Lines& lines, OptionFlags& flags);

// The enabled entry for the port; `options` is empty or a text whose every
// option is followed by a blank.
std::string EnabledLine(std::string_view daemon, std::string_view port, std::string_view options);
// The entry that starts the daemon in the firmware mode.
std::string FirmwareLine(std::string_view daemon, std::string_view port);

Lines WithoutDaemonLines(const Lines& lines);
// Enabled daemon lines turned off; `found` tells whether there was one.
Lines DisableLines(const Lines& lines, bool* found);
Lines EnableLines(const Lines& lines);
// Every other respawning use of the port turned off (terminal logins, an
// earlier daemon entry). Ports whose name after "/dev/" is shorter than four
// characters change nothing.
Lines PortLinesOff(const Lines& lines, std::string_view port);

struct TableStatus {
    bool defined = false;  // a daemon line exists
    bool enabled = false;  // the last daemon line is enabled
    std::string port;      // its port
};
TableStatus StatusOf(const Lines& lines);
// The serial port a daemon command line names.
std::string PortOf(std::string_view line);

// Words that may stand in the daemon's command line: the table's command is
// run by init through the shell, so only plain path characters are let in.
bool IsPlainWord(std::string_view word);

// A serial port the daemon may be given: a plain path under /dev/ of at most
// kMaxPortName characters, without "." or ".." steps (so never an option,
// nor a file elsewhere).
bool IsPortName(std::string_view port);

}  // namespace ktc
