// SPDX-License-Identifier: MIT
#include "uiktfilt.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <algorithm>

#include "qrvxm.h"
#include "uibuild.h"
#include "tlfilter.h"
#include "uidata.h"
#include "uifilter.h"
#include "udui.h"
#include "uiktlogic.h"

namespace {

// ---- layout, in pixels (percent where said) ----
constexpr int kMargin = 10;          // the three parts from the screen's edges
constexpr int kPartGap = 12;         // between the parts
constexpr int kHeadingGap = 4;       // a heading over its bordered form
constexpr int kScaleSide = 30;       // the scales from the sides of their form
constexpr int kScaleTop = 6;         // the first scale from its form's top
constexpr int kScaleGap = 4;         // a slider's labels under it
constexpr int kSliderGap = 8;        // a slider's heading to the next scale
constexpr int kScaleHeight = 22;
constexpr int kInside = 8;           // contents of a bordered form from its edges
constexpr int kRotationsFrom = 50;   // percent: the rotations half starts here ...
constexpr int kRotationsOffset = 20; // ... and this far right of it
constexpr int kToggleGap = 35;       // beyond the wider text of an axis toggle
constexpr int kLabelToToggle = 15;   // the half's label to its first toggle
constexpr int kRowGap = 6;           // the group toggle under the X toggle


// Texts of the texts table.
constexpr int kAdvancedSensitivity = 58, kIndividualAxis = 59, kMiscFilters = 60;
constexpr int kReverseOn = 61, kReverseOff = 62;
constexpr int kMin = 23, kMax = 24;

// ---- the sliders: what each is called and which factors it sets ----
struct Slider {
    const char* scale;
    const char* minLabel;
    const char* maxLabel;
    const char* mainLabel;
    int text;
    int axes[3];  // the sensitivity list's items it sets, -1 ending
};
constexpr Slider kSliders[3] = {
    {"panningScale", "panMinLabel", "panMaxLabel", "panMainLabel", 56, {0, 1, -1}},
    {"rotationsScale", "rotationsMinLabel", "rotationsMaxLabel", "rotationsMainLabel", 31, {3, 4, 5}},
    {"zoomingScale", "zoomingMinLabel", "zoomingMaxLabel", "zoomingMainLabel", 57, {2, -1, -1}},
};

// ---- the switches: each toggle, its callback and data, its two texts ----
struct Switch {
    const char* name;
    XtCallbackProc callback;
    int data;  // the axis, the group
    int onText, offText;
};
constexpr int kAxes = 6;
constexpr Switch kAxisSwitches[kAxes] = {
    {"translationsXToggle", UiKtFilt_AxisToggleCB, 0, 63, 64},
    {"translationsYToggle", UiKtFilt_AxisToggleCB, 1, 65, 66},
    {"translationsZToggle", UiKtFilt_AxisToggleCB, 2, 67, 68},
    {"rotationsXToggle", UiKtFilt_AxisToggleCB, 3, 63, 64},
    {"rotationsYToggle", UiKtFilt_AxisToggleCB, 4, 65, 66},
    {"rotationsZToggle", UiKtFilt_AxisToggleCB, 5, 67, 68},
};
// The bit of each axis in the filter bit set.
constexpr int UiKtFilt_AxisBits[kAxes] = {FilterAxisBit(0), FilterAxisBit(1), FilterAxisBit(2),
                                           FilterAxisBit(3), FilterAxisBit(4), FilterAxisBit(5)};

// The two halves of the axis filters: translations, then rotations.
struct Half {
    const char* form;
    const char* label;
    int text;
    int firstAxis;
    Switch group;
    int groupBit;
};
constexpr Half kHalves[2] = {
    {"axisTranslationsForm", "translationsLabel", 29, 0,
     {"translationsToggle", UiKtFilt_GlobalToggleCB, 0, 81, 82}, kFilterTranslations},
    {"axisRotationsForm", "axisRotationsLabel", 31, 3,
     {"axisRotationsToggle", UiKtFilt_GlobalToggleCB, 1, 83, 84}, kFilterRotations},
};

constexpr Switch kReverse = {"reverseAxisToggle", UiKtFilt_ReverseYZCB, 0, kReverseOn, kReverseOff};

Widget scales[3];
Widget axisToggles[kAxes];
Widget groupToggles[2];
Widget reverseToggle;

const char* Text(int n)
{
    return UdUi_data.strings[n];
}

float* Sensitivities()
{
    return shaping.config.currentSens[shaping.deviceClass];
}

Widget Label(const char* name, Widget parent, int font, int text)
{
    Widget w = UiWidget(name, xmLabelWidgetClass, parent, font);
    QrvXmSetLabel(w, Text(text));
    return w;
}

Widget MakeSwitch(const Switch& s, Widget parent)
{
    Widget w = UiToggle(s.name, parent, UI_BUTTON_LABEL_FONT, Text(s.onText));
    XmToggleButtonSetState(w, True, False);
    XtAddCallback(w, XmNvalueChangedCallback, s.callback, UiData(s.data));
    return w;
}

void PutUnder(Widget w, Widget above, int gap)
{
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, gap, nullptr);
}

