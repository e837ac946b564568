// SPDX-License-Identifier: MIT
// The daemon's option scan and the flags it sets, in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline.h"
#include "context.h"
#include "udctl.h"

namespace {

// A writable argv with the program name first and a terminating null pointer. `ptrs` points into
// `strings`, which is not changed after construction, so the pointers stay valid.
struct Argv {
    std::vector<std::string> strings;
    std::vector<char*> ptrs;
    UdArgs args{};
    explicit Argv(std::vector<std::string> a) : strings(std::move(a))
    {
        strings.insert(strings.begin(), "kinetroped");
        for (std::string& s : strings)
            ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
        args = {static_cast<int>(strings.size()), ptrs.data()};
    }
    // Reads through the pointer vector, so changes ParseCmdLine makes in place show up; a blanked
    // "-d" reads as "".
    std::string operator[](int i) const { return ptrs[static_cast<size_t>(i)]; }
};

struct CmdLineTest : ::testing::Test {
    // The parser writes process-wide state. Copies are taken here and restored in TearDown so
    // tests do not leak into each other.
    UdCtlData savedCtl = udCtlData;
    UdDevInfo savedDev = devInfo;
    DaemonOptions savedOptions = daemonContext.options;
    void SetUp() override
    {
        snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "/dev/kinetrope");
        devInfo.tryFamilyA = 1;
    }
    void TearDown() override
    {
        udCtlData = savedCtl;
        devInfo = savedDev;
        daemonContext.options = savedOptions;
    }
};

TEST_F(CmdLineTest, DevicePathAndBlankedOption)
{
    struct Case {
        const char* tty;
        const char* path;
    } cases[] = {
        {"ttya", "/dev/ttya"},
        {"/dev/term/a", "/dev/term/a"},
    };
    for (const Case& c : cases) {
        // Argument 2 is "-d" and argument 3 its device. A bare name gets "/dev/" prefixed, and a
        // path beginning with "/" is kept as given.
        Argv a({"-debug", "-d", c.tty, "-nb"});
        ParseCmdLine(&a.args);
        EXPECT_STREQ(devInfo.devicePath, c.path);
        EXPECT_EQ(a[2], "") << "-d blanked in the vector";
        EXPECT_EQ(a[3], c.tty);
    }
}

TEST_F(CmdLineTest, LongDevicePathIsCut)
{
    std::string tty(300, 'x');
    Argv a({"-d", tty});
    ParseCmdLine(&a.args);
    // "/dev/" plus 300 characters is cut to its first 127.
    EXPECT_EQ(std::string(devInfo.devicePath), ("/dev/" + tty).substr(0, 127));
}

TEST_F(CmdLineTest, FlagsFromOptions)
{
    Argv a({"-demo", "-require_supported_wm", "-GL", "-nocache", "-debug", "-t", "-multidaemon", "-E", "-r", "5",
            "-cf", "my.rc", "-V5", "-curve245", "-norezero", "-nb", "--oldold", "-hf", "help.txt", "-local"});
    // Set beforehand so the test shows the options resetting it to 0.
    udCtlData.startedByInit = 1;
    ParseCmdLine(&a.args);
    EXPECT_TRUE(daemonContext.options.demoMode);
    EXPECT_TRUE(daemonContext.options.requireKnownWM);
    EXPECT_EQ(udCtlData.sendToFocus, 1);
    EXPECT_EQ(udCtlData.sendToFocusLocked, 1);
    EXPECT_EQ(udCtlData.cacheEnabled, 0);
    EXPECT_EQ(udCtlData.cacheChangeable, 0);
    EXPECT_TRUE(daemonContext.options.debug);
    EXPECT_TRUE(daemonContext.options.testMode);
    EXPECT_TRUE(daemonContext.options.multiDaemon);
    EXPECT_EQ(udCtlData.logToFile, 1);
    EXPECT_EQ(udCtlData.errorsEnabled, 1);
    EXPECT_EQ(udCtlData.startedByInit, 0);
    EXPECT_EQ(devInfo.tryFamilyA, 1);
}

TEST_F(CmdLineTest, SetFlagsHonoursLocks)
{
    const int flags[2] = {0, 0};
    udCtlData.sendToFocus = 1;
    udCtlData.sendToFocusLocked = 1;  // as with -GL
    udCtlData.cacheEnabled = 1;
    udCtlData.cacheChangeable = 1;
    // Send-to-focus is locked, so it stays 1 when 0 is asked; the changeable cache follows the
    // request to 0.
    UdCtlSetFlags(flags);
    EXPECT_EQ(udCtlData.sendToFocus, 1);
    EXPECT_EQ(udCtlData.cacheEnabled, 0);

    const int on[2] = {1, 1};
    udCtlData.sendToFocusLocked = 0;
    udCtlData.sendToFocus = 0;
    udCtlData.cacheChangeable = 0;  // as with -nocache
    udCtlData.cacheEnabled = 0;
    // Now unlocked, send-to-focus follows to 1, while the unchangeable cache stays 0.
    UdCtlSetFlags(on);
    EXPECT_EQ(udCtlData.sendToFocus, 1);
    EXPECT_EQ(udCtlData.cacheEnabled, 0);
}

}  // namespace
