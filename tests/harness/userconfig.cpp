// SPDX-License-Identifier: MIT
#include "userconfig.h"

#include <filesystem>

#include "harness.h"

namespace qrvtest {

void InstallUserConfig(const std::string& home, const std::string& file, const std::string& appName)
{
    // The file keeps its own name: "/x/a.cfg" becomes <home>/.qorvane/a.cfg. .qrvrc holds only the
    // application name, with no newline.
    std::filesystem::create_directories(home + "/.qorvane");
    WriteFile(home + "/.qorvane/" + std::filesystem::path(file).filename().string(), ReadFile(file));
    WriteFile(home + "/.qrvrc", appName);
}

}  // namespace qrvtest
