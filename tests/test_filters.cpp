// SPDX-License-Identifier: MIT
// The Sensitivity and Filters screen on a real server, pressed and dragged
// with real pointer input: its switches and sliders change the filter bit
// set and the sensitivities in force at once, and never leave every axis off.
#include "panel_fixture.h"

#include <X11/extensions/XTest.h>
#include <Xm/MessageB.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>

#include <algorithm>

#include "screenshot.h"
#include "uidialogs.h"
#include "uifilter.h"
#include "uikt.h"

using namespace qrvtest;

namespace {

constexpr int kAllOn = 0x7F8;  // both groups and the six axes

const char* const kAxisNames[6] = {"translationsXToggle", "translationsYToggle", "translationsZToggle",
                                   "rotationsXToggle",    "rotationsYToggle",    "rotationsZToggle"};

struct Filters : PanelTest {
    bool Open(std::vector<std::string> options = {})
    {
        if (!Start(std::move(options)))
            return false;
        More();
        Click(UiKtTab(UI_SCREEN_FILTERS));
        return UdUi_data.activeScreen == UI_SCREEN_FILTERS;
    }
    Widget Axis(int a) { return W(std::string("*mainFilterForm*") + kAxisNames[a]); }
    Widget Scale(const char* name) { return W(std::string("*mainFilterForm*") + name); }
    int& Mask() { return shaping.config.currentHighPassMask; }
    float* Sens() { return shaping.config.currentSens[shaping.deviceClass]; }
    // Shows the screen again from the configuration, by way of another tab.
    void Reselect()
    {
        Click(UiKtTab(UI_SCREEN_GENERAL));
        Click(UiKtTab(UI_SCREEN_FILTERS));
    }
    std::string Message()
    {
        Widget d = UiErrorDialog();
        return XtIsManaged(d) ? gui::Message(d) : "";
    }
    void DismissMessage() { Click(XmMessageBoxGetChild(UiErrorDialog(), XmDIALOG_OK_BUTTON)); }

    // Drags a scale's slider with the pointer to `value`: a press on the
    // slider, small moves while the button is held, then (when `release`)
    // the release. Each move is served before the next, as a hand gives it time.
    void Drag(Widget scale, int value, bool release = true)
    {
        WidgetList children = nullptr;
        Cardinal n = 0;
        XtVaGetValues(scale, XmNchildren, &children, XmNnumChildren, &n, nullptr);
        Widget bar = nullptr;
        for (Cardinal i = 0; i < n; i++)
            if (XtIsSubclass(children[i], xmScrollBarWidgetClass))
                bar = children[i];
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(Until([&] { return gui::Viewable(bar); }));
        int min = 0, max = 0, at = 0, size = 0;
        Dimension width = 0, height = 0, highlight = 0, shadow = 0;
        XtVaGetValues(bar, XmNminimum, &min, XmNmaximum, &max, XmNvalue, &at, XmNsliderSize, &size, XmNwidth,
                      &width, XmNheight, &height, XmNhighlightThickness, &highlight, XmNshadowThickness, &shadow,
                      nullptr);
        const double inner = width - 2.0 * (highlight + shadow);
        const double scaleOf = inner / (max - min);
        const int thumb = static_cast<int>(highlight + shadow + (at - min + size / 2.0) * scaleOf);
        Position x = 0, y = 0;
        XtTranslateCoords(bar, static_cast<Position>(thumb), static_cast<Position>(height / 2), &x, &y);

        Display* d = XtDisplay(scale);
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, 300);
        gui::Settle(app);
        int now = 0;
        XmScaleGetValue(scale, &now);
        const int step = value > now ? 2 : -2;
        for (int moves = 0; now != value && moves < 500; moves++) {
            x = static_cast<Position>(x + step);
            XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
            gui::Settle(app);
            XmScaleGetValue(scale, &now);
        }
        EXPECT_EQ(now, value) << XtName(scale);
        if (release) {
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            gui::Settle(app);
        }
    }
    void Release()
    {
        XTestFakeButtonEvent(UdUi_data.display, 1, False, CurrentTime);
        gui::Settle(app);
    }
};

