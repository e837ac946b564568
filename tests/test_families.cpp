// SPDX-License-Identifier: MIT
// Both device families against the simulated device: detection through the
// front, identification, initialisation and the events their packets give.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <poll.h>
#include <vector>

#include "harness.h"
#include "k210.h"
#include "ktsim.h"
#include "uddev.h"

using namespace qrvtest;

namespace {

// Reported events, parsing as the daemon does whenever the line is
// readable, until the condition holds on them or the time is up.
std::vector<UdEvent> ParsedEvents(int fd, int (*parse)(UdEvent*),
                                  const std::function<bool(const std::vector<UdEvent>&)>& done)
{
    // Events pile up over all WaitFor rounds, so the condition sees everything parsed since the
    // call began, not just the last round.
    std::vector<UdEvent> events;
    WaitFor([&] {
        pollfd p{fd, POLLIN, 0};
        // The poll result is not looked at: the parser runs every round, and the 50 ms wait only
        // paces the rounds while the line is quiet.
        poll(&p, 1, 50);
        UdEvent ev{};
        int rc;
        // Parsing goes on while the parser returns either a ready event or UD_NO_EVENT, and only
        // the ready ones are kept; any other return ends this round's draining.
        while ((rc = parse(&ev)) == UD_EVENT_READY || rc == UD_NO_EVENT)
            if (rc == UD_EVENT_READY)
                events.push_back(ev);
        return done(events);
    });
    return events;
}

struct FamilyTest : ::testing::Test {
    TempDir dir;
    UdDevInfo info{};

    // Closing in TearDown also covers a test that stops at a failed assertion, so no device stays
    // open for the next test.
    void TearDown() override { UdDevClose(); }

    // Initialises the layer afresh with the given options and a fresh info on each call, so one
    // test can open several simulated devices in turn; tryFamilyA 1 lets the open go on to family
    // A after the K520 test.
    int Open(const Ktsim& sim, int tryFamilyA = 1, UdDevOptions options = {})
    {
        UdDevInit(nullptr, nullptr, &options);
        info = UdDevInfo{};
        info.fd = -1;
        info.tryFamilyA = tryFamilyA;
        snprintf(info.devicePath, sizeof info.devicePath, "%s", sim.link().c_str());
        return UdDevOpen(&info);
    }

    // May return fewer than count events if they do not come in time, which is why callers assert
    // the size before indexing.
    std::vector<UdEvent> Events(size_t count)
    {
        return ParsedEvents(info.fd, UdDevParse, [&](auto& events) { return events.size() >= count; });
    }
};

TEST_F(FamilyTest, K520IsFoundFirstAndInitialised)
{
    for (const char* model : {"K520", "K520L"}) {
        Ktsim sim(dir, model);
        ASSERT_EQ(Open(sim), 0) << model;
        EXPECT_EQ(info.type, UD_TYPE_K520);
        EXPECT_STREQ(info.model, "Kinetrope K520");
        EXPECT_EQ(info.numButtons, 12);
        EXPECT_EQ(info.numAxes, 6);
        EXPECT_EQ(info.present, 1);
        EXPECT_EQ(info.firmwareMajor, 3);
        EXPECT_EQ(info.firmwareMinor, 10);
        EXPECT_EQ(info.rightHanded, std::string(model) == "K520" ? 1 : 0);
        EXPECT_EQ(std::string(info.firmware, 20), "1 Kinetrope K520 XTR");
        // The identification query goes out a second time at the end of the set-up; waiting for it
        // means the whole sequence has been sent before it is compared.
        ASSERT_TRUE(sim.waitReceived("\"\r", 2));
        EXPECT_EQ(sim.received(), (std::vector<std::string>{"\"\r", "M\r", "YC\r", "\"\r"}))
            << "family A is never tried";
        UdDevClose();
    }
}

TEST_F(FamilyTest, K520InitialisationFollowsOptions)
{
    Ktsim sim(dir, "K520");
    // Against the defaults (M, YC) these options drop YC and add AD; PowerUpReinitialises, with
    // noRezero alone, sends both, so YC goes with the curve that is not linear and AD with
    // noRezero.
    ASSERT_EQ(Open(sim, 1, {.noRezero = true, .linearCurve = true}), 0);
    ASSERT_TRUE(sim.waitReceived("\"\r", 2));
    EXPECT_EQ(sim.received(), (std::vector<std::string>{"\"\r", "M\r", "AD\r", "\"\r"}));
}

TEST_F(FamilyTest, FamilyAOnlyWhenAllowed)
{
    Ktsim sim(dir, "K210A");  // silent to the identification query
    const auto start = std::chrono::steady_clock::now();
    // With tryFamilyA 0 a silent device fails the open once the K520 identification rounds have
    // run out, and no family A command is sent.
    EXPECT_EQ(Open(sim, 0), UD_DEVICE_ERROR);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 8 * 1s) << "eight rounds of a second each, waited out";
    auto sent = sim.received();
    EXPECT_EQ(IndexOf(sent, "hv\r"), -1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "\"\r"), 8) << "eight identification rounds";
}

