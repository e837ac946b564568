// SPDX-License-Identifier: MIT
// The LPFK General screen (screen 7): the General screen with the key grid
// in place of buttons 1 to 6, whose page its row highlight shows; buttons
// 7, 8, 9 and B with the names of their functions, A and C turning the
// pages; the motion switches, the overall sensitivity, shift lock and the
// tooltip line, which names a key's label while the pointer is on it.
#include <Xm/Label.h>

#include <iterator>

#include "qrvxm.h"
#include "uibuild.h"
#include "uidata.h"
#include "uifilter.h"
#include "uikt.h"
#include "uiktgen.h"
#include "uilpfk.h"
#include "uilpfkgrid.h"
#include "uism.h"
#include "uitooltip.h"

namespace {

// ---- layout, in percent of the screen, left-handed (the right hand's
// mirrors the two columns) ----
constexpr UiBox kHeadingBox[2] = {{2, 48, 1, 6}, {52, 98, 1, 6}};  // "Left Buttons", "Right Buttons"
constexpr UiBox kGridBox = {2, 48, 7, 58};
// The faces: device button index, top of the row, and the text beside it
// (-1: the function's name).
struct Face {
    int index;
    int top;
    int text;
};
constexpr int kLeftFaces = 3;  // 7, 8 and 9 under the grid; A, B, C in the right column
constexpr Face kFaces[] = {
    {6, 61, -1}, {7, 68, -1}, {8, 75, -1}, {9, 8, 49}, {10, 16, -1}, {11, 24, 50},
};
constexpr int kFaceHeight = 6;
constexpr int kFaceLeft = 2, kFaceRight = 10, kNameLeft = 12, kNameRight = 48;  // of the left column
constexpr int kRightShift = 50;  // the right column's offset from the left one
constexpr UiBox kShiftLockBox = {30, 48, 83, 89};
constexpr UiBox kTipHeadingBox = {2, 28, 83, 89};
constexpr UiBox kTooltipBox = {2, 48, 90, 97};
// The switches and the sensitivity, in the right column.
struct Switch {
    const char* name;
    int text;
};
constexpr Switch kSwitches[4] = {{"lpfkToggle1", 29}, {"lpfkToggle2", 31}, {"lpfkToggle3", 46}, {"lpfkToggle4", 47}};
constexpr int kSwitchTop = 36, kSwitchPitch = 7, kSwitchHeight = 6;
constexpr UiBox kSensHeadingBox = {54, 98, 66, 71};
constexpr UiBox kSliderBox = {54, 96, 72, 84};
constexpr UiBox kMinBox = {54, 64, 85, 90}, kMaxBox = {88, 98, 85, 90};

UiLpfkGrid grid;
Widget headings[2], faces[std::size(kFaces)], names[std::size(kFaces)];
Widget toggles[4], slider, shiftLock, tipHeading, tooltip, sensLabels[3];
int orientation = -1;

UdUi_Data& U()
{
    return UdUi_data;
}

bool Shifted()
{
    return ::Shifted(shaping.shiftState);
}

UiBox InColumn(UiBox box, bool rightColumn, bool rightHanded)
{
    if (rightColumn)
        box = {box.left + kRightShift, box.right + kRightShift, box.top, box.bottom};
    return rightHanded ? UiMirror(box) : box;
}

Widget Text(const char* name, Widget form, int text, int font)
{
    Widget w = UiPlaced(name, xmLabelWidgetClass, form, {0, 1, 0, 1});
    XtVaSetValues(w, XmNfontList, U().fonts[font], XmNalignment, XmALIGNMENT_BEGINNING, XmNrecomputeSize, False,
                  nullptr);
    QrvXmSetLabel(w, text >= 0 ? U().strings[text] : " ");
    return w;
}

// Everything at its place for the hand: the key grid and 7 to 9 under
// "Left Buttons" for the left hand, under "Right Buttons" for the right.
void Arrange(bool right)
{
    orientation = right;
    QrvXmSetLabel(headings[0], U().strings[right ? 26 : 25]);
    QrvXmSetLabel(headings[1], U().strings[right ? 25 : 26]);
    for (int h = 0; h < 2; h++)
        UiPlace(headings[h], kHeadingBox[h]);
    UiPlace(grid.form, InColumn(kGridBox, false, right));
    for (size_t i = 0; i < std::size(kFaces); i++) {
        const bool rightColumn = i >= kLeftFaces;
        const int top = kFaces[i].top, bottom = top + kFaceHeight;
        UiPlace(faces[i], InColumn({kFaceLeft, kFaceRight, top, bottom}, rightColumn, right));
        UiPlace(names[i], InColumn({kNameLeft, kNameRight, top, bottom}, rightColumn, right));
    }
    for (int s = 0; s < 4; s++) {
        const int top = kSwitchTop + s * kSwitchPitch;
        UiPlace(toggles[s], InColumn({kFaceLeft, kNameRight, top, top + kSwitchHeight}, true, right));
    }
    UiPlace(slider, right ? UiMirror(kSliderBox) : kSliderBox);
    UiPlace(sensLabels[0], right ? UiMirror(kSensHeadingBox) : kSensHeadingBox);
    UiPlace(sensLabels[1], right ? UiMirror(kMinBox) : kMinBox);
    UiPlace(sensLabels[2], right ? UiMirror(kMaxBox) : kMaxBox);
    UiPlace(shiftLock, right ? UiMirror(kShiftLockBox) : kShiftLockBox);
    UiPlace(tipHeading, right ? UiMirror(kTipHeadingBox) : kTipHeadingBox);
    UiPlace(tooltip, right ? UiMirror(kTooltipBox) : kTooltipBox);
}

void ShowFaces()
{
    for (size_t i = 0; i < std::size(kFaces); i++) {
        char face[8];
        UiSm_FaceText(face, sizeof face, kFaces[i].index, Shifted());
        QrvXmSetLabel(faces[i], face);
        if (kFaces[i].text >= 0)
            continue;
        char name[1024];
        UdUi_GetButtonName(&shaping.config, kFaces[i].index + 1 + (Shifted() ? kShiftedLayer : 0), name, 1);
        QrvXmSetLabel(names[i], name);
    }
}

}  // namespace