TEST_F(Filters, ShowsTheSettingsInForce)
{
    ASSERT_TRUE(Open());
    for (int a = 0; a < 6; a++) {
        EXPECT_TRUE(gui::Set(Axis(a))) << a;
        EXPECT_EQ(gui::Label(Axis(a)), std::string(1, "XYZ"[a % 3]) + " ON");
    }
    EXPECT_EQ(gui::Label(W("*translationsToggle")), "Translations ON");
    EXPECT_EQ(gui::Label(W("*axisRotationsToggle")), "Rotations ON");
    EXPECT_FALSE(gui::Set(W("*reverseAxisToggle")));
    EXPECT_EQ(gui::Label(W("*reverseAxisToggle")), "Reverse Y and Z Translations OFF");
    for (const char* s : {"panningScale", "rotationsScale", "zoomingScale"}) {
        int v = 0;
        XmScaleGetValue(Scale(s), &v);
        EXPECT_EQ(v, 7) << s;
    }
    EXPECT_EQ(gui::Label(W("*sensLabel")), "Advanced Sensitivity");
    EXPECT_EQ(gui::Label(W("*rotationsMainLabel")), "Rotations");
    EXPECT_EQ(gui::Label(W("*zoomingMaxLabel")), "Max");

    // Where things stand: the rotations half right of the middle, each
    // group switch under its X, each slider's labels under its ends.
    Widget frame = W("*axisFiltersForm");
    Dimension frameWidth = 0;
    XtVaGetValues(frame, XmNwidth, &frameWidth, nullptr);
    EXPECT_GE(RootX(W("*axisRotationsForm")), RootX(frame) + frameWidth / 2 + 20);
    EXPECT_LT(RootX(Axis(2)), RootX(W("*axisRotationsForm")));
    EXPECT_EQ(RootX(W("*translationsToggle")), RootX(Axis(0)));
    EXPECT_GT(RootY(W("*translationsToggle")), RootY(Axis(0)));
    EXPECT_EQ(RootY(Axis(1)), RootY(Axis(0)));
    EXPECT_EQ(RootX(W("*panMinLabel")), RootX(Scale("panningScale")));
    EXPECT_LT(RootY(W("*rotationsScale")), RootY(W("*zoomingScale")));
    EXPECT_GT(RootY(W("*reverseAxisToggle")), RootY(W("*translationsToggle")));
    Picture("panel-filters-left", 880, 650);

    // What a file gave: two translation axes and every rotation off, the
    // rotations' factors apart, Y and Z exchanged.
    Mask() = 0x008 | 0x020;
    float* s = Sens();
    s[0] = 64, s[2] = 1.0f / 64, s[3] = 4, s[4] = 0.5f, s[5] = 64;
    shaping.config.bitFieldUser |= 0x80;
    Reselect();
    const bool on[6] = {true, false, false, false, false, false};
    for (int a = 0; a < 6; a++) {
        EXPECT_EQ(gui::Set(Axis(a)), on[a]) << a;
        EXPECT_EQ(gui::Label(Axis(a)), std::string(1, "XYZ"[a % 3]) + (on[a] ? " ON" : " OFF"));
    }
    EXPECT_EQ(gui::Label(W("*translationsToggle")), "Translations ON");
    EXPECT_FALSE(gui::Set(W("*axisRotationsToggle")));
    EXPECT_EQ(gui::Label(W("*axisRotationsToggle")), "Rotations OFF");
    EXPECT_TRUE(gui::Set(W("*reverseAxisToggle")));
    EXPECT_EQ(gui::Label(W("*reverseAxisToggle")), "Reverse Y and Z Translations ON");
    const std::pair<const char*, int> shown[] = {{"panningScale", 13}, {"rotationsScale", 9}, {"zoomingScale", 1}};
    for (const auto& [name, step] : shown) {
        int v = 0;
        XmScaleGetValue(Scale(name), &v);
        EXPECT_EQ(v, step) << name;
    }
}

