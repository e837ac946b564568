// SPDX-License-Identifier: MIT
// The Demo screen (screen 5, only with -demo): trying the panel without a
// device, as a left- or right-handed K210, K310 or K520 XTR.
#pragma once

#include <X11/Intrinsic.h>

void UiDemoConstruct(Widget form);
void UiDemo_ChangeModeCB(Widget toggle, XtPointer hand, XtPointer call);
void UiDemo_ChangeDevicesCB(Widget toggle, XtPointer deviceClass, XtPointer call);
