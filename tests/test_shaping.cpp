// SPDX-License-Identifier: MIT
// The shaping record's operations without a display: the shift function's
// states as the device buttons, the shift lock and the button map move them,
// and the switch rules of the filter mask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "builtins.h"
#include "shaping.h"
#include "tlfilter.h"
#include "uifilter.h"
#include "uihooks.h"

namespace {

using S = ShiftState;
// The device class that SetUp stores in shaping.deviceClass; Map writes this class's row of
// buttonUser, and ShiftAvailable is asked about it.
const int d = TL_DEVICE_K520XTR;

// These counters are bumped by the hooks and the beep function installed in SetUp. They are zeroed
// there, so each test counts only its own events.
int beeps = 0, redraws = 0, messages = 0;

struct Shaped : ::testing::Test {
    void SetUp() override
    {
        uiHooks = UiNoHooks();
        uiHooks.updateActiveScreen = [] { redraws++; };
        uiHooks.showMessage = [](int) { messages++; };
        ShapingReset();
        TlInitConfigStructure(&shaping.config);
        shaping.deviceClass = d;
        shaping.beepEnabled = 1;
        shaping.ctlFunc.beep = [](const char*) {
            beeps++;
            return 0;
        };
        // The counters are cleared last, so nothing done while resetting and initialising the
        // config is counted.
        beeps = redraws = messages = 0;
    }
    void TearDown() override
    {
        // Shaping and the hooks are reset again, so the next test starts from the defaults
        // whatever this one changed.
        ShapingReset();
        uiHooks = UiNoHooks();
    }

    // Button b's entry (1..24) runs built-in function `number`.
    void Map(int b, int number)
    {
        // Grows buttonNumbers by one entry, zeroes it and sets its function number. It then points
        // button b's user entry at that entry by index. For example, from an empty map, Map(11,
        // FN_SHIFT) fills entry 0 and sets buttonUser[d][10] to {TL_TYPE_NUMBER, 0, 0, 0}; the
        // next Map fills entry 1.
        TlConfig& c = shaping.config;
        const size_t n = static_cast<size_t>(c.numButtonNumbers + 1);
        auto* grown = static_cast<TlFunctionEntry*>(realloc(c.buttonNumbers, n * sizeof(TlFunctionEntry)));
        // On failure the assertion returns from Map before buttonNumbers is replaced, so the old
        // block stays owned by the config.
        ASSERT_NE(grown, nullptr);
        c.buttonNumbers = grown;
        TlFunctionEntry& f = c.buttonNumbers[c.numButtonNumbers];
        std::memset(&f, 0, sizeof f);
        f.number = number;
        // Buttons are numbered from 1, so button b is slot b - 1. The index is taken before the
        // count grows, so it names the entry just written.
        c.buttonUser[d][b - 1] = {TL_TYPE_NUMBER, c.numButtonNumbers, 0, 0};
        c.numButtonNumbers++;
    }
    // Press and release of device button b; the release's filter result.
    int Click(int b)
    {
        // The press sets bit b of the button mask, so button 11 is bit 11. The release is an event
        // with no bits set, and only its filter result is returned.
        UdEvent ev{};
        ev.kind = UD_EVENT_BUTTON;
        ev.buttons = static_cast<int32_t>(1u << b);
        UdUiFilter(&ev);
        ev = UdEvent{};
        ev.kind = UD_EVENT_BUTTON;
        return UdUiFilter(&ev);
    }
};

TEST(ShiftTransitions, EveryStateUnderEveryEvent)
{
    // Each row gives, for one starting state, the state after each kind of event. Shifted must
    // hold exactly for Held and Locked.
    struct Case {
        S from, shiftButton, otherButton, mappingWithShift, mappingWithout;
    } const cases[] = {
        {S::Off, S::Held, S::Off, S::Off, S::Unavailable},
        {S::Held, S::Locked, S::Off, S::Held, S::Unavailable},
        {S::Locked, S::Off, S::Locked, S::Locked, S::Unavailable},
        {S::Unavailable, S::Unavailable, S::Unavailable, S::Off, S::Unavailable},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.from));
        EXPECT_EQ(AfterShiftButton(k.from), k.shiftButton);
        EXPECT_EQ(AfterOtherButton(k.from), k.otherButton);
        EXPECT_EQ(AfterMapping(k.from, true), k.mappingWithShift);
        EXPECT_EQ(AfterMapping(k.from, false), k.mappingWithout);
        EXPECT_EQ(Shifted(k.from), k.from == S::Held || k.from == S::Locked);
    }
    // Shift lock and loading give a state that does not depend on the previous one.
    EXPECT_EQ(AfterShiftLock(true), S::Locked);
    EXPECT_EQ(AfterShiftLock(false), S::Off);
    EXPECT_EQ(AfterLoad(true), S::Off);
    EXPECT_EQ(AfterLoad(false), S::Unavailable);
}

