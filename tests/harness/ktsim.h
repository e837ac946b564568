// SPDX-License-Identifier: MIT
// A simulated Kinetrope for tests: ktsim on its own pseudo-terminal, reached
// through a link in a scratch directory, driven by script lines and
// recording every command the host sends.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace qrvtest {

class Ktsim {
public:
    // Starts ktsim playing the model; the link is made in dir.
    Ktsim(const TempDir& dir, const std::string& model, std::vector<std::string> extra = {});
    ~Ktsim();
    Ktsim(const Ktsim&) = delete;
    Ktsim& operator=(const Ktsim&) = delete;

    const std::string& link() const { return link_; }
    Process& process() { return *process_; }
    // Script lines (each ending in a newline) for ktsim to play.
    void play(const std::string& lines) { process_->input(lines); }
    // The host's commands so far, each with its carriage return.
    std::vector<std::string> received() const;
    // The same, each with the time it came (seconds on the steady clock).
    std::vector<std::pair<double, std::string>> receivedAt() const;
    // Waits until the host has sent a command equal to the one given, `count` times.
    bool waitReceived(const std::string& command, int count = 1, Millis timeout = 20s) const;

private:
    std::string link_, record_;
    std::unique_ptr<Process> process_;
};

// Where a command stands in a list of commands; -1 when it does not.
int IndexOf(const std::vector<std::string>& commands, const std::string& command, int from = 0);

}  // namespace qrvtest
