// SPDX-License-Identifier: MIT
// The large panel: title, application pulldown, logo, tab rows, the twelve
// screen forms and the bottom row of buttons; switching between its screens
// and back to the small panel.
#pragma once

#include <X11/Intrinsic.h>

// Builds the large panel in the form "big", loading the configuration in
// force first; then every screen and dialog.
void UiKtConstruct(Widget big);
// Shows the tab row of the side in view and sets "Keep On Top".
void UiKtUpdate();
// Re-reads the configuration list and rebuilds the application pulldown
// with the current configuration's entry shown.
void UiKtResetAppPulldown();
// Leaves a small panel for the large one at its fixed size, showing screen
// `screen` (0, or 7 from the small LPFK panel) with its tab set.
void UiKtShowBig(int screen);

// Callbacks of the frame.
void UiKt_ScreenTabCB(Widget toggle, XtPointer screen, XtPointer call);
void UiKt_LessCB(Widget, XtPointer, XtPointer);
void UiKt_KeepOnTopCB(Widget toggle, XtPointer, XtPointer call);
// Shift lock, on the General screens and both small panels.
void UiKt_ShiftLockCB(Widget toggle, XtPointer, XtPointer call);
void UiKt_HelpCB(Widget, XtPointer, XtPointer);
void UiKt_SaveCB(Widget, XtPointer, XtPointer);
void UiKt_ReloadCB(Widget, XtPointer, XtPointer);
void UiKt_ChangeAppCB(Widget, XtPointer index, XtPointer);
void UiKt_LogoCB(Widget, XtPointer, XtPointer);
void UdUi_VisibilityEventHandler(Widget, XtPointer, XEvent* event, Boolean* continueDispatch);

// The tab of a screen (0 to 11) in its row; null when it was not made.
Widget UiKtTab(int screen);
// The application pulldown's option menu.
Widget UiKtAppMenu();
