// SPDX-License-Identifier: MIT
// Device events reaching an application as client messages, and the
// application's requests answered, with ktsim, the real daemon and a test
// client on a private X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>

#include "harness.h"
#include "ktsim.h"
#include "suite.h"
#include "xclient.h"

using namespace qrvtest;

namespace {

const std::string& kHandshake = kHandshakeReply;

struct XcmTest : ::testing::Test, Suite {
    // Buttons renumbered for the application rather than the default functions.
    void Start(std::vector<std::string> options = {}, std::vector<std::string> simOptions = {})
    {
        ASSERT_TRUE(Suite::Start(options, simOptions, std::string(QRV_TEST_CONFIGS) + "/apps.rc", "Test Apps"))
            << daemon->err();
    }
    void Handshake(const char* atom = "KinetropePassThruCommandEventType")
    {
        ASSERT_TRUE(Suite::Handshake(atom)) << daemon->err();
    }
};

TEST_F(XcmTest, HandshakeReplyInSeveralMessages)
{
    Start();
    Handshake();
    auto texts = client->commandTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], kHandshake.substr(0, 18));
    EXPECT_EQ(texts[1], kHandshake.substr(18, 18));
    EXPECT_EQ(texts[2], kHandshake.substr(36));
}

TEST_F(XcmTest, MotionMessages)
{
    Start({"-debug", "-t"});
    Handshake();
    sim->play("motion 1 -2 3 -4 5 -6 20\nmotion 300 0 0 0 0 -300 0\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 2));
    auto motion = Of("KinetropeMotionEventType");
    Window daemonWindow = client->daemonWindow();
    const short* s = motion[0].data.s;
    EXPECT_EQ(motion[0].format, 16);
    EXPECT_EQ(static_cast<unsigned short>(s[0]), daemonWindow >> 16);
    EXPECT_EQ(static_cast<unsigned short>(s[1]), daemonWindow & 0xFFFF);
    EXPECT_EQ(std::vector<short>(s + 2, s + 8), (std::vector<short>{1, -2, 3, -4, 5, -6}));
    EXPECT_EQ(static_cast<unsigned short>(s[8]) & ~1u, 20u * 16) << "period word, marking in its lowest bit";
    EXPECT_EQ(s[9], 0);
    EXPECT_EQ(motion[1].data.s[8], 0) << "a period word of 0 carries no marking";
    EXPECT_EQ(motion[1].data.s[9], 1);
    EXPECT_TRUE(qrvtest::WaitFor([&] {
        return daemon->err().find("UdTransXcm Motion: 1 -2 3 -4 5 -6 32") != std::string::npos;
    })) << daemon->err();
}

TEST_F(XcmTest, SequenceNumbersWrap)
{
    Start({}, {"--baud", "0"});
    Handshake();
    const int count = 16384 + 40;
    sim->play("stream " + std::to_string(count) + " 0\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", count)) << Of("KinetropeMotionEventType").size();
    auto motion = Of("KinetropeMotionEventType");
    for (int i = 0; i < count; i++) {
        ASSERT_EQ(motion[static_cast<size_t>(i)].data.s[9], i % 16384) << i;
        ASSERT_EQ(motion[static_cast<size_t>(i)].data.s[2], i % 32767 + 1) << "none lost or reordered";
    }
}

TEST_F(XcmTest, ButtonNumbers)
{
    Start({"-debug", "-t"});
    Handshake();
    // The K520's button 11 alone comes as bit 11 and is renumbered like the
    // others; held together with button 1 it keeps bit 30, which no map
    // entry of the twelve buttons takes, and is dropped.
    sim->play("press 1\nrelease 1\npress 11\nrelease 11\npress 1\npress 11\nrelease 11\nrelease 1\n"
              "press 9\nrelease 9\n");
    const char* press = "KinetropeButtonPressEventType";
    const char* release = "KinetropeButtonReleaseEventType";
    ASSERT_TRUE(WaitFor(release, 4)) << daemon->err();
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& m : client->messages())
        if (client->atomName(m.message_type).find("Button") != std::string::npos)
            seen.emplace_back(client->atomName(m.message_type) == press ? "press" : "release", m.data.s[2]);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"press", 1},
                                                               {"release", 1},
                                                               {"press", 11},
                                                               {"release", 11},
                                                               {"press", 1},
                                                               {"release", 1},
                                                               {"press", 9},
                                                               {"release", 9}}));
    EXPECT_NE(daemon->err().find("UdTransXcm: Button Press: 11"), std::string::npos);
    EXPECT_NE(daemon->err().find("UdTransXcm: Button Release: 9"), std::string::npos);
    (void)release;
}

