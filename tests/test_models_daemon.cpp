// SPDX-License-Identifier: MIT
// Every model ktsim plays, through the real daemon to an application on a
// private X server: the device is opened and identified, and a motion and
// a mapped button arrive as the application's client messages.
#include <gtest/gtest.h>

#include <numeric>

#include "harness.h"
#include "ktsim.h"
#include "suite.h"
#include "userconfig.h"
#include "xclient.h"

using namespace qrvtest;

namespace {

struct ModelCase {
    const char* sim;       // ktsim's model
    const char* name;      // as the daemon names it once identified
    const char* firmware;  // in the reply to an application's firmware request
};

void PrintTo(const ModelCase& k, std::ostream* os)
{
    *os << k.sim;
}

struct Models : ::testing::TestWithParam<ModelCase>, Suite {
    // Family A is found only after the K520's identification rounds: a
    // longer wait than the harness's default.
    static constexpr Millis kFound = 40s;

    bool StartModel(const ModelCase& k)
    {
        InstallUserConfig(home.path(), std::string(QRV_TEST_CONFIGS) + "/models.rc", "Test Models");
        sim = std::make_unique<Ktsim>(home, k.sim);
        daemon = std::make_unique<Process>(
            std::vector<std::string>{Program("kinetroped"), "-d", sim->link(), "-debug"},
            Process::Options{{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
        client = std::make_unique<XClient>(x.display());
        if (!client->daemonWindow(kFound) || !sim->waitReceived("BCcCcA\r", 1, kFound))
            return false;
        client->focus();
        return true;
    }
};

TEST_P(Models, OpenIdentifyMotionAndAMappedButtonReachTheApplication)
{
    const ModelCase& k = GetParam();
    ASSERT_TRUE(StartModel(k)) << daemon->err();
    ASSERT_TRUE(Handshake()) << daemon->err();
    EXPECT_NE(daemon->err().find(std::string("UdDev: ") + k.name + " opened\n"), std::string::npos) << daemon->err();

    sim->play("motion 1 -2 3 -4 5 -6 20\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 1)) << daemon->err();
    const auto motion = Of("KinetropeMotionEventType");
    const short* s = motion[0].data.s;
    EXPECT_EQ(std::vector<short>(s + 2, s + 8), (std::vector<short>{1, -2, 3, -4, 5, -6}));

    // Button 2 is mapped to application button 5.
    sim->play("press 2\nrelease 2\n");
    ASSERT_TRUE(WaitFor("KinetropeButtonReleaseEventType", 1)) << daemon->err();
    ASSERT_EQ(Of("KinetropeButtonPressEventType").size(), 1u);
    EXPECT_EQ(Of("KinetropeButtonPressEventType")[0].data.s[2], 5);
    EXPECT_EQ(Of("KinetropeButtonReleaseEventType")[0].data.s[2], 5);

    // The firmware reply in the model's own style.
    client->messages().clear();
    client->request("hv");
    ASSERT_TRUE(client->collectUntil([&](auto&) {
        auto t = client->commandTexts();
        return std::accumulate(t.begin(), t.end(), std::string()).find(k.firmware) != std::string::npos;
    })) << daemon->err();
}

INSTANTIATE_TEST_SUITE_P(
    EverySimulatedModel, Models,
    ::testing::Values(ModelCase{"K520", "Kinetrope K520", "HvFirmware version 3.10 created on"},
                      ModelCase{"K520L", "Kinetrope K520", "HvFirmware version 3.10 created on"},
                      ModelCase{"K210A", "Kinetrope K210A", "HvFirmware version 2.05 Kinetrope family A"},
                      ModelCase{"K210B", "Kinetrope K210B", "HvFirmware version 2.25 Kinetrope family A"},
                      ModelCase{"K210C", "Kinetrope K210C", "HvFirmware version 2.45 Kinetrope family A"},
                      ModelCase{"K310A", "Kinetrope K310A", "HvFirmware version 2.35 Kinetrope family A"},
                      ModelCase{"K310C", "Kinetrope K310C", "HvFirmware version 2.65 Kinetrope family A"}),
    [](const auto& info) { return std::string(info.param.sim); });

}  // namespace
