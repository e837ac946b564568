// SPDX-License-Identifier: MIT
// The utility on the console: its command words and its questions.
#pragma once

#include <optional>
#include <string>

#include "ktc_actions.h"

namespace ktc {

extern const Front kConsoleFront;

// Runs a command given on the command line: its exit status, or nullopt
// when there is none and the window is to open.
std::optional<int> ParseCmdLine(int argc, char** argv);

// Asks for port 1 or 2 and returns its path.
std::string GetSerialPort();
// Reads a line and the number in it; `fallback` for a line without one.
int GetChoice(int fallback);
void PrintFirmwareMessage();

}  // namespace ktc