// A device that answers at once is taken as soon as its reply is whole, not
// one line per look at the line (four looks, 100 ms apart, for its four lines).
TEST_F(FamilyTest, AnAnsweringK520IsTakenAsSoonAsItsReplyIsWhole)
{
    // Under 0.2 s from query to initialisation rules out reading one line per look, which for four
    // lines would take three 100 ms intervals.
    Ktsim sim(dir, "K520", {"--baud", "0"});
    ASSERT_EQ(Open(sim), 0);
    ASSERT_TRUE(sim.waitReceived("M\r"));
    auto sent = sim.receivedAt();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, "\"\r");
    EXPECT_EQ(sent[1].second, "M\r");
    EXPECT_LT(sent[1].first - sent[0].first, 0.2) << "from the query to the initialisation";
}

TEST_F(FamilyTest, FamilyAAfterTheK520Test)
{
    Ktsim sim(dir, "K210A");
    ASSERT_EQ(Open(sim, 1), 0);
    EXPECT_STREQ(info.model, "Kinetrope K210A");
    EXPECT_EQ(info.type, UD_TYPE_K210);
    EXPECT_EQ(info.numButtons, 9);
    EXPECT_EQ(info.rightHanded, 0);
    // Two waits: MSSV ends the initialisation, and the second hv\r is the last command of the
    // sequence listed below.
    ASSERT_TRUE(sim.waitReceived("MSSV\r"));
    ASSERT_TRUE(sim.waitReceived("hv\r", 2));
    auto sent = sim.received();
    int firmware = IndexOf(sent, "hv\r");
    // Index 8 means the eight K520 queries at 0 to 7 came first, with the first hv\r right after
    // them.
    ASSERT_EQ(firmware, 8) << "after eight K520 identification queries";
    // Two rounds of the K520 test, then the initialisation sequence.
    std::vector<std::string> rest(sent.begin() + firmware + 1, sent.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"\"\r", "\"\r", "\r", "CB\r", "FT?\r", "FR?\r", "P@r@r\r", "MSSV\r",
                                              "Z\r", "hv\r"}));
}

// One table row: simulator model, expected model name, device type, button count and firmware
// minor version.
struct ModelCase {
    const char* sim;
    const char* model;
    int type, buttons, minor;
};

void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.sim;
}

struct FamilyAModels : FamilyTest, ::testing::WithParamInterface<ModelCase> {};

// The model follows the firmware's minor version.
TEST_P(FamilyAModels, ModelFromFirmware)
{
    const ModelCase& c = GetParam();
    Ktsim sim(dir, c.sim);
    // The family A calls are used directly, so the K520 identification rounds are skipped for each
    // row.
    UdDevInitK210(nullptr, nullptr, nullptr);
    info = UdDevInfo{};
    info.fd = -1;
    snprintf(info.devicePath, sizeof info.devicePath, "%s", sim.link().c_str());
    ASSERT_EQ(UdDevOpenK210(&info), 0);
    EXPECT_STREQ(info.model, c.model);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(info.numButtons, c.buttons);
    EXPECT_EQ(info.firmwareMajor, 2);
    EXPECT_EQ(info.firmwareMinor, c.minor);
    UdDevCloseK210();
}

