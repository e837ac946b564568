// SPDX-License-Identifier: MIT
#include "uism.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "qrvxm.h"
#include "uibuild.h"
#include "uddev.h"
#include "udmodel.h"
#include "uidata.h"
#include "uifilter.h"
#include "udui.h"
#include "uikt.h"
#include "uiktgen.h"
#include "uilook.h"
#include "uilpfk.h"
#include "uiplace.h"
#include "uiresources.h"
#include "uitooltip.h"

namespace {

// ---- layout, in percent of the form each sits in ----
constexpr int kPanelBottom = 80;  // the two small panels above the strip
constexpr UiBox kPanelBox = {0, 100, 0, kPanelBottom}, kStripBox = {0, 100, kPanelBottom, 100};
// Left and right positions of the two halves, left-handed then right-handed:
// the button column half, then the A to C half.
constexpr int uiSmKtArrange[8] = {0, 60, 60, 100, 40, 100, 0, 40};
constexpr int kHalvesBottom = 85;
// Columns of faces 1 to 6 and 7 to 9, left-handed then right-handed.
constexpr int uiSmKtButtons[8] = {5, 57, 64, 95, 43, 95, 5, 36};
// Rows: the first one's top and bottom, and the step to the next.
struct Rows {
    int top, bottom, step;
};
constexpr Rows kRows1To6 = {2, 17, 16}, kRows7To9 = {20, 41, 22}, kRowsAToC = {8, 29, 33};
constexpr UiBox kLeftButtonsBox = {2, 98, 0, 100}, kRightButtonsBox = {0, 100, 15, 85};
constexpr int kAToCLeft = 20, kAToCRight = 80;
constexpr UiBox kLineLeftHanded = {60, 61, 2, 98}, kLineRightHanded = {39, 40, 2, 98};
// The strip: the side switch and the tooltip line.
constexpr int kModeLeft = 15, kModeTop = 54, kModeBottom = 96;
constexpr UiBox kTipBox = {2, 95, 2, 48};

constexpr int kFaces = 12;
constexpr int kSmallFontSet = 6;  // activeFont while the texts use the small font

Widget panels[2];  // "UiSmKtForm" and "UiSmLpfk"
Widget strip, tooltip, modeBox, modeToggle[2];
Widget halves[2], line, faces[kFaces];
Widget shiftLock, onTop, more;
int uiSmKtOrientation = -1;  // none yet: the first update arranges
int activeFont = 0;

UdUi_Data& U()
{
    return UdUi_data;
}

bool Shifted()
{
    return ::Shifted(shaping.shiftState);
}

// Face `index` in its column: 1 to 6 and 7 to 9 ascending from the top for
// the left hand, descending for the right; A to C likewise.
UiBox FaceBox(int index, bool right)
{
    auto at = [](const Rows& r, int row, int left, int rightEdge) {
        return UiBox{left, rightEdge, r.top + r.step * row, r.bottom + r.step * row};
    };
    const int* columns = uiSmKtButtons + (right ? 4 : 0);
    if (index < 6)
        return at(kRows1To6, right ? 5 - index : index, columns[0], columns[1]);
    if (index < 9)
        return at(kRows7To9, right ? 8 - index : index - 6, columns[2], columns[3]);
    return at(kRowsAToC, right ? 11 - index : index - 9, kAToCLeft, kAToCRight);
}

void Arrange(bool right)
{
    for (int i = 0; i < kFaces; i++)
        UiPlace(faces[i], FaceBox(i, right));
    UiPlace(line, right ? kLineRightHanded : kLineLeftHanded);
}

void MoveHalves(bool right)
{
    const int* a = uiSmKtArrange + (right ? 4 : 0);
    UiPlace(halves[0], {a[0], a[1], 0, kHalvesBottom});
    UiPlace(halves[1], {a[2], a[3], 0, kHalvesBottom});
}

void UiSmKtConstruct(Widget form)
{
    for (int h = 0; h < 2; h++)
        halves[h] = UiPlaced(h ? "UiSmKtRight" : "UiSmKtLeft", xmFormWidgetClass, form, {0, 100, 0, kHalvesBottom});
    MoveHalves(false);
    Widget left = UiPlaced("UiSmKtLeftButtons", xmFormWidgetClass, halves[0], kLeftButtonsBox);
    Widget right = UiPlaced("UiSmKtRightButtons", xmFormWidgetClass, halves[1], kRightButtonsBox);
    XtVaSetValues(left, XmNborderWidth, 1, nullptr);
    XtVaSetValues(right, XmNborderWidth, 1, nullptr);
    for (int i = 0; i < kFaces; i++)
        faces[i] = UiSm_Face("button", i < 9 ? left : right, FaceBox(i, false), i);
    line = UiPlaced("line", xmSeparatorWidgetClass, left, kLineLeftHanded);
    XtVaSetValues(line, XmNorientation, XmVERTICAL, nullptr);

    shiftLock = UiSm_Toggle("Shift Lock", form, UI_SM_SHIFTLOCK_BOX, 28, UiKt_ShiftLockCB);
    onTop = UiSm_Toggle("UiSmKtOnTop", form, UI_SM_ONTOP_BOX, 19, UiKt_KeepOnTopCB);
    more = UiSm_PushButton("UiSmKtMore", form, UI_SM_MORE_BOX, UiSmKt_MoreCB, 0);
    QrvXmSetLabel(more, U().strings[TEXT_MORE]);
}

// The strip under both small panels.
void CreateModeToggle(Widget form)
{
    Widget box = XmCreateRadioBox(form, const_cast<char*>("UiSmModeForm"), nullptr, 0);
    // No margins: the strip is short, and the toggles must keep their texts
    // as long as the small font fits.
    XtVaSetValues(box, XmNorientation, XmHORIZONTAL, XmNborderWidth, 1, XmNbackground, U().colors[1],
                  XmNmarginHeight, 0,
                  XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, kModeLeft, XmNtopAttachment,
                  XmATTACH_POSITION, XmNtopPosition, kModeTop, XmNbottomAttachment, XmATTACH_POSITION,
                  XmNbottomPosition, kModeBottom, nullptr);
    const char* names[2] = {"Kinetrope", "LPFK"};
    for (int side = 0; side < 2; side++) {
        Widget t = XtVaCreateManagedWidget(names[side], xmToggleButtonWidgetClass, box, XmNfontList,
                                           U().fonts[UI_TAB_FONT], XmNbackground, U().colors[1], XmNforeground,
                                           U().colors[0], XmNselectColor, U().colors[0], XmNborderWidth, 1,
                                           XmNmarginHeight, 0, XmNset, side == 0 ? True : False, nullptr);
        UdUi_updateToggleColor(t, side == 0);
        XtAddCallback(t, XmNvalueChangedCallback, UiSm_ChangeModeCB, UiData(side));
        modeToggle[side] = t;
    }
    // The LPFK side is built and kept up to date, but not offered here.
    XtSetSensitive(modeToggle[1], False);
    XtManageChild(box);
    modeBox = box;
}

// The mode switch once its texts have changed. A toggle widens its margins
// to make room for its indicator when its label is smaller (as with no text),
// and does not narrow them again when the label grows; set afresh, the
// margins are measured anew, as they were when the toggle was built. And the
// radio box does not grow back with its toggles by itself: it is given the
// width they now ask for.
void FitModeSwitch(bool hidden)
{
    if (!hidden)
        for (Widget t : modeToggle) {
            Dimension top = 0, bottom = 0;
            XtVaGetValues(t, XmNmarginTop, &top, XmNmarginBottom, &bottom, nullptr);
            XtVaSetValues(t, XmNmarginTop, top + 1, XmNmarginBottom, bottom + 1, nullptr);
            XtVaSetValues(t, XmNmarginTop, top, XmNmarginBottom, bottom, nullptr);
        }
    XtWidgetGeometry preferred{};
    XtQueryGeometry(modeBox, nullptr, &preferred);
    XtVaSetValues(modeBox, XmNwidth, preferred.width, nullptr);
}

// Puts the small panel of `side` on view at its remembered size.
void ShowSide(int side)
{
    UdUi_Data& u = U();
    shaping.lpfkMode = side;
    u.activeScreen = side ? UI_SCREEN_SMALL_LPFK : UI_SCREEN_SMALL;
    for (int s = 0; s < 2; s++) {
        QrvXmSetToggle(modeToggle[s], s == side);
        UdUi_updateToggleColor(modeToggle[s], s == side);
    }
    XtUnmanageChild(panels[1 - side]);
    if (u.shell)
        XtVaSetValues(u.shell, XmNwidth, u.smallSize[side][0], XmNheight, u.smallSize[side][1], nullptr);
    if (side)
        UiSmLpfkUpdate();
    else
        UiSmKtUpdate();
    XtManageChild(panels[side]);
}

}  // namespace

