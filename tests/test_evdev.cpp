// SPDX-License-Identifier: MIT
// What the evdev devices carry, from the events the daemon delivers to X
// applications under a configuration built in process: the joystick's
// ranges and frames, which buttons reach it, the scroll wheel's steps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins.h"
#include "evdevmap.h"
#include "shaping.h"
#include "udui.h"
#include "uidata.h"
#include "uifilter.h"
#include "uiktlogic.h"
#include "uioptions.h"

namespace {

int SendNothing(UdEvent*) { return 0; }
int Quiet(const char*) { return 0; }
int NoRezero() { return 0; }

// A frame in words: "ABS_X=1 ... SYN" style, codes by number.
std::string Words(const EvdevFrame& f)
{
    std::string s;
    for (int i = 0; i < f.count; i++) {
        const EvdevInput& e = f.events[static_cast<size_t>(i)];
        if (!s.empty())
            s += ' ';
        if (e.type == EV_SYN)
            s += "SYN";
        else if (e.type == EV_ABS)
            s += "A" + std::to_string(e.code) + "=" + std::to_string(e.value);
        else if (e.type == EV_KEY)
            s += "K" + std::to_string(e.code - BTN_TRIGGER) + "=" + std::to_string(e.value);
        else
            s += "R" + std::to_string(e.code) + "=" + std::to_string(e.value);
    }
    return s;
}

struct EvdevMapTest : ::testing::Test {
    TlConfig& c = shaping.config;
    const int d = TL_DEVICE_K520XTR;

    void SetUp() override
    {
        ShapingReset();
        std::memset(&UdUi_data, 0, sizeof UdUi_data);
        UdUiInstallHooks();
        UdUi_DefaultStrings();
        UdUi_InitFlags();
        shaping.deviceClass = d;
        InitDefaultConfig(&c);
        shaping.shiftState = ShiftState::Off;
        shaping.ctlFunc.sendEvent = SendNothing;
        shaping.ctlFunc.beep = Quiet;
        shaping.ctlFunc.rezero = NoRezero;
        Device(0);
    }
    void TearDown() override { TlFreeConfigStructure(&c); }

