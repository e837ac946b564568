// SPDX-License-Identifier: MIT
// The General screen: the twelve button faces, each beside the name of the
// function its button carries, the translation, rotation, dominant-axis and
// line-segment switches, the overall sensitivity, shift lock and the tooltip
// line. Every change goes into the configuration in force at once and
// shapes the next event from the device.
#include "uiktgen.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <cstdio>

#include "qrvxm.h"
#include "uibuild.h"
#include "tlfilter.h"
#include "uidata.h"
#include "uifilter.h"
#include "udui.h"
#include "uikt.h"
#include "uiktlogic.h"
#include "uitooltip.h"

namespace {

// ---- layout, in pixels or percent of the form concerned ----
constexpr int kHeadingLeft = 10, kHeadingTop = 10;
constexpr int kMiddle = 50;          // percent of the screen: the second heading and column
constexpr int kColumnGap = 10;       // a column from the middle, and from the right edge
constexpr int kColumnBottom = 10;
constexpr int kInset = 10;           // contents from the edges of their frame
constexpr int kFaceRight = 15;       // percent of a row: where a face ends
constexpr int kLabelGap = 10;        // a function label from its face
constexpr int kGroupCBottom = 30;    // percent of the column: the A to C frame's bottom
constexpr int kSwitchesBelow = 20;   // the switches' frame under the A to C frame
constexpr int kSwitchGap = 10;
constexpr int kFaceMargin = 2;       // a face's margin around its text

// The three groups of faces: the form that holds them, the first index, how
// many, and the distance between rows.
struct Group {
    const char* form;
    int first, count, gap;
};
constexpr Group kGroups[3] = {
    {"leftAForm", 0, 6, 10},
    {"leftBForm", 6, 3, 10},
    {"rightAContainerForm", 9, 3, 20},
};

// The four switches: name, first text, the texts showing their state (-1:
// the text stays), and the bit of the active filter set they show (0: the
// rotate-about-line-segment bit of the user's bit field).
struct Switch {
    const char* name;
    int text, on, off;
    int bit;
};
constexpr Switch kSwitches[4] = {
    {"toggle1", TEXT_TRANSLATIONS, TEXT_TRANSLATIONS_ON, TEXT_TRANSLATIONS_OFF, kFilterTranslations},
    {"toggle2", TEXT_ROTATIONS, TEXT_ROTATIONS_ON, TEXT_ROTATIONS_OFF, kFilterRotations},
    {"toggle3", TEXT_DOMINANT_AXIS, TEXT_DOMINANT_ON, TEXT_DOMINANT_OFF, kFilterDominant},
    {"toggle4", TEXT_KT_ROTATE_ABOUT_LINE_SEGMENT, -1, -1, 0},
};
constexpr int kRotationSwitch = 1, kLineSegmentSwitch = 3;

Widget heading[2];     // "Left Buttons", "Right Buttons"
Widget column[2];      // "leftForm" (faces 1 to 9), "rightForm" (A to C and the switches)
Widget groupForm[3];
Widget face[UI_GEN_FACES], label[UI_GEN_FACES];
Widget toggle[4];
Widget slider, tooltip, shiftToggle;
int uiKtGenOrientation = 0;  // the hand the faces are arranged for: 0 left, 1 right

Widget Managed(Widget w)
{
    XtManageChild(w);
    return w;
}

Widget Label(const char* name, Widget parent, int text)
{
    Widget w = UiWidget(name, xmLabelWidgetClass, parent, UI_BUTTON_LABEL_FONT);
    QrvXmSetLabel(w, UdUi_data.strings[text]);
    return w;
}

// A row: the face of button `index` at the left of its group's form, and
// the function label beside it, level with the face wherever it goes.
void CreateRow(Widget form, int index)
{
    const UdUi_Data& u = UdUi_data;
    Widget f = UiWidget(index == 0 ? "kt1Button" : "ktButton", xmPushButtonWidgetClass, form, UI_BUTTON_FONT);
    XtVaSetValues(f, XmNbackground, u.colors[2], XmNmarginHeight, kFaceMargin, XmNleftAttachment, XmATTACH_FORM,
                  XmNleftOffset, kInset, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, kFaceRight,
                  XmNtopAttachment, XmATTACH_FORM, nullptr);
    XtAddCallback(f, XmNactivateCallback, UiKtGen_ButtonCB, UiData(index));
    Widget l = UiWidget(index == 0 ? "kt1ButtonLabel" : "ktButtonLabel", xmLabelWidgetClass, form,
                        UI_BUTTON_LABEL_FONT);
    XtVaSetValues(l, XmNalignment, XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, f,
                  XmNleftOffset, kLabelGap, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kInset,
                  XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, f, XmNbottomAttachment,
                  XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, f, nullptr);
    QrvXmSetLabel(l, " ");
    face[index] = Managed(f);
    label[index] = Managed(l);
}

Widget CreateGroup(int g, Widget parent)
{
    Widget form = UiWidget(kGroups[g].form, xmFormWidgetClass, parent);
    for (int k = 0; k < kGroups[g].count; k++)
        CreateRow(form, kGroups[g].first + k);
    groupForm[g] = form;
    return form;
}

// Faces 1 to 6, 7 to 9, then the tooltip line and shift lock.
void CreateLeftColumn(Widget col)
{
    Widget a = CreateGroup(0, col);
    XtVaSetValues(a, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, nullptr);
    Widget sep = UiWidget("separator", xmSeparatorWidgetClass, col);
    XtVaSetValues(sep, XmNorientation, XmHORIZONTAL, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, a,
                  XmNtopOffset, kInset, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kInset,
                  XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kInset, nullptr);
    Widget b = CreateGroup(1, col);
    XtVaSetValues(b, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, sep, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_FORM, nullptr);

    Widget misc = UiWidget("miscForm", xmFormWidgetClass, col);
    XtVaSetValues(misc, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, b, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
    Widget tipHeading = Label("tmpLabel", misc, 45);
    XtVaSetValues(tipHeading, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kInset, XmNleftAttachment,
                  XmATTACH_FORM, XmNleftOffset, kInset, nullptr);
    shiftToggle = UiToggle("shiftToggle", misc, UI_BUTTON_LABEL_FONT, UdUi_data.strings[TEXT_SHIFTLOCK]);
    XtVaSetValues(shiftToggle, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, tipHeading,
                  XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kInset, nullptr);
    XtAddCallback(shiftToggle, XmNvalueChangedCallback, UiKt_ShiftLockCB, nullptr);
    tooltip = Label("tooltipLabel", misc, 1);
    UiAddTooltipLine(tooltip);
    QrvXmSetLabel(tooltip, " ");
    XtVaSetValues(tooltip, XmNbackground, UdUi_data.colors[6], XmNborderWidth, 1, XmNborderColor,
                  UdUi_data.colors[0], XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, shiftToggle,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kInset, XmNrightAttachment, XmATTACH_FORM,
                  XmNrightOffset, kInset, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kInset, nullptr);
    for (Widget w : {a, sep, b, tipHeading, shiftToggle, tooltip, misc})
        XtManageChild(w);
}

// The overall sensitivity: heading, slider, and "Min" and "Max" under its ends.
void CreateSensitivity(Widget form)
{
    Widget heading = Label("sensMainLabel", form, 20);
    XtVaSetValues(heading, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kInset / 2, XmNleftAttachment,
                  XmATTACH_FORM, XmNleftOffset, kInset, nullptr);
    slider = UiSensitivityScale("panelSlider", form, UiKtGen_SliderCB, nullptr);
    XtVaSetValues(slider, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, heading, XmNleftAttachment,
                  XmATTACH_FORM, XmNleftOffset, kInset, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, kInset,
                  nullptr);
    Widget min = Label("sensMinLabel", form, 23);
    XtVaSetValues(min, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, slider, XmNleftAttachment, XmATTACH_FORM,
                  XmNleftOffset, kInset, nullptr);
    Widget max = Label("sensMaxLabel", form, 24);
    XtVaSetValues(max, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, slider, XmNrightAttachment, XmATTACH_FORM,
                  XmNrightOffset, kInset, nullptr);
    for (Widget w : {heading, slider, min, max})
        XtManageChild(w);
}

// Faces A to C; under them the switches and the sensitivity.
void CreateRightColumn(Widget col)
{
    Widget a = UiBorderedForm("rightAForm", col);
    XtVaSetValues(a, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, kGroupCBottom, nullptr);
    Widget container = CreateGroup(2, a);
    XtVaSetValues(container, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);

    Widget b = UiBorderedForm("mainRightBForm", col);
    XtVaSetValues(b, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, a, XmNtopOffset, kSwitchesBelow,
                  XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, nullptr);
    Widget above = nullptr;
    for (int s = 0; s < 4; s++) {
        Widget t = UiToggle(kSwitches[s].name, b, UI_BUTTON_LABEL_FONT, UdUi_data.strings[kSwitches[s].text]);
        XtVaSetValues(t, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kInset, XmNtopOffset, kSwitchGap, nullptr);
        if (above)
            XtVaSetValues(t, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, nullptr);
        else
            XtVaSetValues(t, XmNtopAttachment, XmATTACH_FORM, nullptr);
        XtAddCallback(t, XmNvalueChangedCallback, UiKtGen_ToggleCB, UiData(s));
        toggle[s] = above = Managed(t);
    }
    Widget sens = UiBorderedForm("sensitivityForm", b);
    XtVaSetValues(sens, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, kSwitchGap,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, kInset, XmNrightAttachment, XmATTACH_FORM,
                  XmNrightOffset, kInset, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kInset, nullptr);
    CreateSensitivity(sens);
    for (Widget w : {container, a, sens, b})
        XtManageChild(w);
}

// The columns for a hand: left-handed, the faces 1 to 9 under "Left
// Buttons" and A to C under "Right Buttons"; right-handed the other way.
void Arrange(int hand)
{
    for (Widget c : column)
        XtUnmanageChild(c);
    for (int c = 0; c < 2; c++) {
        Widget over = heading[c == hand ? 0 : 1];
        const bool inLeftHalf = over == heading[0];
        XtVaSetValues(column[c], XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, over, XmNleftAttachment,
                      XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, over, XmNrightAttachment,
                      inLeftHalf ? XmATTACH_POSITION : XmATTACH_FORM, XmNrightPosition, kMiddle, XmNrightOffset,
                      kColumnGap, nullptr);
    }
    if (hand)
        UiKtGen_SetRight();
    else
        UiKtGen_SetLeft();
    for (Widget c : column)
        XtManageChild(c);
}

// Each group top-down in ascending or descending order; labels follow their faces.
void Stack(bool descending)
{
    for (const Group& g : kGroups) {
        // Loose first, so that no face is ever attached under one attached under it.
        for (int k = 0; k < g.count; k++)
            XtVaSetValues(face[g.first + k], XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 0, nullptr);
        Widget above = nullptr;
        for (int k = 0; k < g.count; k++) {
            Widget f = face[descending ? g.first + g.count - 1 - k : g.first + k];
            if (above)
                XtVaSetValues(f, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, g.gap,
                              nullptr);
            else
                XtVaSetValues(f, XmNtopOffset, kInset, nullptr);
            above = f;
        }
    }
}

void ShowFaces()
{
    const bool shifted = Shifted(shaping.shiftState);
    for (int i = 0; i < UI_GEN_FACES; i++) {
        char text[16];
        const char* format = i < 9 ? (shifted ? " %c* " : " %c") : (shifted ? " %c* " : " %c ");
        snprintf(text, sizeof text, format, UiButtonChar(i));
        QrvXmSetLabel(face[i], text);
        char name[1024];
        UdUi_GetButtonName(&shaping.config, i + 1 + (shifted ? kShiftedLayer : 0), name, 1);
        QrvXmSetLabel(label[i], name);
    }
}

void ShowShiftLock()
{
    switch (shaping.shiftState) {
    case ShiftState::Off:
        QrvXmSetToggle(shiftToggle, 0);
        XtSetSensitive(shiftToggle, True);
        break;
    case ShiftState::Locked:
        QrvXmSetToggle(shiftToggle, 1);
        break;
    case ShiftState::Unavailable:
        QrvXmSetToggle(shiftToggle, 0);
        XtSetSensitive(shiftToggle, False);
        break;
    case ShiftState::Held:  // shift held on the device: as it was
        break;
    }
}

}  // namespace

void UiKtGenConstruct(Widget form)
{
    heading[0] = Label("leftButtonLabel", form, 25);
    XtVaSetValues(heading[0], XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kHeadingTop, XmNleftAttachment,
                  XmATTACH_FORM, XmNleftOffset, kHeadingLeft, nullptr);
    heading[1] = Label("rightButtonLabel", form, 26);
    XtVaSetValues(heading[1], XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, kHeadingTop, XmNleftAttachment,
                  XmATTACH_POSITION, XmNleftPosition, kMiddle, nullptr);
    column[0] = UiBorderedForm("leftForm", form);
    column[1] = UiWidget("rightForm", xmFormWidgetClass, form);
    for (Widget c : column)
        XtVaSetValues(c, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, kColumnBottom, nullptr);
    CreateLeftColumn(column[0]);
    CreateRightColumn(column[1]);
    XtManageChild(heading[0]);
    XtManageChild(heading[1]);
    uiKtGenOrientation = 0;
    Arrange(0);
}

void UiKtGenUpdate()
{
    if (!face[0])
        return;
    ShowFaces();
    const int hand = shaping.rightHanded ? 1 : 0;
    if (hand != uiKtGenOrientation) {
        uiKtGenOrientation = hand;
        Arrange(hand);
    }
    ShowShiftLock();
    UiKtGen_ShowSwitches(toggle);
    if (const float* sens = shaping.config.currentSens[shaping.deviceClass])
        UiShowFactor(slider, sens[kSensOverall]);
    QrvXmSetLabel(tooltip, " ");
}

void UiKtGen_ShowSwitches(const Widget* toggles)
{
    const UdUi_Data& u = UdUi_data;
    for (int s = 0; s < 4; s++) {
        const Switch& k = kSwitches[s];
        if (k.on >= 0)
            UiShowSwitch(toggles[s], shaping.config.currentHighPassMask & k.bit, u.strings[k.on], u.strings[k.off]);
    }
    // In CATIA, rotating about a line segment leaves the rotations as they are.
    const bool lineSegment = shaping.config.bitFieldUser & kUserLineSegment;
    XtSetSensitive(toggles[kLineSegmentSwitch], u.catiaMode ? True : False);
    XtSetSensitive(toggles[kRotationSwitch], u.catiaMode && lineSegment ? False : True);
    if (u.catiaMode)
        QrvXmSetToggle(toggles[kLineSegmentSwitch], lineSegment ? 1 : 0);
}

void UiKtGen_ButtonCB(Widget, XtPointer index, XtPointer)
{
    UdUi_ButtonEvent(UiFromData(index) + 1);
}

void UiKtGen_ToggleCB(Widget, XtPointer which, XtPointer call)
{
    UiKtFilt_CheckSetFilter(UiFromData(which), UiToggleSet(call) ? 1 : 0);
    shaping.configModified = 1;
    UdUi_UpdateActiveScreen();
}

void UiKtGen_SliderCB(Widget, XtPointer, XtPointer call)
{
    float* sens = shaping.config.currentSens[shaping.deviceClass];
    if (!sens)
        return;
    sens[kSensOverall] = UiKt_SliderToScaleFactor(UiScaleValue(call));
    shaping.configModified = 1;
    if (UiScaleFinal(call))
        UiBeep();  // once, on release
}

void UiKtGen_SetLeft()
{
    Stack(false);
}

void UiKtGen_SetRight()
{
    Stack(true);
}

Widget UiKtGen_Face(int index)
{
    return index >= 0 && index < UI_GEN_FACES ? face[index] : nullptr;
}
