// SPDX-License-Identifier: MIT
// The panel's share of a change of the configuration in force, without a
// window: what it restores besides the model, and the generation of the
// function lists its screens rebuild their menus by.
#include "config_fixture.h"

#include "configmodel.h"
#include "uidata.h"
#include "uiktconfig.h"
#include "uioptions.h"

using namespace qrvtest;
using configtest::TestConfig;

namespace {

struct ConfigFiles : configtest::ConfigFiles {
    void SetUp() override
    {
        configtest::ConfigFiles::SetUp();
        std::memset(&UdUi_data, 0, sizeof UdUi_data);
        UdUi_DefaultStrings();
        UdUi_InitFlags();
    }
};

TEST_F(ConfigFiles, RestoringDefaultsCopiesTheBeginnerDefaultsIntoTheSetInForce)
{
    UserConfig(TestConfig("edges.rc"));  // level EXPERT
    shaping.deviceClass = TL_DEVICE_TESSLER;
    ConfigLoadStartup();
    ConfigChange(Index("Edges"));
    TlConfig& c = shaping.config;
    ASSERT_EQ(c.currentSens[TL_DEVICE_TESSLER], c.sensExpUser[TL_DEVICE_TESSLER]);
    c.sensBegDflt[TL_DEVICE_TESSLER][6] = 0.25f;
    const int sync = UdUi_data.syncCounter;
    UiKtRestoreDefs();
    EXPECT_EQ(c.sensExpUser[TL_DEVICE_TESSLER][6], 0.25f);
    EXPECT_EQ(c.buttonUser[TL_DEVICE_TESSLER][0].index, c.buttonDflt[TL_DEVICE_TESSLER][0].index);
    EXPECT_EQ(c.currentHighPassMask, c.highPassMask[0]);
    EXPECT_EQ(shaping.configModified, 1);
    EXPECT_NE(UdUi_data.syncCounter, sync);
}

TEST(SyncFlag, WrapsFrom32767ToZero)
{
    UdUi_data.syncCounter = 32766;
    UdUi_UpdateSyncFlag();
    EXPECT_EQ(UdUi_data.syncCounter, 32767);
    UdUi_UpdateSyncFlag();
    EXPECT_EQ(UdUi_data.syncCounter, 0);
}

}  // namespace