void UiSmConstruct(Widget small)
{
    panels[0] = UiPlaced("UiSmKtForm", xmFormWidgetClass, small, kPanelBox);
    panels[1] = UiPlaced("UiSmLpfk", xmFormWidgetClass, small, kPanelBox);
    XtUnmanageChild(panels[1]);
    strip = UiPlaced("UiSmSm", xmFormWidgetClass, small, kStripBox);
    UiSmKtConstruct(panels[0]);
    UiSmLpfkConstruct(panels[1]);
    CreateModeToggle(strip);
    tooltip = UiPlaced("UiSmToolTip", xmLabelWidgetClass, strip, kTipBox);
    UiAddTooltipLine(tooltip);
    XtVaSetValues(tooltip, XmNborderWidth, 1, XmNbackground, U().colors[3], XmNfontList, U().fonts[UI_TOOLTIP_FONT],
                  XmNrecomputeSize, False, nullptr);
    uiSmKtOrientation = -1;
}

void UiSmUpdate()
{
    // Both sides come back to their own small panel (the LPFK side's Less
    // too, which would otherwise leave the large panel's screen active).
    if (U().shell)
        ShowSide(shaping.lpfkMode ? 1 : 0);
}

Widget UiSm_Face(const char* name, Widget parent, UiBox box, int index)
{
    Widget w = UiSm_PushButton(name, parent, box, UiSmKt_ButtonCB, index);
    XtVaSetValues(w, XmNbackground, U().colors[2], nullptr);
    XtAddEventHandler(w, EnterWindowMask | LeaveWindowMask, False, UiSm_ButtonEH, UiData(index));
    return w;
}