// Noise longer than the receive buffer costs the packet it runs into, and
// no more.
TEST_F(XcmTest, MotionResumesAfterAnOverlongPacket)
{
    Start();
    Handshake();
    sim->play("raw \"" + std::string(1100, 'n') + "\"\nmotion 7 0 0 0 0 0\nmotion 8 0 0 0 0 0\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 1)) << daemon->err();
    EXPECT_EQ(Of("KinetropeMotionEventType")[0].data.s[2], 8);
}

// A broken escape leaves four bytes that look like a press of button 1.
TEST_F(XcmTest, GarbledPacketGivesNoEvent)
{
    Start();
    Handshake();
    sim->play("hand left\nraw \".^z@A\\r\"\nmotion 1 0 0 0 0 0\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 1)) << daemon->err();
    EXPECT_TRUE(Of("KinetropeButtonPressEventType").empty());
}

TEST_F(XcmTest, OlderAtomSet)
{
    Start({"-V5"});
    Handshake("QorvanePassThruCommandEventType");  // requests under either command atom
    client->messages().clear();
    Handshake("KinetropePassThruCommandEventType");
    sim->play("motion 1 1 1 1 1 1\npress 3\n");
    ASSERT_TRUE(WaitFor("QorvaneButtonPressEventType", 1));
    EXPECT_EQ(Of("QorvaneMotionEventType").size(), 1u);
    EXPECT_TRUE(Of("KinetropeMotionEventType").empty());
    EXPECT_EQ(Of("QorvaneButtonPressEventType")[0].data.s[2], 3);
}

TEST_F(XcmTest, RequestsReachTheDevice)
{
    Start({"-debug"});
    Handshake();
    for (const char* text : {"Z\r", "RESET now", "BcC\r", "$J", "\r", "XYZ", "~relgrab"})
        client->request(text);
    ASSERT_TRUE(sim->waitReceived("XYZ\r")) << daemon->err();
    auto sent = sim->received();
    int at = IndexOf(sent, "BCcCcA\r");
    EXPECT_EQ(std::vector<std::string>(sent.begin() + at + 1, sent.end()),
              (std::vector<std::string>{"Z\r", "Z\r", "BcC\r", "XYZ\r"}));
    EXPECT_TRUE(qrvtest::WaitFor([&] {
        return daemon->err().find("UdTransXcm: OutOfBand request\nXYZ\nUdTransXcm: Release Grab\n") !=
               std::string::npos;
    })) << daemon->err();
}

// The client that holds the device goes away in the middle of a stream:
// the daemon notices, goes on serving the client with the focus, and says
// nothing of it.
TEST_F(XcmTest, GrabbingClientVanishesMidStream)
{
    Start({"-debug"});
    Handshake();
    auto grabber = std::make_unique<XClient>(x.display());
    grabber->request("~hard");
    ASSERT_TRUE(qrvtest::WaitFor([&] { return daemon->err().find("UdTransXcm: Hard Grab") != std::string::npos; }))
        << daemon->err();
    sim->play("wave 60 60\n");
    const Atom motion = grabber->atom("KinetropeMotionEventType");
    ASSERT_TRUE(grabber->collectUntil([&](auto& ms) {
        return std::count_if(ms.begin(), ms.end(), [&](auto& m) { return m.message_type == motion; }) >= 10;
    }));
    const size_t before = Of("KinetropeMotionEventType").size();
    EXPECT_EQ(before, 0u) << "the grab held the motion";
    grabber.reset();  // its window goes with its connection
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 30)) << daemon->err();
    EXPECT_TRUE(daemon->running());
    EXPECT_EQ(daemon->err().find("X Error"), std::string::npos) << daemon->err();
}

