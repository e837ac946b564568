// SPDX-License-Identifier: MIT
// Button functions and motion shaping seen from an application: ktsim, the
// daemon and a client on a private X server, under the built-in default
// configuration or a test configuration made current.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <algorithm>

#include "suite.h"

using namespace qrvtest;

namespace {

// The macro names a directory, since "/apps.rc" and "/catia.rc" are appended to it below.
const std::string kConfigs = QRV_TEST_CONFIGS;
const char* kMotion = "KinetropeMotionEventType";

struct FunctionsTest : ::testing::Test, Suite {
    void Begin(std::vector<std::string> options = {}, const std::string& config = "", const std::string& app = "")
    {
        // The daemon's error output is attached to the failure message. An ASSERT inside this
        // helper only returns from Begin.
        ASSERT_TRUE(Start(options, {}, config, app)) << daemon->err();
        ASSERT_TRUE(Handshake()) << daemon->err();
    }
    // Sends a motion packet (after whatever was played before it) and
    // returns the six values the client receives for it.
    std::vector<short> Move(const std::string& before, std::vector<int> axes)
    {
        // The number of motion messages already received is recorded. The reply to this packet is
        // then the one at that index, even while earlier messages are still kept.
        size_t seen = Of(kMotion).size();
        std::string line = "motion";
        for (int a : axes)
            line += " " + std::to_string(a);
        // The clicks in before are played ahead of the motion line, so the functions they trigger
        // take effect on this packet.
        sim->play(before + line + "\n");
        if (!WaitFor(kMotion, seen + 1))
            return {};
        const XClientMessageEvent m = Of(kMotion)[seen];
        // Elements 2 to 7 of the client message's shorts hold the six values, in the order they
        // were sent.
        return std::vector<short>(m.data.s + 2, m.data.s + 8);
    }
    // Each click is a press line followed by a release line in the simulator's script.
    static std::string Click(int button) { return "press " + std::to_string(button) + "\nrelease " + std::to_string(button) + "\n"; }
    static std::string Clicks(int button, int times)
    {
        std::string s;
        for (int i = 0; i < times; i++)
            s += Click(button);
        return s;
    }
    using V = std::vector<short>;
};

// Buttons 5 and 6 decrease and increase the overall sensitivity by a factor
// of two, from 1/128 to 64.
TEST_F(FunctionsTest, SensitivitySteps)
{
    Begin();
    EXPECT_EQ(Move("", {1000, 0, 0, 0, 0, 0})[0], 1000);
    // One click on 5 halves the factor from 1 to 1/2, so 1000 becomes 500.
    EXPECT_EQ(Move(Click(5), {1000, 0, 0, 0, 0, 0})[0], 500);
    // Two clicks on 6 raise 1/2 to 2, so 1000 becomes 2000.
    EXPECT_EQ(Move(Clicks(6, 2), {1000, 0, 0, 0, 0, 0})[0], 2000);
    // Eight halvings from 2 give 1/128, and 1000/128 = 7.8 is truncated to 7.
    EXPECT_EQ(Move(Clicks(5, 8), {1000, 0, 0, 0, 0, 0})[0], 7) << "1/128, truncated";
    EXPECT_EQ(Move(Click(5), {1000, 0, 0, 0, 0, 0})[0], 7) << "no lower";
    // Thirteen doublings from 1/128 give 64, and 100 * 64 = 6400.
    EXPECT_EQ(Move(Clicks(6, 13), {100, 0, 0, 0, 0, 0})[0], 6400);
    EXPECT_EQ(Move(Click(6), {100, 0, 0, 0, 0, 0})[0], 6400) << "no higher";
}

// The shifted layer (button 11 is Shift) holds the single-axis functions.
TEST_F(FunctionsTest, ShiftLayerAndAxisModes)
{
    Begin();
    const std::vector<int> all = {100, 200, 300, 400, 500, 600};
    // One click on 11 shifts only the next button. Shifted button 1 keeps TX alone, and the shift
    // then drops.
    EXPECT_EQ(Move(Click(11) + Click(1), all), (V{100, 0, 0, 0, 0, 0})) << "one shot shift: TX only";
    EXPECT_EQ(Move(Click(1), all), (V{0, 0, 0, 400, 500, 600})) << "unshifted 1: translations off";
    EXPECT_EQ(Move(Click(1), all), (V{100, 200, 300, 400, 500, 600}));
    // Two clicks on 11 lock shift, so the button that follows is taken from the shifted layer.
    EXPECT_EQ(Move(Clicks(11, 2) + Click(2), all), (V{0, 200, 0, 0, 0, 0})) << "shift lock: TY only";
    EXPECT_EQ(Move(Click(2), all), (V{100, 200, 300, 400, 500, 600})) << "TY only again restores";
    // Clicking 11 while locked unlocks shift, so 7 is unshifted here.
    EXPECT_EQ(Move(Click(11) + Click(7), all), (V{100, 200, 0, 0, 0, 0})) << "unlocked; pan only";
    EXPECT_EQ(Move(Click(8), all), (V{0, 0, 300, 0, 0, 0})) << "zoom only";
    EXPECT_EQ(Move(Click(8), all), (V{100, 200, 300, 400, 500, 600}));
    // Only the axis with the largest magnitude passes. |-400| beats 300 and 10.
    EXPECT_EQ(Move(Click(3), {10, -400, 300, 0, 0, 0}), (V{0, -400, 0, 0, 0, 0})) << "dominant axis";
}

TEST_F(FunctionsTest, RezeroAndBeeps)
{
    Begin();
    // Button 4 is keep on top, which beeps. Shifted 8 rezeroes, and the rezero ("Z\r") is awaited
    // as the last command the device receives.
    sim->play(Click(4) + Click(11) + Click(8));  // keep on top, then 8*: rezero
    ASSERT_TRUE(sim->waitReceived("Z\r"));
    auto sent = sim->received();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "BcC\r"), sent.end()) << "keep on top beeps";
}

