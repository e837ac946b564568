// SPDX-License-Identifier: MIT
// The small panel: what the control panel shows most of the time, in the
// form "small": one push button per device button, shift lock, keep on top,
// "More" for the large panel, and below them the strip with the switch
// between the device side and the LPFK side and the tooltip line. Its texts
// shrink, then vanish, as the window gets smaller.
#pragma once

#include <X11/Intrinsic.h>

#include "uiplace.h"

struct UdDevInfo;

// The row both small panels have under their buttons.
inline constexpr UiBox UI_SM_SHIFTLOCK_BOX = {5, 34, 86, 98};
inline constexpr UiBox UI_SM_ONTOP_BOX = {35, 73, 86, 98};
inline constexpr UiBox UI_SM_MORE_BOX = {75, 95, 85, 94};

// Builds the small device panel, the small LPFK panel and the strip below them.
void UiSmConstruct(Widget small);
// Shows the small panel of the side in use at its remembered size.
void UiSmUpdate();
// Refreshes the small device panel.
void UiSmKtUpdate();

// Callbacks and event handlers of the small device panel.
void UiSmKt_ButtonCB(Widget, XtPointer index, XtPointer);
void UiSm_ButtonEH(Widget, XtPointer index, XEvent* event, Boolean* continueDispatch);
void UiSmKt_MoreCB(Widget, XtPointer, XtPointer);
// Switches between the device side (0) and the LPFK side (1) when the
// toggle became set. Without a toggle (a device button's mode change) it
// switches to that side while a small panel is on view.
void UiSm_ChangeModeCB(Widget toggle, XtPointer side, XtPointer call);
// Button positions for the left and the right hand.
void UiSmKt_SetLeft();
void UiSmKt_SetRight();

// The index of the first button the device lacks (12 when it has them all).
int UiButton_FirstMissing(const UdDevInfo& device);
// Greys out the buttons the attached device lacks, of the first `count`.
void UiButton_SetButtonColors(int count);

// Shows a text in the small panel's tooltip line.
void UiSm_ShowTooltip(const char* text);
// The tooltip text when no button is pointed at: the version and the
// configuration's name, or "Shift Mode" while shifted.
void UiSm_RestTooltip();
// The name of the function on device button `index` + 1 (of the shifted
// layer while shifted) in the tooltip line, as when the pointer enters it.
void UiSm_ButtonTooltip(int index);

// Device button face `index` (0 to 11) of a small panel (UiSm_PushButton,
// uiplace.h), acting as that button and naming its function when pointed at.
Widget UiSm_Face(const char* name, Widget parent, UiBox box, int index);

// A text of a small panel that follows the window's size, and the font it
// has at full size.
struct UiSmText {
    Widget widget;
    int font;
};
// Fits the texts, and the strip's, to the room the "More" button has for a
// line: full size, the small font, or no text at all. Returns the font set
// now in use: 0 full size, 6 small, -1 none.
int UiSm_FitTexts(Widget more, const UiSmText* texts, int count);