TEST_F(Shaped, ShiftButtonCyclesBeepsWhenShiftingAndShiftsTheNextButton)
{
    // Button 11 runs the shift function on both layers, so it also acts while shifted. Button 1
    // gives translations unshifted and rotations shifted.
    Map(11, FN_SHIFT);
    Map(11 + kShiftedLayer, FN_SHIFT);  // shifted, B still releases shift
    Map(1, FN_TRANSLATIONS);
    Map(1 + kShiftedLayer, FN_ROTATIONS);
    // All motion is switched on first, so the group each click turns off can be seen missing from
    // the mask.
    shaping.config.currentHighPassMask = kFilterAllMotion;
    ASSERT_TRUE(ShiftAvailable(shaping.config, d));
    // Loading with a shift button present starts at Off, as the transition table shows.
    shaping.shiftState = AfterLoad(true);

    struct Step {
        int button;
        S after;
        int beeps;  // beeps of this click
        int groupOff;  // the group the click turned off, or 0
    } const steps[] = {
        {11, S::Held, 1, 0},
        {1, S::Off, 0, kFilterRotations},     // shifted: rotations, one shot
        {1, S::Off, 0, kFilterTranslations},  // unshifted: translations (rotations come back)
        {11, S::Held, 1, 0},
        {11, S::Locked, 1, 0},
        {1, S::Locked, 0, kFilterRotations},  // locked: rotations again, and shift stays
        {11, S::Off, 0, 0},
    };
    // Beeps are counted per click as a difference. Steps with groupOff 0 skip the mask check.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "button " << s.button);
        const int before = beeps;
        Click(s.button);
        EXPECT_EQ(shaping.shiftState, s.after);
        EXPECT_EQ(beeps - before, s.beeps);
        if (s.groupOff) {
            EXPECT_FALSE(shaping.config.currentHighPassMask & s.groupOff);
        }
    }
}

TEST_F(Shaped, WithoutAShiftButtonShiftStaysUnavailable)
{
    // Only the shifted-layer slot is mapped. That slot alone makes shift available, and clearing
    // it leaves no shift function on the device.
    Map(1 + kShiftedLayer, FN_SHIFT);
    EXPECT_TRUE(ShiftAvailable(shaping.config, d)) << "the shifted layer counts";
    shaping.config.buttonUser[d][kShiftedLayer] = {TL_TYPE_UNDEFINED, 0, 0, 0};
    EXPECT_FALSE(ShiftAvailable(shaping.config, d));
    // While shift is Unavailable, a click on a non-shift button leaves it Unavailable.
    shaping.shiftState = AfterLoad(false);
    Map(11, FN_TRANSLATIONS);
    Click(11);
    EXPECT_EQ(shaping.shiftState, S::Unavailable);
    // Switching the shift lock on beeps once; switching it off adds no beep.
    beeps = 0;
    ShapingSetShiftLock(true);
    EXPECT_EQ(shaping.shiftState, S::Locked);
    EXPECT_EQ(beeps, 1);
    ShapingSetShiftLock(false);
    EXPECT_EQ(shaping.shiftState, S::Off);
    EXPECT_EQ(beeps, 1);
}

