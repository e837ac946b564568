// How the utility starts and stops the daemon: through its entry in the
// start-up table that init reads, or, on a system run by systemd that has
// no such table, through the daemon's unit. One table of operations each,
// chosen once by looking at the system.
#pragma once

#include <string>

#include "ktc_table.h"

namespace ktc {

struct DaemonControl {
    // 1 when the daemon is enabled.
    int (*enabled)();
    // Enables the daemon on the port with the option text (empty for none).
    void (*add)(const std::string& port, const std::string& options);
    // Enables the daemon on the port in the firmware mode.
    void (*addFirmware)(const std::string& port);
    // Disables the daemon: 1 when it was enabled.
    int (*disable)();
    // Enables a disabled daemon again.
    void (*enable)();
    // Restarts an enabled daemon; leaves a disabled one alone.
    void (*restart)();
    // Stops terminal logins on the port.
    void (*freePort)(const std::string& port);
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
