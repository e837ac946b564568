// SPDX-License-Identifier: MIT
#include "ktc_table.h"

#include <cctype>

namespace ktc {

namespace {

// Appended to every entry written here, so the daemon started by init has no terminal for input or
// output.
constexpr std::string_view kRedirect = " </dev/null >/dev/null 2>&1";
constexpr std::string_view kRespawn = ":respawn:";
// What PortOf returns for a line that names no port.
constexpr std::string_view kUnsetPort = "/dev/kinetrope";  // the daemon's own default

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // substr clamps, so a string shorter than the prefix compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool IsBlank(char c)
{
    // The cast keeps negative chars out of isspace, for which they are undefined.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

Lines SplitTable(std::string_view text)
{
    Lines lines;
    size_t at = 0;
    for (;;) {
        // Newlines count as blanks, so this skips the previous newline, any blank lines and the
        // next line's indentation: "  a\n\n b\n" gives {"a", "b"}. A line's trailing blanks are
        // kept.
        while (at < text.size() && IsBlank(text[at]))
            at++;
        if (at >= text.size())
            return lines;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(at, end - at));
        at = end;
    }
}

std::string JoinTable(const Lines& lines)
{
    std::string text;
    // Every line, the last included, gets a newline; no lines give an empty text.
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool IsEnabledLine(std::string_view line)
{
    return StartsWith(line, kOnPrefix);
}

bool IsDaemonLine(std::string_view line)
{
    return IsEnabledLine(line) || StartsWith(line, kOffPrefix);
}

bool AnyEnabled(const Lines& lines)
{
    for (const std::string& line : lines)
        if (IsEnabledLine(line))
            return true;
    return false;
}

void ReadOptionFlags(std::string_view line, OptionFlags& flags)
{
    for (size_t i = 0; i < kOptionList.size(); i++)
        flags[i] = line.find(kOptionList[i]) != std::string_view::npos;
}

void ReadOptionFlags(const Lines& lines, OptionFlags& flags)
{
    for (const std::string& line : lines)
        if (IsDaemonLine(line))
            ReadOptionFlags(line, flags);
}

std::string EnabledLine(std::string_view daemon, std::string_view port, std::string_view options)
{
    std::string line(kOnPrefix);
    line += daemon;
    // A blank separates the daemon from non-empty options; the port always follows " -d ".
    if (!options.empty())
        line += " " + std::string(options);
    return line + " -d " + std::string(port) + std::string(kRedirect);
}

std::string FirmwareLine(std::string_view daemon, std::string_view port)
{
    return std::string(kOnPrefix) + std::string(daemon) + " -soft5080 -d " + std::string(port) +
           std::string(kRedirect);
}

Lines WithoutDaemonLines(const Lines& lines)
{
    Lines kept;
    for (const std::string& line : lines)
        if (!IsDaemonLine(line))
            kept.push_back(line);
    return kept;
}

Lines DisableLines(const Lines& lines, bool* found)
{
    Lines out;
    *found = false;
    for (const std::string& line : lines) {
        if (IsEnabledLine(line)) {
            // Only the prefix changes; the command after it is kept as it was.
            out.push_back(std::string(kOffPrefix) + line.substr(kOnPrefix.size()));
            *found = true;
        } else {
            out.push_back(line);
        }
    }
    return out;
}

Lines EnableLines(const Lines& lines)
{
    Lines out;
    for (const std::string& line : lines) {
        // Every off entry is turned on, not just the last.
        if (StartsWith(line, kOffPrefix))
            out.push_back(std::string(kOnPrefix) + line.substr(kOffPrefix.size()));
        else
            out.push_back(line);
    }
    return out;
}

Lines PortLinesOff(const Lines& lines, std::string_view port)
{
    // Nine is the five characters of "/dev/" plus four; the first five characters are taken as
    // "/dev/" without a check.
    if (port.size() < 5 + 4)
        return lines;
    std::string_view name = port.substr(5);  // after "/dev/"
    Lines out;
    for (const std::string& line : lines) {
        size_t respawn = line.find(kRespawn);
        // Any respawning line containing the name as a substring is turned off, the daemon's own
        // enabled entry included: with /dev/ttyS0, "S0:2345:respawn:/sbin/getty ttyS0" becomes
        // "S0:2345:off:/sbin/getty ttyS0".
        if (respawn != std::string::npos && line.find(name) != std::string::npos)
            out.push_back(line.substr(0, respawn) + ":off:" + line.substr(respawn + kRespawn.size()));
        else
            out.push_back(line);
    }
    return out;
}

std::string PortOf(std::string_view line)
{
    // The word after "-d" names the port; a line without one names it by
    // its first word under /dev/, or leaves the daemon's default.
    size_t d = line.find(" -d ");
    size_t from = d != std::string_view::npos ? d + 4 : line.find("/dev/");
    if (from == std::string_view::npos)
        return std::string(kUnsetPort);
    // Extra blanks after -d are skipped and the port ends at the next blank, so " -d /dev/ttya
    // </dev/null" gives /dev/ttya.
    while (from < line.size() && line[from] == ' ')
        from++;
    size_t end = from;
    while (end < line.size() && !IsBlank(line[end]))
        end++;
    return std::string(line.substr(from, end - from));
}

TableStatus StatusOf(const Lines& lines)
{
    TableStatus status;
    for (const std::string& line : lines) {
        if (!IsDaemonLine(line))
            continue;
        status.defined = true;
        // Each daemon line overwrites the status, so the last one decides.
        status.enabled = IsEnabledLine(line);
        status.port = PortOf(line);
    }
    return status;
}

bool IsPlainWord(std::string_view word)
{
    if (word.empty())
        return false;
    for (char c : word) {
        // Blanks, quotes and shell metacharacters all fail the test; an empty word is refused.
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._-+,:=@%").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool IsPortName(std::string_view port)
{
    constexpr std::string_view kDev = "/dev/";
    if (port.size() > kMaxPortName || port.substr(0, kDev.size()) != kDev || !IsPlainWord(port))
        return false;
    std::string_view rest = port.substr(kDev.size());
    // Each step between slashes must be non-empty and neither . nor ..: /dev/serial/by-id/x
    // passes, while /dev/, /dev//x and /dev/../etc fail.
    while (true) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        rest = rest.substr(slash + 1);
    }
}

}  // namespace ktc
