// SPDX-License-Identifier: MIT
// The configurations in process and without a window: a home and a system
// root of their own, the shipped configurations in the system directory,
// and what the model logged.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "configlist.h"
#include "configoptions.h"
#include "context.h"
#include "harness.h"
#include "shaping.h"
#include "tltoken.h"

namespace configtest {

namespace fs = std::filesystem;
using namespace qrvtest;

inline std::vector<std::string> logged;

inline std::string TestConfig(const std::string& name)
{
    return std::string(QRV_TEST_CONFIGS) + "/" + name;
}

inline const char* Log(const char* text)
{
    logged.emplace_back(text);
    return text;
}

// A format 5.0 file: a menu toggle among its functions, maps for the K210 only.
inline constexpr const char* kOld50 = R"(
[VERSION]
VERSION = 5.0
APPLICATION_NUMBER = 1.0
FILE_REVISION_NUMBER = 5.0

[IDENTIFICATION]
APPLICATION_NAME = "Fifty"
OWNER = USER
PLATFORM = XWINDOWS

[TUNING]
HPFM_BEG_USER = { OFF, OFF, OFF, ON, ON, ON, ON, OFF, ON, ON, ON }
BUTTON_NUMBERS = { { APP_1, "Button 1", 1 }, { TOGGLE, "Panel", 12 } }

[K210]
BUTTON_1_DFLT = { APP_1, HOLD }
BUTTON_1_USER = { APP_1, HOLD }
BUTTON_2_USER = { TOGGLE, HOLD }
)";

struct ConfigFiles : ::testing::Test {
    TempDir root, home;

    void SetUp() override
    {
        ShapingReset();
        UiKt_FreeConfigFiles(&configList);
        ShapingDefaultOptions();
        shaping.deviceClass = TL_DEVICE_K520XTR;
        shaping.ctlFunc.logMessage = Log;
        snprintf(daemonContext.homeDir, sizeof daemonContext.homeDir, "%s", home.path().c_str());
        snprintf(configSystemDir, sizeof configSystemDir, "%s", SystemDir().c_str());
        setenv("QRV_SYSROOT", root.path().c_str(), 1);
        fs::create_directories(SystemDir());
        for (const auto& e : fs::directory_iterator(QRV_SHIPPED_RC))
            fs::copy_file(e.path(), SystemDir() + "/" + e.path().filename().string());
        logged.clear();
    }
    void TearDown() override
    {
        unsetenv("QRV_SYSROOT");
        TlFreeConfigStructure(&shaping.config);
        UiKt_FreeConfigFiles(&configList);
    }

    std::string SystemDir() const { return root / "etc/Qorvane/Xdaemon/rc"; }
    std::string UserDir() const { return home / ".qorvane"; }
    // A configuration file in the user directory.
    std::string User(const std::string& name, const std::string& text)
    {
        fs::create_directories(UserDir());
        WriteFile(UserDir() + "/" + name, text);
        return UserDir() + "/" + name;
    }
    // A test configuration into the user directory, under its own file name.
    void UserConfig(const std::string& from)
    {
        User(fs::path(from).filename().string(), ReadFile(from));
    }
    // A copy of a shipped or test configuration under another application name.
    std::string UserCopy(const std::string& name, const std::string& appName,
                         const std::string& from = std::string(QRV_SHIPPED_RC) + "/default.rc")
    {
        std::string text = ReadFile(from);
        const size_t at = text.find("APPLICATION_NAME");
        text.replace(at, text.find('\n', at) - at, "APPLICATION_NAME = \"" + appName + "\"");
        return User(name, text);
    }
    std::vector<std::string> Names() const
    {
        return std::vector<std::string>(configList.names, configList.names + configList.numFiles);
    }
    int Index(const std::string& name) const
    {
        for (int i = 0; i < configList.numFiles; i++)
            if (name == configList.names[i])
                return i;
        return -1;
    }
    std::string AppNameIn(const std::string& path) const
    {
        TlTokenValue v{};
        std::string name;
        if (TlGetSingleToken("APPLICATION_NAME", "IDENTIFICATION", path.c_str(), &v) == TL_FOUND)
            name = v.lists[0].items[0];
        TlFreeTokenValue(&v);
        return name;
    }
    std::vector<std::string> UserFiles() const { return FileNames(UserDir()); }
    const TlConfig& C() const { return shaping.config; }
};

}  // namespace configtest