void UiSm_RestTooltip()
{
    if (Shifted()) {
        QrvXmSetLabel(tooltip, U().strings[TEXT_SHIFT_MODE]);  // "Shift Mode"
        return;
    }
    const std::string text = UdUi_versionTitle(U().strings[TEXT_QRVTITLEFOR]) + "\n" + shaping.config.appName;
    QrvXmSetLabel(tooltip, text.c_str());
}

void UiSm_ShowTooltip(const char* text)
{
    QrvXmSetLabel(tooltip, text);
}

void UiSm_ButtonTooltip(int index)
{
    char name[1024];
    UdUi_GetButtonName(&shaping.config, index + (Shifted() ? 13 : 1), name, 1);
    QrvXmSetLabel(tooltip, name);
}

int UiSm_FitTexts(Widget moreButton, const UiSmText* texts, int count)
{
    UdUi_Data& u = U();
    Dimension height = 0, shadow = 0;
    XtVaGetValues(moreButton, XmNheight, &height, XmNshadowThickness, &shadow, nullptr);
    const int room = height - shadow;
    const int set = room >= u.fontHeight[UI_TAB_FONT] ? 0 : room >= u.fontHeight[UI_SMALL_FONT] ? kSmallFontSet : -1;
    const UiSmText shared[] = {{modeToggle[0], UI_TAB_FONT}, {modeToggle[1], UI_TAB_FONT}, {tooltip, UI_TOOLTIP_FONT}};
    auto fit = [&](const UiSmText& t) {
        if (set < 0)
            XtVaSetValues(t.widget, XmNlabelType, XmPIXMAP, XmNlabelPixmap, XmUNSPECIFIED_PIXMAP, nullptr);
        else
            XtVaSetValues(t.widget, XmNlabelType, XmSTRING, XmNfontList, u.fonts[set ? UI_SMALL_FONT : t.font],
                          nullptr);
    };
    for (int i = 0; i < count; i++)
        fit(texts[i]);
    for (const UiSmText& t : shared)
        fit(t);
    FitModeSwitch(set < 0);
    return set;
}