    // The joystick's frame for what the X road delivers when the device's
    // button word becomes `buttons`: "" when the filter keeps the event.
    std::string Device(uint32_t buttons)
    {
        UdEvent ev{};
        ev.kind = UD_EVENT_BUTTON;
        ev.buttons = static_cast<int32_t>(buttons);
        if (UdUiFilter(&ev) != 0)
            return "";
        return Words(EvdevJoystickFrame(ev, EvdevAxisRanges(c, d)));
    }
    void MapButton(int button, int number)
    {
        int index = -1;
        for (int i = 0; i < c.numButtonNumbers; i++)
            if (c.buttonNumbers[i].number == number)
                index = i;
        if (index < 0) {
            c.buttonNumbers = static_cast<TlFunctionEntry*>(
                realloc(c.buttonNumbers, sizeof(TlFunctionEntry) * static_cast<size_t>(c.numButtonNumbers + 1)));
            c.buttonNumbers[c.numButtonNumbers] = TlFunctionEntry{};
            c.buttonNumbers[c.numButtonNumbers].number = number;
            index = c.numButtonNumbers++;
        }
        c.buttonUser[d][button - 1] = {TL_TYPE_NUMBER, index, 0, 0};
    }
};

// The range is the largest magnitude the shaping can give each axis, and
// the widest packet through the pipeline reaches it exactly.
TEST_F(EvdevMapTest, RangesAreWhatTheShapingCanDeliver)
{
    struct Case {
        float overall, axis0, tuning0;
        int32_t range0, range1;
    } cases[] = {
        {1, 1, 1, 32766, 32766},
        {1.0f / 64, 1, 1, 512, 512},
        {0.5f, 0.25f, 1, 4096, 16384},
        {0.5f, 1, -0.5f, 8192, 16384},  // a reversing tuning: the same magnitude
        {4, 1, 1, 32766, 32766},        // the clamp
        {1, 0, 1, 1, 32766},            // an axis scaled away keeps a range of 1
    };
    c.currentHighPassMask = 0x7F8;  // every axis, no dominant axis
    c.bitFieldUser = 0;
    for (const Case& k : cases) {
        c.currentSens[d][6] = k.overall;
        c.currentSens[d][0] = k.axis0;
        c.tuningScalars[d][0] = k.tuning0;
        const EvdevRanges r = EvdevAxisRanges(c, d);
        EXPECT_EQ(r[0], k.range0) << k.overall << " " << k.axis0 << " " << k.tuning0;
        EXPECT_EQ(r[1], k.range1) << k.overall;
        UdEvent ev{};
        ev.kind = UD_EVENT_MOTION;
        for (int32_t& a : ev.axes)
            a = -32768;
        ASSERT_EQ(UdUiFilter(&ev), 0);
        for (size_t i = 0; i < 6; i++)
            EXPECT_EQ(std::max(std::abs(ev.axes[i]), 1), r[i]) << "axis " << i << " at " << k.overall;
    }
}

TEST_F(EvdevMapTest, JoystickFrames)
{
    const EvdevRanges r = {100, 200, 300, 400, 500, 600};
    auto motion = [](int32_t kind, std::vector<int32_t> axes) {
        UdEvent ev{};
        ev.kind = kind;
        for (size_t i = 0; i < 6; i++)
            ev.axes[i] = axes[i];
        return ev;
    };
    auto button = [](int32_t pressed, int32_t released) {
        UdEvent ev{};
        ev.kind = UD_EVENT_BUTTON;
        ev.pressed = pressed;
        ev.released = released;
        return ev;
    };
    UdEvent key{};
    key.kind = UD_EVENT_KEY;
    struct Case {
        const char* what;
        UdEvent ev;
        std::string frame;
    } cases[] = {
        {"motion", motion(UD_EVENT_MOTION, {1, -2, 3, -4, 5, -6}), "A0=1 A1=-2 A2=3 A3=-4 A4=5 A5=-6 SYN"},
        {"beyond the range", motion(UD_EVENT_MOTION, {101, -201, 0, 0, 0, 600}), "A0=100 A1=-200 A2=0 A3=0 A4=0 A5=600 SYN"},
        {"rest", motion(UD_EVENT_MOTION_REST, {0, 0, 0, 0, 0, 0}), "A0=0 A1=0 A2=0 A3=0 A4=0 A5=0 SYN"},
        {"press 3", button(1 << 3, 0), "K2=1 SYN"},
        {"release 3", button(0, 1 << 3), "K2=0 SYN"},
        {"press 12", button(1 << 12, 0), "K11=1 SYN"},
        {"press 13: beyond the twelve", button(1 << 13, 0), ""},
        {"bit 30 is button 1", button(1 << 30, 0), "K0=1 SYN"},
        {"bit 31 is button 9", button(0, static_cast<int32_t>(1u << 31)), "K8=0 SYN"},
        {"two bits: the higher, as X gets it", button((1 << 2) | (1 << 5), 0), "K4=1 SYN"},
        {"no button", button(0, 0), ""},
        {"a keystroke event", key, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Words(EvdevJoystickFrame(k.ev, r)), k.frame) << k.what;
}

// A button reaches the joystick as the application receives it; one that
// runs a function of the daemon, or none, does not.
TEST_F(EvdevMapTest, ButtonsThatReachTheJoystick)
{
    MapButton(1, 3);                     // renumbered: application button 3
    MapButton(2, FN_SENSITIVITY_UP);
    MapButton(3, FN_SHIFT);
    MapButton(4, FN_REZERO);
    MapButton(7, FN_MENU_TOGGLE);
    MapButton(8, 45);                    // a number without an action: passes as it is
    c.buttonUser[d][8] = {TL_TYPE_UNDEFINED, 0, 0, 0};
    struct Case {
        int button;
        const char* press;
        const char* release;
    } cases[] = {
        {1, "K2=1 SYN", "K2=0 SYN"},
        {2, "", ""},
        {4, "", ""},
        {7, "", ""},
        {8, "K7=1 SYN", "K7=0 SYN"},
        {9, "", ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Device(1u << k.button), k.press) << "press " << k.button;
        EXPECT_EQ(Device(0), k.release) << "release " << k.button;
    }
    // Shift is the daemon's: nothing of it, and the shifted layer decides.
    MapButton(13, 5);  // shifted button 1: application button 5
    EXPECT_EQ(Device(1u << 3), "");
    EXPECT_EQ(Device(0), "");
    EXPECT_EQ(Device(1u << 1), "K4=1 SYN");
}

// Sums over a run of motion frames: hi-res units and legacy clicks per wheel.
struct Wheels {
    int hiRes[2] = {0, 0}, clicks[2] = {0, 0}, frames = 0;
    bool operator==(const Wheels&) const = default;
};

void Add(Wheels& w, const EvdevFrame& f)
{
    if (f.count == 0)
        return;
    w.frames++;
    EXPECT_EQ(f.events[static_cast<size_t>(f.count - 1)].type, EV_SYN);
    for (int i = 0; i + 1 < f.count; i++) {
        const EvdevInput& e = f.events[static_cast<size_t>(i)];
        EXPECT_EQ(e.type, EV_REL);
        switch (e.code) {
        case REL_WHEEL_HI_RES: w.hiRes[0] += e.value; break;
        case REL_HWHEEL_HI_RES: w.hiRes[1] += e.value; break;
        case REL_WHEEL: w.clicks[0] += e.value; break;
        case REL_HWHEEL: w.clicks[1] += e.value; break;
        default: ADD_FAILURE() << "code " << e.code;
        }
    }
}

UdEvent Push(int32_t tx, int32_t tz, int32_t period, int32_t rotation = 0)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_MOTION;
    ev.axes[0] = tx;
    ev.axes[2] = tz;
    ev.axes[3] = rotation;
    ev.period = period;
    return ev;
}

UdEvent Rest()
{
    UdEvent ev{};
    ev.kind = UD_EVENT_MOTION_REST;
    return ev;
}

// One wheel unit is 6800 shaped-value milliseconds; a click 120 units.
TEST_F(EvdevMapTest, ScrollSteps)
{
    struct Case {
        const char* what;
        std::vector<UdEvent> events;
        Wheels sum;
    } cases[] = {
        {"pushing away scrolls up, a click per 120", std::vector<UdEvent>(12, Push(0, -6800, 10)), {{120, 0}, {1, 0}, 12}},
        {"pulling scrolls down", std::vector<UdEvent>(13, Push(0, 6800, 10)), {{-130, 0}, {-1, 0}, 13}},
        {"right scrolls right", {Push(6800, 0, 10)}, {{0, 10}, {0, 0}, 1}},
        {"fractions carry: 17 x 1600 is 4 units", std::vector<UdEvent>(17, Push(0, -100, 16)), {{4, 0}, {0, 0}, 4}},
        {"a rest drops the fraction",
         {Push(0, -100, 16), Push(0, -100, 16), Push(0, -100, 16), Rest(), Push(0, -100, 16), Push(0, -100, 16),
          Push(0, -100, 16)},
         {{0, 0}, {0, 0}, 0}},
        {"a long pause counts as 50 ms", {Push(0, -6800, 4000)}, {{50, 0}, {0, 0}, 1}},
        {"no period: a packet of the line's pace", {Push(0, -6800, 0)}, {{17, 0}, {0, 0}, 1}},
        {"rotations scroll nothing", {Push(0, 0, 16, 30000)}, {{0, 0}, {0, 0}, 0}},
        {"rest writes nothing", {Rest()}, {{0, 0}, {0, 0}, 0}},
    };
    for (const Case& k : cases) {
        EvdevScroll s{};
        Wheels w;
        for (const UdEvent& ev : k.events)
            Add(w, EvdevScrollFrame(s, ev));
        EXPECT_EQ(w, k.sum) << k.what << ": " << w.hiRes[0] << "/" << w.clicks[0] << " " << w.hiRes[1] << "/"
                            << w.clicks[1] << " in " << w.frames;
    }
}

// The legacy clicks follow the accumulated high-resolution units, and a
// turn the other way starts them afresh.
TEST_F(EvdevMapTest, LegacyClicksFollowTheAccumulatedUnits)
{
    EvdevScroll s{};
    Wheels w;
    for (int i = 0; i < 6; i++)
        Add(w, EvdevScrollFrame(s, Push(0, -6800, 10)));  // 60 units up
    Add(w, EvdevScrollFrame(s, Rest()));
    for (int i = 0; i < 6; i++)
        Add(w, EvdevScrollFrame(s, Push(0, -6800, 10)));  // 120 across the rest: a click
    EXPECT_EQ(w.clicks[0], 1);
    for (int i = 0; i < 6; i++)
        Add(w, EvdevScrollFrame(s, Push(0, -6800, 10)));  // 60 more up
    for (int i = 0; i < 6; i++)
        Add(w, EvdevScrollFrame(s, Push(0, 6800, 10)));  // 60 down: not the 60 up undone into a click
    EXPECT_EQ(w.clicks[0], 1);
    EXPECT_EQ(w.hiRes[0], 120);
    for (int i = 0; i < 6; i++)
        Add(w, EvdevScrollFrame(s, Push(0, 6800, 10)));  // 120 down since the turn
    EXPECT_EQ(w.clicks[0], 0);
}

TEST_F(EvdevMapTest, DeviceNames)
{
    UdDevInfo k520{};
    k520.type = UD_TYPE_K520;
    snprintf(k520.model, sizeof k520.model, "Kinetrope K520");
    EXPECT_EQ(EvdevDeviceName(k520), "Kinetrope K520 XTR");
    UdDevInfo k210{};
    k210.type = UD_TYPE_K210;
    snprintf(k210.model, sizeof k210.model, "Kinetrope K210B");
    EXPECT_EQ(EvdevDeviceName(k210), "Kinetrope K210B");
}

}  // namespace
