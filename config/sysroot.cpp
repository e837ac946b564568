// SPDX-License-Identifier: MIT
#include "sysroot.h"

#include <cstdlib>

namespace qrv {

std::string SysRoot()
{
    const char* root = std::getenv("QRV_SYSROOT");
    if (!root)
        return {};
    std::string r(root);
    // Trailing slashes are stripped so that a root of "/tmp/x/" joined with "/etc/inittab" gives
    // "/tmp/x/etc/inittab" rather than a double slash.
    while (!r.empty() && r.back() == '/')
        r.pop_back();
    return r;
}

std::string SysPath(std::string_view path)
{
    return SysRoot() + std::string(path);
}

}  // namespace qrv
