// SPDX-License-Identifier: MIT
// The motion pipeline and the button functions under a configuration built
// in process, with the daemon core alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "configdefault.h"
#include "configoptions.h"
#include "shaping.h"
#include "uifilter.h"
#include "uihooks.h"

namespace {

// Records what the filter calls out through the callbacks below; SetUp empties them before each
// test.
std::vector<std::string> sent;  // keystroke texts through the send service
std::vector<std::string> beeps;
int rezeros;

// Only key events are recorded, by their text; every event is accepted with 0.
int SendEvent(UdEvent* ev)
{
    if (ev->kind == UD_EVENT_KEY)
        sent.emplace_back(UdEventText(ev));
    return 0;
}
int Beep(const char* pattern) { beeps.emplace_back(pattern); return 0; }
int Rezero() { rezeros++; return 0; }

struct FilterTest : ::testing::Test {
    // A reference into shaping.config, so whatever a test writes through c is what the filter
    // reads.
    TlConfig& c = shaping.config;
    const int d = TL_DEVICE_K520XTR;

    void SetUp() override
    {
        ShapingReset();
        uiHooks = UiNoHooks();  // no panel
        ShapingDefaultOptions();
        shaping.deviceClass = d;
        InitDefaultConfig(&c);
        shaping.shiftState = ShiftState::Off;
        shaping.ctlFunc.sendEvent = SendEvent;
        shaping.ctlFunc.beep = Beep;
        shaping.ctlFunc.rezero = Rezero;
        UdUiSetOrientation = 0;
        sent.clear();
        beeps.clear();
        rezeros = 0;
        // Runs last so the filter's held-button word starts at zero and the first press of a test
        // is a change.
        Buttons(0);  // no button held
    }
    void TearDown() override { TlFreeConfigStructure(&c); }

