// SPDX-License-Identifier: MIT
// The scripts that tell a simulated Kinetrope what to do: one command a line,
// "#" starts a comment.
//
//   motion TX TY TZ RX RY RZ [PERIOD_MS]   a motion packet (period 16 ms)
//   rest [PERIOD_MS]                       a motion packet with every axis 0
//   press N | release N                    button N goes down or up
//   hand left|right                        the handedness switch (K520)
//   powerup                                the power-up text
//   raw "TEXT"                             bytes as they are (\r \n \t \\ \" \xHH)
//   pause MS                               wait
//   wave SECONDS [RATE]                    smooth motion on every axis (50 per second)
//   stream COUNT [RATE]                    COUNT motion packets, each with its
//                                          number in TX (0: as fast as the line goes)
//   wait-init                              wait for the host's next initialisation
//   quit                                   end the simulator
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ktsim {

struct Command {
    enum Kind { Motion, Press, Release, Hand, PowerUp, Raw, Pause, Wave, Stream, WaitInit, Quit } kind = Motion;
    std::array<int, 6> axes{};
    int period = 16;
    int button = 0;
    bool right = true;
    std::string bytes;
    int ms = 0;
    double seconds = 0;
    int count = 0;
    int rate = 50;
};

// A command, nothing for a blank or comment line, or an error text.
struct Parsed {
    std::optional<Command> command;
    std::string error;
};

Parsed ParseLine(std::string_view line);

}  // namespace ktsim
