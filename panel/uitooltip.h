// SPDX-License-Identifier: MIT
// The panel's tooltip lines: each screen that has one gives it here when it
// is built, and a text for them all (a button function's message through
// the core's table, uihooks.h, or the panel's own) goes to every one.
#pragma once

#include <X11/Intrinsic.h>

// A label widget that shows the tooltip texts from now on.
void UiAddTooltipLine(Widget label);
// Shows a text in every tooltip line.
void UiShowTooltip(const char* text);
