// SPDX-License-Identifier: MIT
// Starting programs from the administration tools: always an argument
// vector handed to exec, never a command line for a shell.
#pragma once

#include <string>
#include <vector>

namespace qrvadmin {

using Argv = std::vector<std::string>;

// Runs the program and waits for it: its exit status (0-255), or -1 when it
// could not be started or was killed by a signal.
int RunWait(const Argv& argv);

// Starts the program in a process of its own that nobody waits for (it is
// handed to init, so it leaves no zombie). With `dir`, the new process first
// changes to it. `searchPath` looks the program up in $PATH. Errors of the
// new process (chdir, exec) are reported on its standard error as the
// administration tools have always reported them, and make it return false.
bool RunDetached(const Argv& argv, const std::string& dir = "", bool searchPath = false);

// Runs the program with its standard output on a pipe and collects it:
// false when it could not be started or did not exit with status 0.
bool RunOutput(const Argv& argv, std::string& out);

}  // namespace qrvadmin