void UiSmKtUpdate()
{
    if (!more)
        return;
    UiSmText texts[kFaces + 3] = {{shiftLock, UI_TAB_FONT}, {onTop, UI_TAB_FONT}, {more, UI_BUTTON_FONT}};
    for (int i = 0; i < kFaces; i++)
        texts[3 + i] = {faces[i], UI_BUTTON_FONT};
    activeFont = UiSm_FitTexts(more, texts, kFaces + 3);

    UiSm_RestTooltip();
    UiSm_UpdateToggles(shiftLock, onTop);

    if (shaping.rightHanded != uiSmKtOrientation) {
        MoveHalves(shaping.rightHanded);
        if (shaping.rightHanded)
            UiSmKt_SetRight();
        else
            UiSmKt_SetLeft();
    }
    for (int i = 0; i < kFaces; i++) {
        char face[8];
        UiSm_FaceText(face, sizeof face, i, Shifted());
        QrvXmSetLabel(faces[i], face);
    }
}

void UiSmKt_SetLeft()
{
    uiSmKtOrientation = 0;
    Arrange(false);
}

void UiSmKt_SetRight()
{
    uiSmKtOrientation = 1;
    Arrange(true);
}

void UiSmKt_ButtonCB(Widget, XtPointer index, XtPointer)
{
    UdUi_ButtonEvent(UiFromData(index) + 1);
}

void UiSm_ButtonEH(Widget, XtPointer index, XEvent* event, Boolean* continueDispatch)
{
    if (event->type == EnterNotify)
        UiSm_ButtonTooltip(UiFromData(index));
    else if (event->type == LeaveNotify)
        UiSm_RestTooltip();
    *continueDispatch = False;
}

void UiSmKt_MoreCB(Widget, XtPointer, XtPointer)
{
    UiKtShowBig(UI_SCREEN_GENERAL);
}

void UiSm_ChangeModeCB(Widget toggle, XtPointer side, XtPointer call)
{
    const int s = UiFromData(side) ? 1 : 0;
    if (toggle) {
        const auto* state = static_cast<XmToggleButtonCallbackStruct*>(call);
        const bool set = state && state->set;
        UdUi_updateToggleColor(toggle, set);
        if (set)
            ShowSide(s);
        return;
    }
    // A device button's mode change: the small panels are where the sides
    // are switched; the large panel has no switch.
    const int a = U().activeScreen;
    if ((a == UI_SCREEN_SMALL || a == UI_SCREEN_SMALL_LPFK) && s != shaping.lpfkMode)
        ShowSide(s);
}

int UiButton_FirstMissing(const UdDevInfo& device)
{
    return UdDevModelOf(device).faces;
}

void UiButton_SetButtonColors(int count)
{
    UdUi_Data& u = U();
    if (!shaping.ctlFunc.getDeviceInfo)
        return;
    UdDevInfo device{};
    shaping.ctlFunc.getDeviceInfo(&device);
    for (int i = UiButton_FirstMissing(device); i < count && i < kFaces; i++)
        for (Widget w : {faces[i], UiKtGen_Face(i)})
            if (w)
                XtVaSetValues(w, XmNbackground, u.colors[4], XmNforeground, u.colors[3], nullptr);
}
