// SPDX-License-Identifier: MIT
// The Sensitivity and Filters screen (screen 2, and 8 on the LPFK side,
// which shows the same form): three sensitivity sliders, the six axis
// switches with a group switch for the translations and one for the
// rotations, and the Y/Z exchange. Every change goes into the configuration
// in force at once. The switch rules themselves (UiKtFilt_CheckSetFilter,
// UiKtFilt_CheckSetAxis) are in uiktlogic, shared with the button functions.
#pragma once

#include <X11/Intrinsic.h>

// Builds the screen in a form "mainFilterForm" filling `form`; once.
void UiKtFiltConstruct(Widget form);
// Brings every control into line with the configuration in force.
void UiKtFiltUpdate();

// A slider moved: client data 0 panning (TX, TY), 1 rotations (RX, RY, RZ),
// 2 zooming (TZ). Beeps on the final value only, not while dragging.
void UiKtFilt_SliderCB(Widget scale, XtPointer slider, XtPointer call);
// An axis switch (client data the axis, 0 to 5: TX, TY, TZ, RX, RY, RZ).
// Ends a single-axis mode of the button functions without restoring the
// bits it saved, then applies UiKtFilt_SetAxisToggle.
void UiKtFilt_AxisToggleCB(Widget toggle, XtPointer axis, XtPointer call);
// Applies an axis switch; refused (the last axis on), the toggle is set again.
void UiKtFilt_SetAxisToggle(Widget toggle, int axis, int on);
// A group switch (client data 0 translations, 1 rotations).
void UiKtFilt_GlobalToggleCB(Widget toggle, XtPointer group, XtPointer call);
// The exchange of the Y and Z translations.
void UiKtFilt_ReverseYZCB(Widget toggle, XtPointer, XtPointer call);
