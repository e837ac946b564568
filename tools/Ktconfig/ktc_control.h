// SPDX-License-Identifier: MIT
// How the utility starts and stops the daemon: through its entry in the
// start-up table that init reads, or, on a system run by systemd that has
// no such table, through the daemon's unit. One table of operations each,
// chosen once by looking at the system.
#pragma once

#include <string>

#include "ktc_table.h"

namespace ktc {

// Every change returns false when it could not be made, after saying so on
// standard output (the messages of the table's edits).
struct DaemonControl {
    // 1 when the daemon is enabled.
    int (*enabled)();
    // Enables the daemon on the port with the option text (empty for none).
    bool (*add)(const std::string& port, const std::string& options);
    // Enables the daemon on the port in the firmware mode.
    bool (*addFirmware)(const std::string& port);
    // Disables the daemon; `wasEnabled` tells whether it was enabled.
    bool (*disable)(bool* wasEnabled);
    // Enables a disabled daemon again.
    bool (*enable)();
    // Restarts an enabled daemon; leaves a disabled one alone.
    bool (*restart)();
    // Stops terminal logins on the port.
    bool (*freePort)(const std::string& port);
    // The option flags and status of the configured daemon; false when its
    // configuration cannot be read.
    bool (*read)(OptionFlags& flags, TableStatus& status);
};

extern const DaemonControl kInittabControl;
extern const DaemonControl kServiceControl;

// The unit where the system has no start-up table and systemd runs,
// otherwise the table.
const DaemonControl& Control();

}  // namespace ktc
