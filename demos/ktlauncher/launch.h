// SPDX-License-Identifier: MIT
// Starting a demo as a process of its own, with an argument vector.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "demolist.h"

namespace ktlauncher {

// The argument vector a demo is started with: its name, and "-x" for X11 rendering.
std::vector<std::string> DemoArgs(const LButton& demo, bool x11Mode);

// Runs the demo's program without waiting for it. The launcher ignores
// SIGCHLD so that ended demos leave nothing behind; the demo gets the
// default back. The process id, or -1 with errno set.
pid_t StartDemo(const LButton& demo, bool x11Mode);

}  // namespace ktlauncher