// Firmware minor versions 5 to 65 in steps of ten select the model; 55 gives Kinetrope Unknown
// with type 0 and no buttons.
INSTANTIATE_TEST_SUITE_P(Table, FamilyAModels,
                         ::testing::Values(ModelCase{"K210A", "Kinetrope K210A", 1, 9, 5},
                                           ModelCase{"K210B", "Kinetrope K210B", 1, 9, 25},
                                           ModelCase{"K310A", "Kinetrope K310A", 2, 2, 35},
                                           ModelCase{"K210C", "Kinetrope K210C", 1, 8, 45},
                                           ModelCase{"K2XX", "Kinetrope Unknown", 0, 0, 55},
                                           ModelCase{"K310C", "Kinetrope K310C", 2, 2, 65}),
                         [](const auto& info) { return std::string(info.param.sim); });

TEST(FamilyA, K520AnsweringTheFirmwareQueryIsRuledOut)
{
    TempDir dir;
    Ktsim sim(dir, "K520");
    UdDevInitK210(nullptr, nullptr, nullptr);
    UdDevInfo info{};
    snprintf(info.devicePath, sizeof info.devicePath, "%s", sim.link().c_str());
    EXPECT_EQ(UdDevOpenK210(&info), UD_DEVICE_ERROR);
    EXPECT_STREQ(info.firmware, "");
}

TEST_F(FamilyTest, K520Packets)
{
    Ktsim sim(dir, "K520");
    ASSERT_EQ(Open(sim), 0);
    // Axis values 17, 19, 13 and 94 go out escaped; 10 ends a read early.
    sim.play("motion 17 19 13 94 10 -1 20\n"
             "rest\nrest\nrest\n"
             "press 1\npress 11\nrelease 1\nrelease 11\npress 12\nrelease 12\npress 7\npress 8\n");
    // Ten events: the motion, one rest for the three rest packets, and eight button words.
    auto ev = Events(10);
    ASSERT_EQ(ev.size(), 10u);
    EXPECT_EQ(ev[0].kind, UD_EVENT_MOTION);
    const int32_t axes[6] = {17, 19, 13, 94, 10, -1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(ev[0].axes[i], axes[i]) << i;
    EXPECT_EQ(ev[0].period, 20);
    EXPECT_EQ(ev[1].kind, UD_EVENT_MOTION_REST) << "three rest packets give one rest event";
    // Button words are whole states after each press or release, not deltas: button 1 is bit 1
    // (0x2), 7 is 0x80 and 8 adds 0x100 to give 0x180, while 11 and 12 land on bits 30 and 31.
    struct {
        uint32_t buttons;
    } want[] = {{0x2}, {0x40000002u}, {0x40000000u}, {0}, {0x80000000u}, {0}, {0x80}, {0x180}};
    for (size_t i = 0; i < 8; i++) {
        EXPECT_EQ(ev[i + 2].kind, UD_EVENT_BUTTON);
        EXPECT_EQ(static_cast<uint32_t>(ev[i + 2].buttons), want[i].buttons) << i;
    }
}

TEST_F(FamilyTest, K520HandednessSwitch)
{
    Ktsim sim(dir, "K520");
    ASSERT_EQ(Open(sim), 0);
    sim.play("hand left\npress 1\nhand right\n");
    auto ev = Events(3);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, UD_EVENT_HANDEDNESS);
    // Left gives value 0 and right 1; the press between them shows the events keep their order.
    EXPECT_EQ(ev[0].value, 0);
    EXPECT_EQ(ev[1].kind, UD_EVENT_BUTTON);
    EXPECT_EQ(ev[1].buttons, 0x2);
    EXPECT_EQ(ev[2].kind, UD_EVENT_HANDEDNESS);
    EXPECT_EQ(ev[2].value, 1);
    UdDevInfo current{};
    ASSERT_EQ(UdDevGetCurrentDeviceInfo(&current), 0);
    EXPECT_EQ(current.rightHanded, 1);
}