TEST_F(Filters, AxisSwitchesNeverTurnTheLastAxisOff)
{
    ASSERT_TRUE(Open());
    ASSERT_EQ(Mask() & kAllOn, kAllOn);
    shaping.configModified = 0;
    const Position yAt = RootX(Axis(1));

    // Clicks in order, and the filter bits each leaves.
    struct Step {
        int axis;
        int mask;
    };
    const Step steps[] = {
        {0, 0x7D8},  // TX off
        {1, 0x798},  // TY off
        {2, 0x710},  // TZ off: no translation left, the group bit goes
        {5, 0x310},  // RZ off
        {4, 0x110},  // RY off
        {4, 0x310},  // RY on again
        {0, 0x338},  // TX on: the translations come back with it
    };
    for (const Step& s : steps) {
        Click(Axis(s.axis));
        EXPECT_EQ(Mask() & kAllOn, s.mask) << "after axis " << s.axis;
    }
    EXPECT_EQ(shaping.configModified, 1);
    EXPECT_EQ(gui::Label(Axis(1)), "Y OFF");
    EXPECT_EQ(gui::Label(Axis(0)), "X ON");
    EXPECT_EQ(gui::Label(W("*translationsToggle")), "Translations ON");
    EXPECT_EQ(RootX(Axis(1)), yAt) << "the row stands still when X's text changes";

    // Down to RX alone; then RX cannot go.
    for (int a : {0, 4})
        Click(Axis(a));
    ASSERT_EQ(Mask() & kAllOn, 0x110);
    EXPECT_EQ(gui::Label(W("*translationsToggle")), "Translations OFF");
    Click(Axis(3));
    EXPECT_EQ(Message(), "You cannot turn all translations and rotations off at the same time.");
    EXPECT_EQ(UdUi_data.messageReason, 113);
    EXPECT_EQ(Mask() & kAllOn, 0x110);
    EXPECT_TRUE(gui::Set(Axis(3)));
    EXPECT_EQ(gui::Label(Axis(3)), "X ON");
    Picture("panel-filters-last-axis");
    DismissMessage();
    EXPECT_EQ(Message(), "");
}

TEST_F(Filters, GroupSwitchesNeverLeaveBothGroupsOff)
{
    ASSERT_TRUE(Open());
    Click("*axisRotationsToggle");
    EXPECT_EQ(Mask() & kAllOn, 0x0E8);
    for (int a = 3; a < 6; a++)
        EXPECT_EQ(gui::Label(Axis(a)), std::string(1, "XYZ"[a % 3]) + " OFF");
    EXPECT_EQ(gui::Label(W("*axisRotationsToggle")), "Rotations OFF");

    // Translations off while rotations are off: the rotations come back.
    Click("*translationsToggle");
    EXPECT_EQ(Mask() & kAllOn, 0x710);
    EXPECT_EQ(gui::Label(W("*translationsToggle")), "Translations OFF");
    EXPECT_FALSE(gui::Set(W("*translationsToggle")));
    EXPECT_EQ(gui::Label(W("*axisRotationsToggle")), "Rotations ON");
    EXPECT_TRUE(gui::Set(W("*axisRotationsToggle")));
    for (int a = 0; a < 6; a++)
        EXPECT_EQ(gui::Set(Axis(a)), a >= 3) << a;

    beeps.clear();
    Click("*translationsToggle");
    EXPECT_EQ(Mask() & kAllOn, kAllOn);
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});
}

