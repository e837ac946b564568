// SPDX-License-Identifier: MIT
// A configuration made current for a daemon started with this home.
#pragma once

#include <string>

namespace qrvtest {

// Copies the file into <home>/.qorvane and names it in <home>/.qrvrc.
void InstallUserConfig(const std::string& home, const std::string& file, const std::string& appName);

}  // namespace qrvtest