// The group switches never leave translations and rotations both off.
TEST_F(Shaped, GroupSwitchRules)
{
    // Each case starts from its own mask with configModified cleared. The switch call must return
    // 1, leave the expected mask, beep the given number of times and mark the config modified.
    constexpr int T = kFilterTranslationGroup, R = kFilterRotationGroup, D = kFilterDominant;
    struct Case {
        int mask, which, on, after, beeps;
    } const cases[] = {
        {T | R, 0, 0, R, 0},          // translations off
        {R, 1, 0, T, 0},              // rotations off with translations off: translations come back
        {T, 0, 0, R, 0},              // and the other way round
        {R, 0, 1, T | R, 1},          // on: the whole group, with a beep
        {T | R, 2, 1, T | R | D, 1},  // dominant axis
        {T | R | D, 2, 0, T | R, 0},
        {T | R, 3, 1, T | R, 0},      // rotate about a line segment: the mask stays
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << k.mask << " switch " << k.which << " on " << k.on);
        shaping.config.currentHighPassMask = k.mask;
        shaping.configModified = 0;
        const int before = beeps;
        EXPECT_EQ(UiKtFilt_CheckSetFilter(k.which, k.on), 1);
        EXPECT_EQ(shaping.config.currentHighPassMask, k.after);
        EXPECT_EQ(beeps - before, k.beeps);
        EXPECT_EQ(shaping.configModified, 1);
    }
    // The last case switched 3 on, which set the line-segment bit; switching 3 off clears it.
    EXPECT_TRUE(shaping.config.bitFieldUser & kUserLineSegment);
    UiKtFilt_CheckSetFilter(3, 0);
    EXPECT_FALSE(shaping.config.bitFieldUser & kUserLineSegment);
}

TEST_F(Shaped, AxisSwitchesKeepOneAxisAndTheirGroups)
{
    // With axis 0 as the only axis, turning it off is refused: the call returns 0, shows one
    // message and leaves the mask as it was.
    shaping.config.currentHighPassMask = kFilterTranslations | FilterAxisBit(0);
    EXPECT_EQ(UiKtFilt_CheckSetAxis(0, 0), 0) << "the last axis stays";
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(shaping.config.currentHighPassMask, kFilterTranslations | FilterAxisBit(0));

    // Turning on rotation axis 3 also turns on the rotation group. Then removing axis 0 leaves no
    // translation axis, so the translation group is dropped too.
    EXPECT_EQ(UiKtFilt_CheckSetAxis(3, 1), 1);
    EXPECT_EQ(shaping.config.currentHighPassMask,
              kFilterTranslations | kFilterRotations | FilterAxisBit(0) | FilterAxisBit(3));
    EXPECT_EQ(UiKtFilt_CheckSetAxis(0, 0), 1);
    EXPECT_EQ(shaping.config.currentHighPassMask, kFilterRotations | FilterAxisBit(3))
        << "no translation axis left: the translation group goes off";
}

TEST(SensitivitySteps, StepOneIsTheUnitFactorAndTheSliderEndsMeetTheFactors)
{
    // The slider ends map to the factors 1/64 and 64, the lowest step maps to 1/128, and step one
    // maps to 1.
    EXPECT_EQ(UiKt_SliderToScaleFactor(kSensStepOne), 1.0f);
    EXPECT_EQ(UiKt_SliderToScaleFactor(kSensStepLowest), 1.0f / 128);
    EXPECT_EQ(UiKt_SliderToScaleFactor(kSensStepMin), 1.0f / 64);
    EXPECT_EQ(UiKt_SliderToScaleFactor(kSensStepMax), 64.0f);
    // Converting each step in range to a factor and back must give the same step.
    for (int step = kSensStepMin; step <= kSensStepMax; step++)
        EXPECT_EQ(UiKt_ScaleFactorToSlider(UiKt_SliderToScaleFactor(step)), step);
    // Factors between steps round up, factors below the range clamp to the minimum, and factors
    // above it give one past the maximum.
    EXPECT_EQ(UiKt_ScaleFactorToSlider(0.75f), kSensStepOne) << "between steps: the one above";
    EXPECT_EQ(UiKt_ScaleFactorToSlider(1.0f / 1000), kSensStepMin);
    EXPECT_EQ(UiKt_ScaleFactorToSlider(100.0f), kSensStepMax + 1);
}

}  // namespace
