// SPDX-License-Identifier: MIT
// The help window: the help file in a scrolled text, with "Dismiss".
#pragma once

#include <X11/Intrinsic.h>

void UiHelpConstruct(Widget shell);
// Fills the text once from the help file (see uihelp.cpp for which file).
void SetHelpText(Widget text);
void UiHelp_DismissButtonCB(Widget, XtPointer, XtPointer);
void UiHelpShow();
// SetHelpFile (the "-hf" option) is declared in udui.h.
