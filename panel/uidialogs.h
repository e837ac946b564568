// SPDX-License-Identifier: MIT
// The panel's message, confirmation and save dialogs. A dialog shows a
// text of the texts table (its number is kept as the dialog's reason), and
// the one who opens it says what its answers do.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>

void UiErrorConstruct(Widget shell);
void UiConfirmConstruct(Widget shell);
void UiSaveConstruct(Widget shell);

// The message dialog with text number `reason` of the texts table; `ok`
// runs when its OK button is pressed.
void UiShowMessage(int reason, std::function<void()> ok = {});
// The message dialog with a text of its own, kept by reason number.
void UiShowMessageText(int reason, const char* text, std::function<void()> ok = {});
// The confirmation dialog asking text `reason`; Yes runs `yes`, No runs `no`.
void UiAskConfirm(int reason, std::function<void()> yes, std::function<void()> no = {});
// The name in the save dialog's field.
std::string UiSaveName();
// The save dialog, its name field holding `name` (null: as it was). OK
// with a usable name runs `save` with it (without one, the `save` given
// before: the dialog offered again goes on as it did).
void UiShowSaveDialog(const char* name, std::function<void(const std::string&)> save = {});

void UiError_OKButtonCB(Widget, XtPointer, XtPointer);
void UiConfirm_YesCB(Widget, XtPointer, XtPointer);
void UiConfirm_NoCB(Widget, XtPointer, XtPointer);
void UiSave_OKCB(Widget, XtPointer, XtPointer);

// The dialogs, for their owners' tests: message, confirmation, save.
Widget UiErrorDialog();
Widget UiConfirmDialog();
Widget UiSaveDialog();
