// SPDX-License-Identifier: MIT
// Fixed system paths of the suite, resolved under an optional root.
//
// Every program asks here for /etc/Qorvane/..., /etc/inittab, /sbin/init and
// the login records instead of spelling the path itself, so that a test can
// point the whole suite at a scratch directory with QRV_SYSROOT.
#pragma once

#include <string>
#include <string_view>

namespace qrv {

// The root under which fixed paths live: $QRV_SYSROOT, or "" for the real system.
std::string SysRoot();

// An absolute system path ("/etc/inittab") as this process must open it.
std::string SysPath(std::string_view path);

inline constexpr std::string_view kInstallDir = "/etc/Qorvane";
inline constexpr std::string_view kInittab = "/etc/inittab";
inline constexpr std::string_view kInit = "/sbin/init";
inline constexpr std::string_view kUtmp = "/var/run/utmp";

}  // namespace qrv
