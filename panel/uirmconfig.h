// SPDX-License-Identifier: MIT
// The Remove User Configurations screen (screen 6): the user's own
// configurations, one of which can be deleted.
#pragma once

#include <X11/Intrinsic.h>

void UiKtRmConfigConstruct(Widget form);
void UiKtRmConfigUpdate();
void UiKtRmCon_ListCB(Widget list, XtPointer, XtPointer call);
void UiKtRmCon_DeleteCB(Widget, XtPointer, XtPointer);