void UiLpfkGenConstruct(Widget form)
{
    for (int h = 0; h < 2; h++)
        headings[h] = Text(h ? "lpfkRightButtonLabel" : "lpfkLeftButtonLabel", form, 25 + h, UI_BUTTON_LABEL_FONT);
    UiLpfkGrid_Construct(&grid, form, "lpfkGeneralGuiGrid", UiLpfk_LpfkButtonCB, 1, UiLpfk_ButtonEH);
    for (size_t i = 0; i < std::size(kFaces); i++) {
        faces[i] = UiSm_PushButton("lpfkButton", form, {0, 1, 0, 1}, UiSmKt_ButtonCB, kFaces[i].index);
        XtVaSetValues(faces[i], XmNbackground, U().colors[2], nullptr);
        names[i] = Text("lpfkButtonLabel", form, kFaces[i].text, UI_BUTTON_LABEL_FONT);
    }
    for (int s = 0; s < 4; s++) {
        toggles[s] = UiToggle(kSwitches[s].name, form, UI_BUTTON_LABEL_FONT, U().strings[kSwitches[s].text]);
        XtVaSetValues(toggles[s], XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
        XtAddCallback(toggles[s], XmNvalueChangedCallback, UiKtGen_ToggleCB, UiData(s));
        XtManageChild(toggles[s]);
    }
    slider = UiSensitivityScale("lpfkSlider", form, UiKtGen_SliderCB, nullptr);
    XtManageChild(slider);
    sensLabels[0] = Text("lpfkSensMainLabel", form, 20, UI_BUTTON_LABEL_FONT);
    sensLabels[1] = Text("lpfkSensMinLabel", form, 23, UI_BUTTON_LABEL_FONT);
    sensLabels[2] = Text("lpfkSensMaxLabel", form, 24, UI_BUTTON_LABEL_FONT);
    shiftLock = UiToggle("lpfkShiftToggle", form, UI_BUTTON_LABEL_FONT, U().strings[TEXT_SHIFTLOCK]);
    XtAddCallback(shiftLock, XmNvalueChangedCallback, UiKt_ShiftLockCB, nullptr);
    XtManageChild(shiftLock);
    tipHeading = Text("lpfkTipHeading", form, 45, UI_BUTTON_LABEL_FONT);
    tooltip = Text("lpfkTooltipLabel", form, -1, UI_BUTTON_LABEL_FONT);
    UiAddTooltipLine(tooltip);
    XtVaSetValues(tooltip, XmNbackground, U().colors[6], XmNborderWidth, 1, XmNborderColor, U().colors[0], nullptr);
    Arrange(false);
}

void UiLpfkGenUpdate()
{
    if (!tooltip)
        return;
    if (shaping.rightHanded != orientation)
        Arrange(shaping.rightHanded);
    ShowFaces();
    UiLpfkGrid_ShowLabels(&grid);
    UiLpfkGrid_SetHighlight(&grid, shaping.lpfkPage);
    UiSm_UpdateToggles(shiftLock, nullptr);
    UiKtGen_ShowSwitches(toggles);
    if (const float* sens = shaping.config.currentSens[shaping.deviceClass])
        UiShowFactor(slider, sens[kSensOverall]);
    QrvXmSetLabel(tooltip, " ");
}

void UiLpfk_ShowTooltip(const char* text)
{
    if (tooltip)
        QrvXmSetLabel(tooltip, text);
}