TEST_F(FunctionsTest, NoBeepOption)
{
    // The same sequence as RezeroAndBeeps is played, but "-nobeep" must keep the beep command from
    // ever reaching the device.
    Begin({"-nobeep"});
    sim->play(Click(4) + Click(11) + Click(8));
    ASSERT_TRUE(sim->waitReceived("Z\r"));
    auto sent = sim->received();
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "BcC\r"), sent.end());
}

TEST_F(FunctionsTest, RenumberedMacroAndUnmapped)
{
    Begin({}, kConfigs + "/apps.rc", "Test Apps");
    // Button 12 is pressed but not yet released, because the macro on it sends only on release.
    sim->play("press 10\nrelease 10\npress 3\nrelease 3\npress 12\n");
    // The one release awaited comes from button 3, since unmapped 10 delivers neither press nor
    // release.
    ASSERT_TRUE(WaitFor("KinetropeButtonReleaseEventType", 1));
    auto presses = Of("KinetropeButtonPressEventType");
    ASSERT_EQ(presses.size(), 1u) << "unmapped 10 delivers nothing";
    // The press carries the button number in short 2: button 3, as its number stands in the
    // client's event.
    EXPECT_EQ(presses[0].data.s[2], 3);
    EXPECT_TRUE(client->keys().empty()) << "a macro sends nothing on press";
    sim->play("release 12\n");
    // The macro gives four key events: index 0 is Control+c pressed, index 2 is Return and index 3
    // is a release.
    ASSERT_TRUE(client->collectUntil([&](auto&) { return client->keys().size() >= 4; }));
    Display* d = client->display();
    const auto& k = client->keys();
    EXPECT_EQ(k[0].type, KeyPress);
    EXPECT_EQ(k[0].keycode, XKeysymToKeycode(d, XK_c));
    EXPECT_EQ(k[0].state, static_cast<unsigned>(ControlMask));
    EXPECT_EQ(k[0].window, client->window());
    EXPECT_EQ(k[2].keycode, XKeysymToKeycode(d, XK_Return));
    EXPECT_EQ(k[3].type, KeyRelease);
}

TEST_F(FunctionsTest, CatiaMode)
{
    Begin({}, kConfigs + "/catia.rc", "Catia Test");
    // In this configuration only translations are delivered. The rotation values 5 and -2 arrive
    // as zeros.
    EXPECT_EQ(Move("", {7, 0, 0, 0, 5, -2}), (V{7, 0, 0, 0, 0, 0})) << "translations only";
    EXPECT_EQ(Move("", {0, 0, 0, -9, 0, 0}), (V{0, 0, 0, 0, 0, 0}));
    // Meanwhile the client receives key events: Up with Mod1 at index 0 and Down at index 2.
    ASSERT_TRUE(client->collectUntil([&](auto&) { return client->keys().size() >= 4; }));
    Display* d = client->display();
    const auto& k = client->keys();
    EXPECT_EQ(k[0].keycode, XKeysymToKeycode(d, XK_Up));
    EXPECT_EQ(k[0].state, static_cast<unsigned>(Mod1Mask));
    EXPECT_EQ(k[2].keycode, XKeysymToKeycode(d, XK_Down));
}

}  // namespace
