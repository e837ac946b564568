// SPDX-License-Identifier: MIT
// The General screen on a real server: its faces trigger their buttons and
// name their functions, its switches keep an axis group on, its slider sets
// the overall sensitivity, shift lock follows the map, and the faces follow
// the hand.
#include "panel_fixture.h"

#include <X11/extensions/XTest.h>
#include <Xm/Scale.h>

#include "screenshot.h"
#include "uifilter.h"
#include "udui.h"
#include "uikt.h"
#include "uiktgen.h"
#include "uiktmap.h"

using namespace qrvtest;

namespace {

// This is the device index into currentSens used by Overall below.
const int d = TL_DEVICE_K520XTR;

struct RootPos {
    Position x = 0, y = 0;
};
// The widget's origin is translated into root-window coordinates, so faces and labels under
// different parents can be compared.
RootPos At(Widget w)
{
    RootPos p;
    XtTranslateCoords(w, 0, 0, &p.x, &p.y);
    return p;
}

struct General : PanelTest {
    bool Open(std::vector<std::string> options = {})
    {
        // Open fails if the application cannot start. It succeeds only if the large panel comes up
        // on the General screen.
        if (!Start(std::move(options)))
            return false;
        More();  // the large panel opens on the General screen
        return UdUi_data.activeScreen == UI_SCREEN_GENERAL;
    }
    Widget Face(int i) { return UiKtGen_Face(i); }
    // Switch n is the widget toggle(n + 1): the switch widgets are numbered from 1.
    Widget Switch(int n) { return W("*mainRightBForm.toggle" + std::to_string(n + 1)); }
    int Mask() const { return shaping.config.currentHighPassMask; }
    // Element 6 of the device's sensitivity row is the overall factor that the slider sets.
    float Overall() const { return shaping.config.currentSens[d][6]; }
};

// The function label beside a face: made right after it (the labels share
// one name).
Widget LabelWidget(Widget face)
{
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(XtParent(face), XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    // The stop at k + 1 < n means the last child has no following label. A face that is not found,
    // or is last, gives null.
    for (Cardinal k = 0; k + 1 < n; k++)
        if (kids[k] == face)
            return kids[k + 1];
    return nullptr;
}
std::string LabelOf(Widget face)
{
    Widget w = LabelWidget(face);
    // An empty string stands for a face with no label beside it.
    return w ? gui::Label(w) : "";
}

TEST_F(General, FacesNameTheirFunctionsAndShiftLockShowsTheShiftedLayer)
{
    ASSERT_TRUE(Open());
    // Faces 10 to 12 are labelled with letters, and these labels are padded on both sides.
    const std::vector<std::string> faces = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", " A ", " B ", " C "};
    const std::vector<std::string>& primary = kDefaultPrimary;
    const std::vector<std::string>& shifted = kDefaultShifted;
    for (int i = 0; i < UI_GEN_FACES; i++) {
        EXPECT_EQ(gui::Label(Face(i)), faces[static_cast<size_t>(i)]);
        EXPECT_EQ(LabelOf(Face(i)), primary[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(XtName(Face(0)), std::string("kt1Button"));
    EXPECT_EQ(gui::Label(Switch(0)), "Translations ON");
    EXPECT_EQ(gui::Label(Switch(1)), "Rotations ON");
    EXPECT_EQ(gui::Label(Switch(2)), "Dominant Axis Filter OFF");
    // Switch 3 stays insensitive unless the application runs with "-CATIA".
    EXPECT_FALSE(XtIsSensitive(Switch(3))) << "line segments are CATIA's";
    EXPECT_TRUE(XtIsSensitive(W("*shiftToggle")));
    // The tooltip starts as a single blank.
    EXPECT_EQ(gui::Label(W("*tooltipLabel")), " ");

    // Left-handed: 1 to 6 top-down under "Left Buttons", A to C beside them.
    EXPECT_LT(At(Face(0)).y, At(Face(5)).y);
    EXPECT_LT(At(Face(5)).y, At(Face(6)).y);
    EXPECT_LT(At(Face(6)).y, At(Face(8)).y);
    EXPECT_LT(At(Face(9)).y, At(Face(11)).y);
    EXPECT_LT(At(Face(0)).x, At(W("*rightButtonLabel")).x);
    EXPECT_GE(At(Face(9)).x, At(W("*rightButtonLabel")).x);
    // A screenshot of the left-handed layout is saved at 880 by 650.
    Picture("panel-general-left", 880, 650);

    Click("*shiftToggle");
    // Locking shift beeps "cC" once.
    EXPECT_EQ(shaping.shiftState, ShiftState::Locked);
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});
    for (int i = 0; i < UI_GEN_FACES; i++) {
        // Each shifted label is a space, the face's second character, then "* ". So " 1" becomes "
        // 1* " and " A " becomes " A* ".
        EXPECT_EQ(gui::Label(Face(i)), std::string(" ") + faces[static_cast<size_t>(i)][1] + "* ");
        EXPECT_EQ(LabelOf(Face(i)), shifted[static_cast<size_t>(i)]);
    }
    Click("*shiftToggle");
    EXPECT_EQ(shaping.shiftState, ShiftState::Off);
    EXPECT_EQ(gui::Label(Face(0)), " 1");
    EXPECT_EQ(LabelOf(Face(0)), "Translations");
}

TEST_F(General, AFaceTriggersItsButtonsFunction)
{
    ASSERT_TRUE(Open());
    // Button 1 switches translations in the default map; the tooltip names
    // what it did.
    Click(Face(0));
    // Bits 0x0E8 form the translation group. One click on face 0 clears all of them, and a second
    // click restores them.
    EXPECT_EQ(Mask() & 0x0E8, 0);
    EXPECT_EQ(gui::Label(Switch(0)), "Translations OFF");
    EXPECT_EQ(gui::Label(W("*tooltipLabel")), "Translations OFF");
    Click(Face(0));
    EXPECT_EQ(Mask() & 0x0E8, 0x0E8);
    EXPECT_EQ(gui::Label(W("*tooltipLabel")), "Translations ON");

    // Shifted, the same face is button 13: "TX Only".
    Click("*shiftToggle");
    Click(Face(0));
    // Of the bits in 0x7E0, only 0x020 remains after shifted face 0, so TX alone stays on.
    EXPECT_EQ(Mask() & 0x7E0, 0x020);
    EXPECT_EQ(gui::Label(W("*tooltipLabel")), "TX Only ON");
}

TEST_F(General, GroupSwitchesNeverLeaveBothGroupsOff)
{
    ASSERT_TRUE(Open());
    // The flag is cleared, so the check at the end shows that the clicks set it.
    shaping.configModified = 0;
    struct Step {
        int which;
        int mask;  // translation group, rotation group and dominant bits after the click
        const char *translations, *rotations, *dominant;
        bool beeps;
    };
    // The groups are 0x0E8 for translations and 0x710 for rotations, with 0x001 as the dominant
    // filter; 0x7F8 means both groups are on. Switching one group off while the other is already
    // off turns the other back on, so both groups are never off together.
    const Step steps[] = {
        {1, 0x0E8, "Translations ON", "Rotations OFF", "Dominant Axis Filter OFF", false},
        // Translations off while rotations are off: rotations come back first.
        {0, 0x710, "Translations OFF", "Rotations ON", "Dominant Axis Filter OFF", false},
        {1, 0x0E8, "Translations ON", "Rotations OFF", "Dominant Axis Filter OFF", false},
        {1, 0x7F8, "Translations ON", "Rotations ON", "Dominant Axis Filter OFF", true},
        {2, 0x7F9, "Translations ON", "Rotations ON", "Dominant Axis Filter ON", true},
        {2, 0x7F8, "Translations ON", "Rotations ON", "Dominant Axis Filter OFF", false},
    };
    for (const Step& s : steps) {
        beeps.clear();
        Click(Switch(s.which));
        // Masking with 0x7F9 keeps only the two groups and the dominant bit.
        EXPECT_EQ(Mask() & 0x7F9, s.mask) << s.which;
        EXPECT_EQ(gui::Label(Switch(0)), s.translations);
        EXPECT_EQ(gui::Label(Switch(1)), s.rotations);
        EXPECT_EQ(gui::Label(Switch(2)), s.dominant);
        // The rotations switch's set state follows rotation bit 0x010.
        EXPECT_EQ(gui::Set(Switch(1)), (s.mask & 0x010) != 0);
        EXPECT_EQ(!beeps.empty(), s.beeps) << s.which;
    }
    EXPECT_EQ(shaping.configModified, 1);
}

TEST_F(General, CatiaLineSegmentsHoldTheRotationsSwitch)
{
    // "-CATIA" makes the line-segment switch usable.
    ASSERT_TRUE(Open({"-CATIA"}));
    ASSERT_TRUE(XtIsSensitive(Switch(3)));
    Click(Switch(3));
    // Line segments set bit 0x40 of the user bit field. While that bit is set, the rotations
    // switch is insensitive.
    EXPECT_TRUE(shaping.config.bitFieldUser & 0x40);
    EXPECT_TRUE(gui::Set(Switch(3)));
    EXPECT_FALSE(XtIsSensitive(Switch(1)));
    Click(Switch(3));
    EXPECT_FALSE(shaping.config.bitFieldUser & 0x40);
    EXPECT_TRUE(XtIsSensitive(Switch(1)));
}

TEST_F(General, DraggingTheSliderChangesSensitivityAndReleasingBeepsOnce)
{
    ASSERT_TRUE(Open());
    Widget scale = W("*panelSlider");
    ASSERT_EQ(Overall(), 1.0f);
    int value = 0;
    XmScaleGetValue(scale, &value);
    // A factor of 1.0 sits at step 7 of the scale.
    EXPECT_EQ(value, 7);

    // The thumb stands in the middle of the scale's bar at step 7.
    Widget bar = XtNameToWidget(scale, "Scrollbar");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(Until([&] { return gui::Viewable(bar); }));
    Dimension width = 0, height = 0;
    XtVaGetValues(bar, XmNwidth, &width, XmNheight, &height, nullptr);
    const RootPos bar0 = At(bar);
    Display* dpy = UdUi_data.display;
    const int y = bar0.y + height / 2;
    // The pointer is placed at the middle of the scrollbar, where the thumb stands at step 7, and
    // button 1 is pressed on it.
    XTestFakeMotionEvent(dpy, -1, bar0.x + width / 2, y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    gui::Settle(app);
    // The thumb is dragged right in four moves of a tenth of the bar's width. Settling after each
    // move lets the scale's drag callbacks run.
    for (int step = 1; step <= 4; step++) {
        XTestFakeMotionEvent(dpy, -1, bar0.x + width / 2 + step * width / 10, y, CurrentTime);
        gui::Settle(app);
    }
    ASSERT_TRUE(Until([&] { return Overall() > 1.0f; })) << "follows the drag";
    EXPECT_TRUE(beeps.empty()) << "no beep while dragging";
    const float dragged = Overall();
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    ASSERT_TRUE(Until([&] { return !beeps.empty(); }));
    gui::Settle(app);
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});
    XmScaleGetValue(scale, &value);
    EXPECT_GT(value, 7);
    // After release, the overall factor is exactly the factor of the scale's final step. It may
    // lie above the last dragged value, but not below it.
    EXPECT_EQ(Overall(), UiKt_SliderToScaleFactor(value));
    EXPECT_GE(Overall(), dragged);
    EXPECT_EQ(shaping.configModified, 1);

    // A factor from elsewhere shows at its step.
    shaping.config.currentSens[d][6] = 0.25f;
    UdUi_UpdateActiveScreen();
    XmScaleGetValue(scale, &value);
    EXPECT_EQ(value, 5);
}

TEST_F(General, ShiftLockNeedsAShiftButton)
{
    ASSERT_TRUE(Open());
    Click(UiKtTab(UI_SCREEN_MAPPING));
    // Menu 10 belongs to face B. With entry 24, no button maps to Shift, so shift becomes
    // unavailable.
    Choose(UiKtMap_Panel(0)->menu[10], 24);  // B: "None" instead of "Shift"
    ASSERT_EQ(shaping.shiftState, ShiftState::Unavailable);
    Click(UiKtTab(UI_SCREEN_GENERAL));
    EXPECT_FALSE(XtIsSensitive(W("*shiftToggle")));
    EXPECT_FALSE(gui::Set(W("*shiftToggle")));
    // Face B's label now shows its new function.
    EXPECT_EQ(LabelOf(Face(10)), "None");

    Click(UiKtTab(UI_SCREEN_MAPPING));
    // Entry 10 maps face 5 to Shift, which makes the shift toggle usable again.
    Choose(UiKtMap_Panel(0)->menu[4], 10);  // 5 becomes the shift button
    Click(UiKtTab(UI_SCREEN_GENERAL));
    EXPECT_TRUE(XtIsSensitive(W("*shiftToggle")));
    EXPECT_EQ(LabelOf(Face(4)), "Shift");
}

TEST_F(General, RightHandedStacksTheFacesDownwardUnderRightButtons)
{
    ASSERT_TRUE(Open());
    // Hand(1) switches the panel to right-handed.
    Hand(1);
    gui::Settle(app);
    EXPECT_LT(At(Face(5)).y, At(Face(0)).y) << "6 at the top";
    // Right-handed, faces 1 to 6 stack with each one above the one before it, so 6 ends up at the
    // top.
    for (int i = 1; i < 6; i++)
        EXPECT_LT(At(Face(i)).y, At(Face(i - 1)).y) << i;
    EXPECT_LT(At(Face(8)).y, At(Face(6)).y);
    EXPECT_LT(At(Face(11)).y, At(Face(9)).y);
    EXPECT_GE(At(Face(0)).x, At(W("*rightButtonLabel")).x) << "1 to 9 under Right Buttons";
    EXPECT_LT(At(Face(9)).x, At(W("*rightButtonLabel")).x) << "A to C under Left Buttons";
    // Each label stays beside its face.
    for (int i : {0, 5, 9, 11})
        EXPECT_EQ(At(LabelWidget(Face(i))).y, At(Face(i)).y) << i;
    Picture("panel-general-right", 880, 650);

    // Switching back to left-handed restores the top-down order.
    Hand(0);
    gui::Settle(app);
    for (int i = 1; i < 6; i++)
        EXPECT_GT(At(Face(i)).y, At(Face(i - 1)).y) << i;
    EXPECT_LT(At(Face(0)).x, At(W("*rightButtonLabel")).x);
}

}  // namespace