// With no application listed, an event goes to the window under the
// pointer and names the window that has the focus: the one the destination
// was chosen by.
TEST_F(XcmTest, UnderThePointerTheMessageNamesTheFocus)
{
    Start();
    XClient focused(x.display());
    focused.focus();
    Display* d = client->display();
    XMoveWindow(d, client->window(), 600, 300);  // out of the panel's way
    XWarpPointer(d, None, client->window(), 0, 0, 0, 0, 50, 50);
    XSync(d, False);
    sim->play("motion 1 2 3 4 5 6 20\nmotion 6 5 4 3 2 1 20\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 2)) << daemon->err();
    for (const XClientMessageEvent& m : Of("KinetropeMotionEventType"))
        EXPECT_EQ(m.window, focused.window());
}

// One client floods the daemon with requests: another still receives
// motion all along, and the flood is worked through.
TEST_F(XcmTest, FloodOfRequestsDoesNotStopMotion)
{
    Start({"-e"});
    Handshake();
    sim->play("wave 120 60\n");
    ASSERT_TRUE(WaitFor("KinetropeMotionEventType", 10));

    XClient flooder(x.display());
    flooder.flood(100000);
    flooder.request("~~flood is over");  // answered once the daemon has worked through the flood
    auto last = std::chrono::steady_clock::now();
    auto longest = std::chrono::steady_clock::duration::zero();
    size_t seen = Of("KinetropeMotionEventType").size();
    bool over = qrvtest::WaitFor([&] {
        client->collectUntil([](auto&) { return true; }, 0ms);
        size_t now = Of("KinetropeMotionEventType").size();
        if (now > seen) {
            longest = std::max(longest, std::chrono::steady_clock::now() - last);
            last = std::chrono::steady_clock::now();
            seen = now;
        }
        flooder.collectUntil([](auto&) { return true; }, 0ms);
        auto texts = flooder.commandTexts();
        return !texts.empty() && texts[0].starts_with("~~");
    }, 120s);
    longest = std::max(longest, std::chrono::steady_clock::now() - last);
    EXPECT_TRUE(over) << "the flood was not worked through in two minutes";
    EXPECT_LT(longest, 1s) << "motion stopped for "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
    EXPECT_TRUE(daemon->running());
    // Most of its texts for the device found the line backed up: said once,
    // not for each.
    size_t said = 0;
    for (size_t at = daemon->err().find("is backed up"); at != std::string::npos;
         at = daemon->err().find("is backed up", at + 1))
        said++;
    EXPECT_GE(said, 1u);
    EXPECT_LE(said, 3u);
}

TEST_F(XcmTest, FirmwareAndRomCheckReplies)
{
    Start();
    Handshake();
    client->messages().clear();
    client->request("hv");
    client->request("$D");
    const std::string firmware = "HvFirmware version 3.10 created on";
    const std::string rom = "$<5b> 2e41 2c 78";
    ASSERT_TRUE(client->collectUntil([&](auto&) { return client->commandTexts().size() >= 9; }));
    auto t = client->commandTexts();
    std::string joined = std::accumulate(t.begin(), t.end(), std::string());
    EXPECT_EQ(joined, firmware + firmware + firmware + rom + rom + rom);
    EXPECT_EQ(t.size(), 9u) << "each firmware reply in two messages, each ROM reply in one";
}

TEST_F(XcmTest, OtherClientMessagesAreDropped)
{
    Start({"-debug"});
    client->request("Z\r", "SOME_OTHER_ATOM");
    client->request("XYZ");
    ASSERT_TRUE(sim->waitReceived("XYZ\r"));
    EXPECT_EQ(IndexOf(sim->received(), "Z\r"), -1);
    EXPECT_NE(daemon->err().find("UdTransXcm: unknown ClientMessage event"), std::string::npos);
}

}  // namespace
