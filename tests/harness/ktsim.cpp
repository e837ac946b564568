// SPDX-License-Identifier: MIT
#include "ktsim.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace qrvtest {

namespace {

// Undoes the escapes of a record line's command text.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        // A backslash that is the last character is kept as it is; any other escaped character
        // stands for itself.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 'x' && i + 2 < text.size()) {
            // \x takes exactly two hex digits, such as "\x41" for 'A'; an 'x' without two
            // characters after it is kept as a plain 'x'.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

}  // namespace

// Waits for ktsim's first line of output, or for it to exit. It throws, with ktsim's stderr, if
// neither came in time or if the link is missing.
Ktsim::Ktsim(const TempDir& dir, const std::string& model, std::vector<std::string> extra)
    : link_(dir / ("kinetrope-" + model)), record_(dir / ("ktsim-" + model + ".rec"))
{
    // "--script -" goes with the input pipe asked for in the options below, through which play()
    // feeds script lines.
    std::vector<std::string> argv{Program("ktsim"), "--model", model, "--link", link_, "--record", record_,
                                  "--script", "-"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    unlink(link_.c_str());  // a link left by an earlier simulator is not this one's
    process_ = std::make_unique<Process>(argv, Process::Options{{}, false, true});
    // It prints the device's path once the link is in place.
    if (!WaitFor([&] { return process_->out().find('\n') != std::string::npos || !process_->running(); }) ||
        !Exists(link_))
        throw std::runtime_error("ktsim did not start: " + process_->err());
}

Ktsim::~Ktsim()
{
    process_->kill();  // lets it remove its link
    process_->wait(5s);
}

std::vector<std::string> Ktsim::received() const
{
    std::vector<std::string> commands;
    for (auto& [at, command] : receivedAt())
        commands.push_back(command);
    return commands;
}

// Reads the record file anew on each call. Each line is a time, one space, and the escaped
// command; a line without a space is skipped.
std::vector<std::pair<double, std::string>> Ktsim::receivedAt() const
{
    std::vector<std::pair<double, std::string>> commands;
    std::istringstream in(ReadFile(record_));
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        if (space != std::string::npos)
            commands.emplace_back(std::stod(line.substr(0, space)), Unescape(line.substr(space + 1)));
    }
    return commands;
}

// Re-reads and re-parses the whole record on every poll of WaitFor.
bool Ktsim::waitReceived(const std::string& command, int count, Millis timeout) const
{
    return WaitFor([&] {
        auto r = received();
        return std::count(r.begin(), r.end(), command) >= count;
    }, timeout);
}

int IndexOf(const std::vector<std::string>& commands, const std::string& command, int from)
{
    // A negative `from` starts at 0, and a `from` past the end gives -1.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < commands.size(); i++)
        if (commands[i] == command)
            return static_cast<int>(i);
    return -1;
}

}  // namespace qrvtest
