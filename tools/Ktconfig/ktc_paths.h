// SPDX-License-Identifier: MIT
// Every fixed path and command the management utility uses, in one place.
// Each is a path of the system being managed: the program opens or runs it
// through qrv::SysPath, so that tests can point it at a scratch root.
#pragma once

#include <array>
#include <string_view>

#include "qrvpaths.h"

namespace ktc {

inline constexpr std::string_view kInittabName = "/etc/inittab";
inline constexpr std::string_view kInitCmd = "/sbin/init";  // run with "q": reread the table
// The daemon and the line tools where the package installs them (in
// /etc/Qorvane itself in the suite's own layout): Ktconfig runs them as
// root, so never through links an administrator may have pointed elsewhere.
inline constexpr std::string_view kKinetropedCmd = kInstalledDaemon;
inline constexpr std::string_view kKtpingCmd = kInstalledKtping;
inline constexpr std::string_view kKttestCmd = kInstalledKttest;
inline constexpr std::string_view kLaunchDir = "/etc/Qorvane/demos";
inline constexpr std::string_view kLaunchFile = "/etc/Qorvane/demos/ktlauncher";
inline constexpr std::string_view kResourceFile = "/etc/Qorvane/Ktconfig";
inline constexpr std::string_view kXterm = "xterm";  // looked up in $PATH
// Port 1 and port 2 unless the resources name others (see ktc_strings.h).
inline constexpr std::array<std::string_view, 2> kSerialPorts = {"/dev/ttya", "/dev/ttyb"};

// Systems started by systemd have no start-up table: the daemon is a unit
// whose port and options live in an environment file.
inline constexpr std::string_view kSystemctl = "/bin/systemctl";
inline constexpr std::string_view kSystemdRunDir = "/run/systemd/system";
inline constexpr std::string_view kDaemonDefaults = "/etc/default/kinetroped";
inline constexpr std::string_view kDaemonUnit = "kinetroped.service";

// The port's name and access for the user at the seat, given by udev.
inline constexpr std::string_view kUdevRule = "/etc/udev/rules.d/60-kinetrope.rules";
inline constexpr std::string_view kUdevadm = "/bin/udevadm";

// AIX device commands for defining a terminal on a serial adapter.
inline constexpr std::string_view kMkdev = "/usr/sbin/mkdev";
inline constexpr std::string_view kLsdev = "/usr/sbin/lsdev";

}  // namespace ktc
