// SPDX-License-Identifier: MIT
// skyglide as a user runs it: ktsim as the device, the daemon handing the
// buttons to the application, skyglide on a private X server; what it shows
// is read back from its window.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <memory>

#include "suite.h"
#include "xwindow.h"

using namespace qrvtest;

namespace {

const std::string kButtonsConfig = std::string(QRV_SHIPPED_RC) + "/buttons.rc";
constexpr unsigned long kGreen = 0x00ff00;
constexpr int kStatusBottom = 110;  // the five status lines lie above this row

struct SkyglideTest : ::testing::Test, Suite {
    std::unique_ptr<Process> glide;
    Window window = 0;
    Picture start;

    void SetUp() override
    {
        ASSERT_TRUE(Start({}, {}, kButtonsConfig, "Application Buttons")) << daemon->err();
        glide = std::make_unique<Process>(std::vector<std::string>{Program("skyglide")},
                                          Process::Options{{x.env(), "HOME=" + home.path()}});
        Display* d = client->display();
        ASSERT_TRUE(window = WaitForTopWindow(d, "skyglide")) << glide->err();
        client->focus(window);
        // The first picture, whole: ground, buildings and status lines, and
        // no longer changing.
        ASSERT_TRUE(qrvtest::WaitFor([&] {
            Picture p = Capture(d, window);
            bool whole = p.rows(0, kStatusBottom).has(kGreen) && p.has(0xffffff) &&
                         p.rows(kStatusBottom, p.height).has(kGreen);
            bool same = whole && p == start;
            start = p;
            return same;
        })) << glide->err();
    }
    Picture Now() { return Capture(client->display(), window); }
    bool WaitForPicture(const std::function<bool(const Picture&)>& done)
    {
        return qrvtest::WaitFor([&] { return done(Now()); });
    }
    // Below the status lines: the city.
    static Picture City(const Picture& p) { return p.rows(kStatusBottom, p.height); }
    void Key(KeySym key) { TapKey(client->display(), key); }
    static std::string Repeat(const std::string& line, int times)
    {
        std::string s;
        for (int i = 0; i < times; i++)
            s += line + "\n";
        return s;
    }
};

TEST_F(SkyglideTest, OpensASquareWindowAtItsPlace)
{
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(client->display(), window, &a));
    EXPECT_EQ(std::tuple(a.x, a.y, a.width, a.height), std::tuple(250, 0, 614, 614)) << "0.8 of the 768 rows";
    XClassHint cls;
    ASSERT_TRUE(XGetClassHint(client->display(), window, &cls));
    EXPECT_STREQ(cls.res_name, "skyglide");
    EXPECT_STREQ(cls.res_class, "skyglide");
    XFree(cls.res_name);
    XFree(cls.res_class);
    EXPECT_NE(glide->err().find("Qorvane Version 7.5.0.6.skyglide"), std::string::npos);
}

// Motion moves the view; releasing button 9 brings back the very first
// picture, with a beep.
TEST_F(SkyglideTest, FlyingAndButtonNineBack)
{
    sim->play(Repeat("motion 0 0 300 0 400 0", 10));
    ASSERT_TRUE(WaitForPicture([&](const Picture& p) { return City(p) != City(start); }));
    sim->play("press 9\nrelease 9\n");
    EXPECT_TRUE(WaitForPicture([&](const Picture& p) { return p == start; }));
    EXPECT_TRUE(sim->waitReceived("BcC\r"));
}

// Diving at the ground stops with the eye 1.0 above it: all the ground then
// lies in the band that depths from 40 on leave below the horizon, f / 40
// rows. Were the eye below the ground, the ground would show above it.
TEST_F(SkyglideTest, DivingStopsAboveTheGround)
{
    const int horizon = start.height / 2, band = 29;
    auto groundInBand = [&](const Picture& p) {
        bool seen = false;
        for (int y = kStatusBottom; y < p.height; y++)
            for (int x = 0; x < p.width; x++)
                if (p.at(x, y) == kGreen) {
                    if (y < horizon - 1 || y > horizon + band)
                        return false;
                    seen = true;
                }
        return seen;
    };
    ASSERT_FALSE(groundInBand(start));
    sim->play(Repeat("motion 0 -2000 0 0 0 0", 20) + Repeat("motion 0 -2000 0 0 300 0", 10));
    EXPECT_TRUE(WaitForPicture(groundInBand));
}

// Device buttons switch the settings shown in the status lines; turning one
// on beeps; button 8 beeps and rezeroes the device.
TEST_F(SkyglideTest, ButtonsChangeTheStatusLines)
{
    auto status = [](const Picture& p) { return p.rows(0, kStatusBottom); };
    sim->play("press 1\nrelease 1\n");
    ASSERT_TRUE(WaitForPicture([&](const Picture& p) { return status(p) != status(start); }));
    sim->play("press 1\nrelease 1\n");
    EXPECT_TRUE(WaitForPicture([&](const Picture& p) { return status(p) == status(start); }));
    EXPECT_TRUE(sim->waitReceived("BcC\r"));
    sim->play("press 8\nrelease 8\n");
    EXPECT_TRUE(sim->waitReceived("Z\r"));
    auto sent = sim->received();
    EXPECT_LT(IndexOf(sent, "BcC\r", IndexOf(sent, "BcC\r") + 1), IndexOf(sent, "Z\r")) << "the beep comes first";
}

// "d" switches to drawing through the pixmap: the picture is the same, the
// status lines included; Escape ends the program.
TEST_F(SkyglideTest, DoubleBufferingAndEscape)
{
    Key(XK_d);
    sim->play(Repeat("motion 0 0 300 0 400 0", 10));
    ASSERT_TRUE(WaitForPicture([&](const Picture& p) { return City(p) != City(start); }));
    sim->play("press 9\nrelease 9\n");
    EXPECT_TRUE(WaitForPicture([&](const Picture& p) { return p == start; }));
    Key(XK_Escape);
    EXPECT_EQ(glide->wait(), 0);
}

TEST(SkyglideStart, WithoutDisplayOrDaemon)
{
    TempDir home;
    const std::string gone = home / "no-such-server:0";
    Process noDisplay({Program("skyglide")}, {{"DISPLAY=" + gone}});
    EXPECT_EQ(noDisplay.wait(), 1);
    EXPECT_EQ(noDisplay.err(), Program("skyglide") + ": Could not open X Display\n");

    Xvfb x;
    Process noDaemon({Program("skyglide")}, {{x.env()}});
    EXPECT_EQ(noDaemon.wait(), 1);
    EXPECT_EQ(noDaemon.err(), "Sorry, no Kinetrope found!\n");
}

}  // namespace