TEST_F(FamilyTest, PowerUpReinitialises)
{
    Ktsim sim(dir, "K520");
    ASSERT_EQ(Open(sim, 1, {.noRezero = true, .linearCurve = false}), 0);
    ASSERT_TRUE(sim.waitReceived("\"\r", 2));
    sim.play("powerup\nwait-init\nmotion 1 0 0 0 0 0\n");
    auto ev = Events(2);
    ASSERT_EQ(ev.size(), 2u);
    // The power-up text arrives as a device text event ahead of the motion, with its carriage
    // return kept.
    EXPECT_EQ(ev[0].kind, UD_EVENT_DEVICE_TEXT);
    EXPECT_EQ(std::string(UdEventText(&ev[0])), "@Kinetrope K520 power up, Dorvell\r");
    EXPECT_EQ(ev[1].kind, UD_EVENT_MOTION);
    // The device answers motion from the first command of the set-up on, so
    // the rest of it may still be on the line: wait for its last command.
    ASSERT_TRUE(sim.waitReceived("\"\r", 3));
    auto sent = sim.received();
    // The last four commands repeat the set-up for these options, so power-up reinitialises with
    // the options given at open.
    EXPECT_EQ(std::vector<std::string>(sent.end() - 4, sent.end()),
              (std::vector<std::string>{"M\r", "YC\r", "AD\r", "\"\r"}));
}

TEST_F(FamilyTest, DeviceOperationsSendTheirCommands)
{
    Ktsim sim(dir, "K520");
    ASSERT_EQ(Open(sim), 0);
    UdEvent oob{};
    snprintf(UdEventOobText(&oob), 100, "XYZ");
    // Each pattern goes out behind a B: cC\r gives BcC\r, Cc gives BCcA\r and the empty pattern
    // B\r.
    EXPECT_EQ(UdDevBeep("cC\r"), 0);
    EXPECT_EQ(UdDevBeep("Cc"), 0);
    EXPECT_EQ(UdDevBeep(""), 0);
    EXPECT_EQ(UdDevRezero(), 0);
    EXPECT_EQ(UdDevOutOfBand(&oob), 0);
    ASSERT_TRUE(sim.waitReceived("XYZ\r"));
    auto sent = sim.received();
    // The five commands appear in call order: three beeps, the rezero Z\r, then the out-of-band
    // text with \r appended.
    EXPECT_EQ(std::vector<std::string>(sent.end() - 5, sent.end()),
              (std::vector<std::string>{"BcC\r", "BCcA\r", "B\r", "Z\r", "XYZ\r"}));
}

TEST(FamilyA, Packets)
{
    TempDir dir;
    struct Case {
        const char* model;
        std::string script;
        uint32_t buttons;
    } cases[] = {
        {"K210A", "press 1\npress 2\npress 3\npress 4\n", 0x1E},  // raw 0x000F
        {"K210A", "press 9\n", 0x200},                               // raw 0x1000
        {"K210C", "press 8\n", 0x100},                               // raw 0x1000
        {"K310A", "press 1\n", 0x2},                                 // L
    };
    // Each row opens a fresh simulator with --now and plays its packets in one script ending with
    // a motion, so the wait below stops once that motion is parsed.
    for (const Case& c : cases) {
        Ktsim sim(dir, c.model, {"--now"});
        UdDevInitK210(nullptr, nullptr, nullptr);
        UdDevInfo info{};
        snprintf(info.devicePath, sizeof info.devicePath, "%s", sim.link().c_str());
        ASSERT_EQ(UdDevOpenK210(&info), 0) << c.model;
        // A K310 button packet with raw bit 13 gives no event.
        sim.play(std::string("raw \"K\\x20\\x00\\r\"\n") + c.script + "motion 0 0 0 0 0 5 20\n");
        auto events = ParsedEvents(info.fd, UdDevParseK210, [](auto& events) {
            return !events.empty() && events.back().kind == UD_EVENT_MOTION;
        });
        ASSERT_FALSE(events.empty()) << c.model;
        EXPECT_EQ(events.back().axes[5], 5);
        EXPECT_EQ(events.back().period, 20);
        // The event before the closing motion is the last button word, which holds all the row's
        // presses: four presses on a K210A give 0x1E.
        const UdEvent& last = events[events.size() - 2];
        EXPECT_EQ(last.kind, UD_EVENT_BUTTON) << c.model;
        EXPECT_EQ(static_cast<uint32_t>(last.buttons), c.buttons) << c.model;
        // For the K310A only the button and the motion are reported, so the raw packet gave
        // nothing.
        if (std::string(c.model) == "K310A") {
            EXPECT_EQ(events.size(), 2u) << "raw bit 13 of a K310 is no event";
        }
        // This test has no fixture, so each row closes its device before the next one opens.
        UdDevCloseK210();
    }
}

}  // namespace
