// SPDX-License-Identifier: MIT
// The daemon core without a control panel: the motion pipeline and the
// button dispatch run on the shaping record, and what they ask of a panel
// goes to the table that does nothing.
#include <gtest/gtest.h>

#include "shaping.h"
#include "tlfilter.h"
#include "uifilter.h"
#include "uihooks.h"

namespace {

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
