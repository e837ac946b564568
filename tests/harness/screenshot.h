// SPDX-License-Identifier: MIT
// Screenshots of a test's X server for the documentation: written only when
// $QRV_SCREENSHOTS names a directory, as <name>.png of the part of the
// screen given.
#pragma once

#include <string>

namespace qrvtest {

void Screenshot(const std::string& display, const std::string& name, int x = 0, int y = 0, int width = 0,
                int height = 0);

}  // namespace qrvtest
