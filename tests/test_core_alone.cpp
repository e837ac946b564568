// SPDX-License-Identifier: MIT
// The daemon core without a control panel: it loads the configuration in
// force itself, the motion pipeline and the button dispatch run on the
// shaping record, and what they ask of a panel goes to the table that does
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "configlist.h"
#include "configmodel.h"
#include "context.h"
#include "harness.h"
#include "shaping.h"
#include "tlfilter.h"
#include "uifilter.h"
#include "uihooks.h"

namespace {

namespace fs = std::filesystem;
using namespace qrvtest;

int deviceType;  // what the device information service reports

int DeviceInfo(UdDevInfo* info)
{
    *info = UdDevInfo{};
    info->type = deviceType;
    return 0;
}

// The core started as the daemon starts it, with a home whose ~/.qrvrc
// names a configuration, and the shipped configurations installed.
struct CoreStart : ::testing::Test {
    TempDir root, home;
    void SetUp() override
    {
        uiHooks = UiNoHooks();
        setenv("QRV_SYSROOT", root.path().c_str(), 1);
        const fs::path system = fs::path(root.path()) / "etc/Qorvane/Xdaemon/rc";
        fs::create_directories(system);
        for (const auto& e : fs::directory_iterator(QRV_SHIPPED_RC))
            fs::copy_file(e.path(), system / e.path().filename());
        snprintf(daemonContext.homeDir, sizeof daemonContext.homeDir, "%s", home.path().c_str());
    }
    void TearDown() override
    {
        unsetenv("QRV_SYSROOT");
        UiKt_FreeConfigFiles(&configList);
        ShapingReset();
    }
    void Start(const char* qrvrc, int type)
    {
        WriteFile(home / ".qrvrc", qrvrc);
        deviceType = type;
        UdCtlFuncs services{};
        services.getDeviceInfo = DeviceInfo;
        ShapingStartup(services, DaemonOptions{});
        ConfigLoadForDevice();
    }
    static UdEvent Motion()
    {
        UdEvent ev{};
        ev.kind = UD_EVENT_MOTION;
        for (int i = 0; i < 6; i++)
            ev.axes[i] = 100 * (i + 1);
        return ev;
    }
    // Device button n pressed and released: the buttons the press delivers
    // to the application (0: none).
    static int Click(int n)
    {
        UdEvent ev{};
        ev.kind = UD_EVENT_BUTTON;
        ev.buttons = 1 << n;
        const int pressed = UdUiFilter(&ev) == 0 ? ev.pressed : 0;
        ev = UdEvent{};
        ev.kind = UD_EVENT_BUTTON;
        UdUiFilter(&ev);
        return pressed;
    }
};

TEST_F(CoreStart, TheConfigurationQrvrcNamesShapesMotionAndButtons)
{
    struct Case {
        const char* qrvrc;
        int type;
        int deviceClass;
    } cases[] = {
        {"Application Buttons", UD_TYPE_K520, TL_DEVICE_K520XTR},
        {"Application Buttons", UD_TYPE_K210, TL_DEVICE_K210},
        {"Any Application", UD_TYPE_K310, TL_DEVICE_K310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.qrvrc) + " on type " + std::to_string(c.type));
        Start(c.qrvrc, c.type);
        EXPECT_STREQ(shaping.config.appName, c.qrvrc);
        EXPECT_EQ(shaping.deviceClass, c.deviceClass);

        // Every axis on at the shipped sensitivity: the motion goes on as it came.
        UdEvent ev = Motion();
        ASSERT_EQ(UdUiFilter(&ev), 0);
        const float* sens = shaping.config.currentSens[c.deviceClass];
        ASSERT_GT(sens[kSensOverall], 0.0f) << "the configuration's own sensitivity, not a null one";
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(ev.axes[i], 100 * (i + 1)) << "axis " << i;

        // Button 5: to the application as button 5, or the default map's
        // "Decrease Sensitivity".
        const float before = sens[kSensOverall];
        const int pressed = Click(5);
        if (std::string(c.qrvrc) == "Application Buttons") {
            EXPECT_EQ(pressed, 1 << 5);
            EXPECT_EQ(sens[kSensOverall], before);
        } else {
            EXPECT_EQ(pressed, 0);
            EXPECT_EQ(sens[kSensOverall], before / 2);
        }
    }
}

TEST_F(CoreStart, WithoutAnyConfigurationTheBuiltInDefaultIsInForce)
{
    fs::remove_all(fs::path(root.path()) / "etc/Qorvane/Xdaemon/rc");
    Start("Application Buttons", UD_TYPE_K520);
    EXPECT_STREQ(shaping.config.appName, "Any Application");
    EXPECT_EQ(configList.numFiles, 1);
    UdEvent ev = Motion();
    ASSERT_EQ(UdUiFilter(&ev), 0);
    EXPECT_EQ(ev.axes[0], 100);
}

struct CoreAlone : ::testing::Test {
    void SetUp() override
    {
        uiHooks = UiNoHooks();
        ShapingReset();
        TlInitConfigStructure(&shaping.config);
        shaping.deviceClass = TL_DEVICE_K520XTR;
    }
    void TearDown() override { ShapingReset(); }
};

TEST_F(CoreAlone, MotionIsShapedByTheConfigurationInForce)
{
    shaping.config.currentHighPassMask = kFilterAllMotion & ~FilterAxisBit(1);
    UdEvent ev{};
    ev.kind = UD_EVENT_MOTION;
    for (int i = 0; i < 6; i++)
        ev.axes[i] = 100 * (i + 1);
    ASSERT_EQ(UdUiFilter(&ev), 0);
    const float* sens = shaping.config.currentSens[TL_DEVICE_K520XTR];
    const float* tuning = shaping.config.tuningScalars[TL_DEVICE_K520XTR];
    EXPECT_EQ(ev.axes[1], 0) << "TY is off";
    EXPECT_EQ(ev.axes[0], static_cast<int32_t>(100.0f * sens[6] * sens[0] * tuning[0]));
}

TEST_F(CoreAlone, PanelRequestsDoNothingAndTextsAreTheDefaults)
{
    EXPECT_EQ(UdUiSetMode(-1), 0);
    EXPECT_EQ(uiHooks.panelMapped(), 0);
    char name[64];
    UdUi_GetButtonName(&shaping.config, 3, name, 1);
    EXPECT_STREQ(name, "None");
    // An unmapped button is consumed, press and release; a panel-less
    // daemon has nothing else to do with it.
    UdEvent ev{};
    ev.kind = UD_EVENT_BUTTON;
    ev.buttons = 1 << 3;
    EXPECT_NE(UdUiFilter(&ev), 0);
    ev = UdEvent{};
    ev.kind = UD_EVENT_BUTTON;
    EXPECT_NE(UdUiFilter(&ev), 0);
}

}  // namespace
