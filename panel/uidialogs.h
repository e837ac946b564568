// The panel's message, confirmation and save dialogs. A dialog shows the
// text whose number is its reason, and the reason decides what its answer does.
#pragma once

#include <X11/Intrinsic.h>

void UiErrorConstruct(Widget shell);
void UiConfirmConstruct(Widget shell);
void UiSaveConstruct(Widget shell);

// The message dialog with text number `reason` of the texts table.
void UiShowMessage(int reason);
// The message dialog with a text of its own, kept by reason number.
void UiShowMessageText(int reason, const char* text);
// The confirmation dialog asking text `reason` (105, 106 or 114); `index`
// is the configuration list entry that waits for the answer.
void UiAskConfirm(int reason, int index);
// The save dialog, its name field holding `name` (null: as it was).
void UiShowSaveDialog(const char* name);

void UiError_OKButtonCB(Widget, XtPointer, XtPointer);
void UiConfirm_YesCB(Widget, XtPointer, XtPointer);
void UiConfirm_NoCB(Widget, XtPointer, XtPointer);
void UiSave_OKCB(Widget, XtPointer, XtPointer);

// The dialogs, for their owners' tests: message, confirmation, save.
Widget UiErrorDialog();
Widget UiConfirmDialog();
Widget UiSaveDialog();