TEST_F(Filters, ASwitchEndsASingleAxisModeWithoutRestoringIt)
{
    ASSERT_TRUE(Open());
    // "TX Only" (button 1 shifted in the default map), as the device gives it.
    shaping.shiftState = ShiftState::Locked;
    UdUi_ButtonEvent(1);
    gui::Settle(app);
    ASSERT_EQ(Mask() & kAllOn, 0x028);
    ASSERT_EQ(shaping.singleAxisMask, 0x020);
    EXPECT_EQ(gui::Label(Axis(1)), "Y OFF") << "the screen follows the button";

    Click(Axis(4));  // RY on as well
    EXPECT_EQ(Mask() & kAllOn, 0x238);
    EXPECT_EQ(shaping.singleAxisMask, 0);
    EXPECT_EQ(shaping.singleAxisSaved, 0);

    // "TX Only" again now isolates TX anew rather than bring back the
    // bits saved before the first.
    UdUi_ButtonEvent(1);
    gui::Settle(app);
    EXPECT_EQ(Mask() & kAllOn, 0x028);
    UdUi_ButtonEvent(1);
    gui::Settle(app);
    EXPECT_EQ(Mask() & kAllOn, 0x238);

    // A group switch ends it the same way.
    UdUi_ButtonEvent(1);
    gui::Settle(app);
    ASSERT_EQ(shaping.singleAxisMask, 0x020);
    Click("*axisRotationsToggle");
    EXPECT_EQ(Mask() & kAllOn, 0x738);
    EXPECT_EQ(shaping.singleAxisMask, 0);
    EXPECT_EQ(shaping.singleAxisSaved, 0);
}

TEST_F(Filters, SlidersSetTheirFactorsWhileDraggedAndBeepOnRelease)
{
    ASSERT_TRUE(Open());
    struct Case {
        const char* scale;
        int step;
        float factor;
        std::vector<int> axes;  // the factors it sets; the others stay 1
    };
    const Case cases[] = {
        {"panningScale", 13, 64.0f, {0, 1}},
        {"rotationsScale", 1, 1.0f / 64, {3, 4, 5}},
        {"zoomingScale", 9, 4.0f, {2}},
        {"panningScale", 7, 1.0f, {0, 1}},
    };
    for (const Case& c : cases) {
        for (int a = 0; a < 6; a++)
            Sens()[a] = 1.0f;
        beeps.clear();
        shaping.configModified = 0;
        Drag(Scale(c.scale), c.step, false);
        // Held: the factor is in force already, without a beep.
        for (int a : c.axes)
            EXPECT_EQ(Sens()[a], c.factor) << c.scale << " axis " << a;
        EXPECT_TRUE(beeps.empty()) << c.scale;
        EXPECT_EQ(shaping.configModified, 1);
        Release();
        EXPECT_EQ(beeps, std::vector<std::string>{"cC"}) << c.scale;
        // Only the slider's own factors moved.
        for (int a = 0; a < 6; a++) {
            const bool set = std::find(c.axes.begin(), c.axes.end(), a) != c.axes.end();
            EXPECT_EQ(Sens()[a], set ? c.factor : 1.0f) << c.scale << " axis " << a;
        }
    }
    EXPECT_EQ(Sens()[6], 1.0f) << "the overall factor is the General screen's";
}

TEST_F(Filters, ReverseExchangesYAndZ)
{
    ASSERT_TRUE(Open());
    beeps.clear();
    Click("*reverseAxisToggle");
    EXPECT_EQ(shaping.config.bitFieldUser & 0x80, 0x80u);
    EXPECT_EQ(gui::Label(W("*reverseAxisToggle")), "Reverse Y and Z Translations ON");
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});

    // The motion filter applies it to the next event.
    UdEvent ev{};
    ev.kind = UD_EVENT_MOTION;
    ev.axes[0] = 10, ev.axes[1] = 20, ev.axes[2] = 30;
    UdUiFilter(&ev);
    EXPECT_EQ(ev.axes[1], 30);
    EXPECT_EQ(ev.axes[2], 20);

    Click("*reverseAxisToggle");
    EXPECT_EQ(shaping.config.bitFieldUser & 0x80, 0u);
    EXPECT_EQ(gui::Label(W("*reverseAxisToggle")), "Reverse Y and Z Translations OFF");
}

TEST_F(Filters, TheScreenIsTheSameForEitherHand)
{
    ASSERT_TRUE(Open());
    const Position x = RootX(Axis(0)), y = RootY(Scale("panningScale"));
    Hand(1);
    gui::Settle(app);
    EXPECT_EQ(shaping.rightHanded, 1);
    EXPECT_EQ(RootX(Axis(0)), x);
    EXPECT_EQ(RootY(Scale("panningScale")), y);
    Picture("panel-filters-right", 880, 650);
}

}  // namespace