    std::vector<int> Motion(std::vector<int> in)
    {
        UdEvent ev{};
        ev.kind = UD_EVENT_MOTION;
        for (int i = 0; i < 6; i++)
            ev.axes[i] = in[static_cast<size_t>(i)];
        EXPECT_EQ(UdUiFilter(&ev), 0);
        return std::vector<int>(ev.axes, ev.axes + 6);
    }
    // The device's button word changes to `buttons`: the filter's result and the event.
    std::pair<int, UdEvent> Buttons(uint32_t buttons)
    {
        UdEvent ev{};
        ev.kind = UD_EVENT_BUTTON;
        ev.buttons = static_cast<int32_t>(buttons);
        // The whole button word goes in, not a delta; presses and releases come back in the
        // event's pressed and released fields.
        int rc = UdUiFilter(&ev);
        return {rc, ev};
    }
    // Press and release of device button n: the two results and events.
    std::pair<std::pair<int, UdEvent>, std::pair<int, UdEvent>> Click(int n)
    {
        // A press is a word with only bit n, so Click(n) drives device button n, and 31 reaches
        // the top bit.
        auto down = Buttons(1u << n);
        auto up = Buttons(0);
        return {down, up};
    }
    void MapButton(int button, int number)
    {
        // Reuses the last entry already carrying the number, otherwise appends a zeroed one
        // labelled F<number>.
        TlFunctionEntry* f = c.buttonNumbers;
        int index = -1;
        for (int i = 0; i < c.numButtonNumbers; i++)
            if (f[i].number == number)
                index = i;
        if (index < 0) {
            c.buttonNumbers = static_cast<TlFunctionEntry*>(realloc(c.buttonNumbers, sizeof(TlFunctionEntry) * (c.numButtonNumbers + 1)));
            c.buttonNumbers[c.numButtonNumbers] = TlFunctionEntry{};
            c.buttonNumbers[c.numButtonNumbers].number = number;
            snprintf(c.buttonNumbers[c.numButtonNumbers].label, 32, "F%d", number);
            index = c.numButtonNumbers++;
        }
        c.buttonUser[d][button - 1] = {TL_TYPE_NUMBER, index, 0, 0};
    }
    float Overall() const { return c.currentSens[d][6]; }
};

TEST_F(FilterTest, MotionPipeline)
{
    struct Case {
        const char* what;
        int mask;
        uint32_t bits;
        float overall, axis0;
        std::vector<int> in, out;
    } cases[] = {
        {"all on", 0x7F8, 0, 1, 1, {1, -2, 3, -4, 5, -6}, {1, -2, 3, -4, 5, -6}},
        {"clamped", 0x7F8, 0, 2, 1, {20000, -20000, 0, 0, 0, 0}, {32766, -32766, 0, 0, 0, 0}},
        {"truncated", 0x7F8, 0, 0.5f, 1, {3, -3, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 0}},
        {"axis factor", 0x7F8, 0, 1, 4, {3, 3, 0, 0, 0, 0}, {12, 3, 0, 0, 0, 0}},
        {"translations off", 0x7F0, 0, 1, 1, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 4, 5, 6}},
        {"rotations off", 0x7E8, 0, 1, 1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 0, 0, 0}},
        {"TY off", 0x7B8, 0, 1, 1, {1, 2, 3, 4, 5, 6}, {1, 0, 3, 4, 5, 6}},
        {"exchange first", 0x7B8, 0x80, 1, 1, {1, 2, 3, 4, 5, 6}, {1, 0, 2, 4, 5, 6}},
        {"dominant", 0x7F9, 0, 1, 1, {100, -300, 300, 0, 0, 0}, {0, -300, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        // Mask bits as the cases use them: 0x01 dominant axis, 0x08 translations, 0x10 rotations,
        // 0x20 to 0x400 TX, TY, TZ, RX, RY, RZ.
        c.currentHighPassMask = k.mask;
        c.bitFieldUser = k.bits;
        c.currentSens[d][6] = k.overall;
        c.currentSens[d][0] = k.axis0;
        // Worked: overall 2 takes 20000 to 40000, clamped to 32766; 0.5 takes 3 to 1.5, kept as 1;
        // axis factor 4 gives 12 on axis 0 only; bit 0x80 exchanges Y and Z before TY is masked,
        // so Z's 3 is lost and Y's 2 moves to Z; dominant keeps -300, the first of two equal
        // magnitudes.
        EXPECT_EQ(Motion(k.in), k.out) << k.what;
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(FilterTest, CatiaModeTurnsRotationsIntoKeys)
{
    c.bitFieldUser = 0x40;
    // With this bit rotations never pass, whatever their sign, while translations do; the two key
    // texts at the end are all the three calls send.
    EXPECT_EQ(Motion({7, 0, 0, 0, -5, 2}), (std::vector<int>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Motion({0, 0, 0, 9, 0, 0}), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Motion({1, 0, 0, 0, 0, 0}), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent, (std::vector<std::string>{"<Alt_L><Down>", "<Alt_L><Up>"}));
}

TEST_F(FilterTest, SliderConversions)
{
    struct {
        float factor;
        int step;
    } toSlider[] = {{0.01f, 1}, {1.0f, 7}, {0.7f, 7}, {1.5f, 8}, {64, 13}, {65, 14}, {1.0f / 64, 1}, {0.02f, 2}};
    // Steps are powers of two around step 7: 7 is 1, 13 is 64 and 0 is 1/128, and 65 goes one past
    // to 14.
    for (auto& t : toSlider)
        EXPECT_EQ(UiKt_ScaleFactorToSlider(t.factor), t.step) << t.factor;
    EXPECT_EQ(UiKt_SliderToScaleFactor(0), 0.0078125f);
    EXPECT_EQ(UiKt_SliderToScaleFactor(7), 1.0f);
    EXPECT_EQ(UiKt_SliderToScaleFactor(13), 64.0f);
}

TEST_F(FilterTest, RenumberedMacroAndUnmappedButtons)
{
    MapButton(3, 3);
    auto [down, up] = Click(3);
    EXPECT_EQ(down.first, 0);
    EXPECT_EQ(down.second.pressed, 1 << 3);
    EXPECT_EQ(up.first, 0);
    EXPECT_EQ(up.second.released, 1 << 3);

    c.buttonCharacters = static_cast<TlFunctionEntry*>(calloc(1, sizeof(TlFunctionEntry)));
    c.numButtonCharacters = 1;
    strcpy(c.buttonCharacters[0].keys, "<Control_L>c<Return>");
    c.buttonUser[d][3] = {TL_TYPE_CHARACTERS, 0, 0, 0};
    auto [press, release] = Click(4);
    EXPECT_EQ(press.first, 10) << "nothing on press";
    EXPECT_EQ(release.first, 0);
    // The key text replaces the button event only on release.
    EXPECT_EQ(release.second.kind, UD_EVENT_KEY);
    EXPECT_STREQ(UdEventText(&release.second), "<Control_L>c<Return>");

    c.buttonUser[d][4] = {TL_TYPE_UNDEFINED, 0, 0, 0};
    EXPECT_EQ(Click(5).first.first, 6) << "an unmapped button delivers nothing";
    auto [b31, r31] = Click(31);
    EXPECT_EQ(b31.first, 0);
    EXPECT_EQ(b31.second.pressed, static_cast<int32_t>(1u << 31));
    c.buttonUser[d][5] = {TL_TYPE_NUMBER, 99, 0, 0};  // outside the table: undefined
    EXPECT_EQ(Click(6).first.first, 6);
    MapButton(7, 45);  // a number without action goes on unchanged
    EXPECT_EQ(Click(7).first.first, 0);
}

TEST_F(FilterTest, ShiftLayer)
{
    // Button 11 carries the shift function; shifted button 1 (entry 13) is TX only.
    ASSERT_EQ(c.buttonNumbers[c.buttonUser[d][10].index].number, 28);
    // The release result is 6, and one click leaves the shift held, not locked.
    EXPECT_EQ(Click(11).second.first, 6);
    EXPECT_EQ(shaping.shiftState, ShiftState::Held);
    Click(1);
    EXPECT_EQ(c.currentHighPassMask & 0x7E0, 0x20) << "TX only, from the shifted layer";
    EXPECT_EQ(shaping.shiftState, ShiftState::Off) << "one shot";
    Click(11);
    Click(11);
    EXPECT_EQ(shaping.shiftState, ShiftState::Locked) << "shift lock";
    // A locked shift survives use, and a second TX only toggles the isolation back off.
    Click(1);
    EXPECT_EQ(shaping.shiftState, ShiftState::Locked);
    EXPECT_EQ(c.currentHighPassMask & 0x7E0, 0x7E0) << "TX only again restores";
    Click(11);
    EXPECT_EQ(shaping.shiftState, ShiftState::Off);
}

TEST_F(FilterTest, SensitivitySteps)
{
    // Buttons 5 and 6: decrease and increase sensitivity.
    EXPECT_EQ(Overall(), 1.0f);
    // Each click of button 5 halves the factor down to a floor of 1/128; twenty clicks of 6 double
    // it up to a ceiling of 64.
    Click(5);
    EXPECT_EQ(Overall(), 0.5f);
    for (int i = 0; i < 10; i++)
        Click(5);
    EXPECT_EQ(Overall(), 1.0f / 128);
    for (int i = 0; i < 20; i++)
        Click(6);
    EXPECT_EQ(Overall(), 64.0f);
    // 0.7 shows on the slider as step 7 (1.0), so one step up gives 2.0, not 1.4.
    c.currentSens[d][6] = 0.7f;
    Click(6);
    EXPECT_EQ(Overall(), 2.0f);
    // Factors only a file can give never step the wrong way.
    struct Case {
        float from;
        int button;
        float to;
    } cases[] = {{100.0f, 6, 100.0f}, {100.0f, 5, 64.0f}, {1.0f / 256, 5, 1.0f / 256},
                 {1.0f / 256, 6, 1.0f / 64}, {1.0f / 128, 6, 1.0f / 64}};
    // Out-of-range factors: 100 cannot go up and drops to 64; 1/256 cannot go down and goes up to
    // 1/64 directly.
    for (const Case& k : cases) {
        c.currentSens[d][6] = k.from;
        Click(k.button);
        EXPECT_EQ(Overall(), k.to) << k.from << " button " << k.button;
    }
    // 37 beeps is one per click of 5 or 6 so far, 1 + 10 + 20 + 1 + 5, including clicks that left
    // the factor alone.
    EXPECT_EQ(beeps.size(), 37u);
    ShapingApplyCommandArgs("-x-nobeepy");
    Click(6);
    EXPECT_EQ(beeps.size(), 37u) << "-nobeep, even inside another word";
}

TEST_F(FilterTest, SingleAxisPanAndZoom)
{
    c.currentHighPassMask = 0x7F9;  // with the dominant axis
    shaping.shiftState = ShiftState::Locked;        // shifted: 1* to 6* are TX to RZ only
    // Shifted 1 keeps the translations group and the dominant bit with TX alone.
    Click(1);
    EXPECT_EQ(c.currentHighPassMask, 0x20 | 0x08 | 0x01);
    Click(2);
    EXPECT_EQ(c.currentHighPassMask, 0x40 | 0x08 | 0x01) << "the next axis isolated instead";
    // A second click of the isolated axis gives back the mask saved before the first.
    Click(2);
    EXPECT_EQ(c.currentHighPassMask, 0x7F9);
    shaping.shiftState = ShiftState::Off;

    Click(7);  // pan only
    // Pan only clears TZ, every rotation and the rotations group (0x790) and sets TX, TY and
    // translations (0x68): 0x7F9 becomes 0x69.
    EXPECT_EQ(c.currentHighPassMask, (0x7F9 & ~0x790) | 0x68);
    Click(8);  // zoom only, straight from pan only
    EXPECT_EQ(c.currentHighPassMask & 0x7F8, 0x88);
    // The saved mask is the one from before pan only, so switching from pan to zoom does not lose
    // it.
    Click(8);
    EXPECT_EQ(c.currentHighPassMask, 0x7F9) << "back to before pan only";
}

TEST_F(FilterTest, RezeroGroupsAndRestore)
{
    shaping.shiftState = ShiftState::Locked;
    Click(8);  // 8*: rezero
    EXPECT_EQ(rezeros, 1);
    shaping.shiftState = ShiftState::Off;
    Click(1);  // translations off
    EXPECT_EQ(c.currentHighPassMask & 0xE8, 0);
    Click(2);  // rotations off too: translations come back first
    // Rotations off while translations are off brings translations back, leaving only them: 0xE8.
    EXPECT_EQ(c.currentHighPassMask & 0x7F8, 0xE8);
    Click(3);  // dominant axis
    EXPECT_EQ(c.currentHighPassMask & 1, 1);
    shaping.configModified = 0;
    c.currentSens[d][6] = 8;
    // Button 9 restores the default mask and overall factor but leaves the button map.
    Click(9);  // restore defaults
    EXPECT_EQ(c.currentHighPassMask, TL_DEFAULT_HIGH_PASS);
    EXPECT_EQ(Overall(), 1.0f);
    EXPECT_EQ(c.buttonUser[d][10].index, 10) << "the map is kept";
}

TEST_F(FilterTest, HandednessUnlessFixed)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_HANDEDNESS;
    ev.value = 1;
    EXPECT_EQ(UdUiFilter(&ev), 0);
    EXPECT_EQ(shaping.rightHanded, 1);
    // -left fixes the hand, so a later right-handed event leaves rightHanded 0.
    ShapingApplyCommandArgs("kinetroped -left ");
    ev.value = 1;
    UdUiFilter(&ev);
    EXPECT_EQ(shaping.rightHanded, 0);
}

}  // namespace
