// SPDX-License-Identifier: MIT
// The General screen (screen 0): the device's buttons with their functions,
// the motion switches, the overall sensitivity and the tooltip line.
#pragma once

#include <X11/Intrinsic.h>

inline constexpr int UI_GEN_FACES = 12;  // buttons 1 to 9, A, B, C

void UiKtGenConstruct(Widget form);
// Brings every widget into line with the configuration in force, the shift
// state and the hand.
void UiKtGenUpdate();
// The four switches (translations, rotations, dominant axis, rotate about
// line segment) as the configuration in force has them; the LPFK General
// screen shows its own with this too.
void UiKtGen_ShowSwitches(const Widget* toggles);

// A face triggers its device button (index + 1) as if pressed on the device.
void UiKtGen_ButtonCB(Widget face, XtPointer index, XtPointer call);
// Switches 0 translations, 1 rotations, 2 dominant axis, 3 rotate about
// line segment.
void UiKtGen_ToggleCB(Widget toggle, XtPointer which, XtPointer call);
// The overall sensitivity, while dragging and on release.
void UiKtGen_SliderCB(Widget scale, XtPointer, XtPointer call);
// Button order for the hand: ascending top-down (left), descending (right).
void UiKtGen_SetLeft();
void UiKtGen_SetRight();

// The face of button index 0 to 11, for the greying of buttons a device
// lacks; null before the screen is built.
Widget UiKtGen_Face(int index);