// A part of the screen: a heading and under it a bordered form, the part's
// top under `above` (null: the screen's top). Returns the bordered form.
Widget Part(Widget parent, Widget above, const char* partName, const char* headingName, int heading,
            const char* frameName, Widget* part)
{
    *part = UiWidget(partName, xmFormWidgetClass, parent);
    XtVaSetValues(*part, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kMargin, XmNrightAttachment,
                  XmATTACH_FORM, XmNrightOffset, kMargin, nullptr);
    if (above)
        PutUnder(*part, above, kPartGap);
    else
        XtVaSetValues(*part, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kMargin, nullptr);
    Widget head = Label(headingName, *part, UI_BUTTON_LABEL_FONT, heading);
    XtVaSetValues(head, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
    Widget frame = UiBorderedForm(frameName, *part);
    PutUnder(frame, head, kHeadingGap);
    XtVaSetValues(frame, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, nullptr);
    XtManageChild(head);
    return frame;
}

void MakeSliders(Widget frame)
{
    Widget above = nullptr;
    for (int i = 0; i < 3; i++) {
        const Slider& s = kSliders[i];
        Widget scale = scales[i] = UiSensitivityScale(s.scale, frame, UiKtFilt_SliderCB, UiData(i));
        XtVaSetValues(scale, XmNscaleHeight, kScaleHeight, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
                      kScaleSide, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kScaleSide, nullptr);
        if (above)
            PutUnder(scale, above, kSliderGap);
        else
            XtVaSetValues(scale, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kScaleTop, nullptr);
        Widget min = Label(s.minLabel, frame, UI_BUTTON_FONT, kMin);
        PutUnder(min, scale, kScaleGap);
        XtVaSetValues(min, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, scale, nullptr);
        Widget max = Label(s.maxLabel, frame, UI_BUTTON_FONT, kMax);
        PutUnder(max, scale, kScaleGap);
        XtVaSetValues(max, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget, scale, nullptr);
        // The heading fills the room between "Min" and "Max", centred.
        Widget main = Label(s.mainLabel, frame, UI_BUTTON_LABEL_FONT, s.text);
        PutUnder(main, scale, kScaleGap);
        XtVaSetValues(main, XmNalignment, XmALIGNMENT_CENTER, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                      min, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, max, nullptr);
        for (Widget w : {scale, min, max, main})
            XtManageChild(w);
        above = main;
    }
    XtVaSetValues(above, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kInside, nullptr);
}

// One half: its label, then on the same line its three axis toggles, each
// from the one before by the wider of that one's texts plus a gap so that
// a row stands still when its texts change; the group toggle under X.
void MakeHalf(Widget frame, const Half& h)
{
    Widget form = UiWidget(h.form, xmFormWidgetClass, frame);
    XtVaSetValues(form, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kInside, XmNbottomAttachment,
                  XmATTACH_FORM, XmNbottomOffset, kInside, nullptr);
    if (h.firstAxis == 0)
        XtVaSetValues(form, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kInside, XmNrightAttachment,
                      XmATTACH_POSITION, XmNrightPosition, kRotationsFrom, nullptr);
    else
        XtVaSetValues(form, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, kRotationsFrom, XmNleftOffset,
                      kRotationsOffset, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kInside, nullptr);

    Widget label = Label(h.label, form, UI_BUTTON_LABEL_FONT, h.text);
    XtVaSetValues(label, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
    XtManageChild(label);
    Widget before = nullptr;
    for (int k = 0; k < 3; k++) {
        const Switch& s = kAxisSwitches[h.firstAxis + k];
        Widget t = axisToggles[h.firstAxis + k] = MakeSwitch(s, form);
        XtVaSetValues(t, XmNtopAttachment, XmATTACH_FORM, nullptr);
        if (!before) {
            XtVaSetValues(t, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, label, XmNleftOffset, kLabelToToggle,
                          nullptr);
        } else {
            const Switch& prev = kAxisSwitches[h.firstAxis + k - 1];
            const int wider = std::max(UiTextWidth(UI_BUTTON_LABEL_FONT, Text(prev.onText)),
                                       UiTextWidth(UI_BUTTON_LABEL_FONT, Text(prev.offText)));
            XtVaSetValues(t, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, before, XmNleftOffset,
                          wider + kToggleGap, nullptr);
        }
        XtManageChild(t);
        before = t;
    }
    Widget group = groupToggles[h.group.data] = MakeSwitch(h.group, form);
    PutUnder(group, axisToggles[h.firstAxis], kRowGap);
    XtVaSetValues(group, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, axisToggles[h.firstAxis],
                  nullptr);
    XtManageChild(group);
    XtManageChild(form);
}

// The user takes over from a "TX Only" style mode of the button functions:
// the bits it saved are dropped, not restored.
void EndSingleAxisMode()
{
    shaping.singleAxisMask = 0;
    shaping.singleAxisSaved = 0;
}

}  // namespace

void UiKtFiltConstruct(Widget screen)
{
    Widget main = UiWidget("mainFilterForm", xmFormWidgetClass, screen);
    XtVaSetValues(main, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);

    Widget sensitivity = nullptr, axes = nullptr, misc = nullptr;
    Widget frame = Part(main, nullptr, "sensitivityForm", "sensLabel", kAdvancedSensitivity, "slidersForm",
                        &sensitivity);
    MakeSliders(frame);
    XtManageChild(frame);

    frame = Part(main, sensitivity, "mainAxisFiltersForm", "axisLabel", kIndividualAxis, "axisFiltersForm", &axes);
    for (const Half& h : kHalves)
        MakeHalf(frame, h);
    XtManageChild(frame);

    frame = Part(main, axes, "mainMiscFiltersForm", "miscFiltersLabel", kMiscFilters, "miscFilterForm", &misc);
    reverseToggle = MakeSwitch(kReverse, frame);
    XmToggleButtonSetState(reverseToggle, False, False);
    QrvXmSetLabel(reverseToggle, Text(kReverseOff));
    XtVaSetValues(reverseToggle, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kInside, XmNbottomAttachment,
                  XmATTACH_FORM, XmNbottomOffset, kInside, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kInside,
                  nullptr);
    XtManageChild(reverseToggle);
    XtManageChild(frame);

    for (Widget w : {sensitivity, axes, misc})
        XtManageChild(w);
    XtManageChild(main);
}

void UiKtFiltUpdate()
{
    if (!reverseToggle)
        return;
    const TlConfig& c = shaping.config;
    const int mask = c.currentHighPassMask;
    for (int a = 0; a < kAxes; a++) {
        const Switch& s = kAxisSwitches[a];
        UiShowSwitch(axisToggles[a], mask & UiKtFilt_AxisBits[a], Text(s.onText), Text(s.offText));
    }
    for (const Half& h : kHalves)
        UiShowSwitch(groupToggles[h.group.data], mask & h.groupBit, Text(h.group.onText), Text(h.group.offText));
    UiShowSwitch(reverseToggle, c.bitFieldUser & kUserReverseYZ, Text(kReverseOn), Text(kReverseOff));
    // Each slider shows its first factor (RX for the rotations, whatever a
    // file gave RY and RZ).
    const float* sens = Sensitivities();
    for (int i = 0; i < 3; i++)
        UiShowFactor(scales[i], sens[kSliders[i].axes[0]]);
}

void UiKtFilt_SliderCB(Widget, XtPointer slider, XtPointer call)
{
    const int i = UiFromData(slider);
    if (i < 0 || i >= 3)
        return;
    if (UiScaleFinal(call))
        UiBeep();
    const float f = UiKt_SliderToScaleFactor(UiScaleValue(call));
    float* sens = Sensitivities();
    for (int axis : kSliders[i].axes)
        if (axis >= 0)
            sens[axis] = f;
    shaping.configModified = 1;
}

void UiKtFilt_AxisToggleCB(Widget toggle, XtPointer axis, XtPointer call)
{
    EndSingleAxisMode();
    UiKtFilt_SetAxisToggle(toggle, UiFromData(axis), UiToggleSet(call));
}

void UiKtFilt_SetAxisToggle(Widget toggle, int axis, int on)
{
    if (UiKtFilt_CheckSetAxis(axis, on))
        UdUi_UpdateActiveScreen();
    else
        QrvXmSetToggle(toggle, 1);  // refused: the message dialog says why
}

void UiKtFilt_GlobalToggleCB(Widget, XtPointer group, XtPointer call)
{
    EndSingleAxisMode();
    UiKtFilt_CheckSetFilter(UiFromData(group), UiToggleSet(call));
    UiKtFiltUpdate();
}

void UiKtFilt_ReverseYZCB(Widget toggle, XtPointer, XtPointer call)
{
    unsigned& bits = shaping.config.bitFieldUser;
    if (UiToggleSet(call)) {
        bits |= kUserReverseYZ;
        QrvXmSetLabel(toggle, Text(kReverseOn));
        UiBeep();
    } else {
        bits &= ~kUserReverseYZ;
        QrvXmSetLabel(toggle, Text(kReverseOff));
    }
    shaping.configModified = 1;
}
