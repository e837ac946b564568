// SPDX-License-Identifier: MIT
// The control panel's entries that its modules share with the table of
// what the daemon core asks of it (uihooks.h, which also declares the
// panel's set-up).
#pragma once

#include <X11/Intrinsic.h>

#include "uihooks.h"  // also declares UdUiOpen, UdUiBuild, UdUiShow and UdUiInstallHooks

// Takes and dispatches one pending X event of the panel and keeps the
// panel's idea of its window (mapped, its size) up to date; 0.
int UdUiServiceRequest();

// The file the panel's help button shows.
void SetHelpFile(const char* path);
// The panel uses its Unigraphics colours.
void UdUi_setUnigraphics();

// The panel's toolkit context and display, for the dispatch of its X events.
XtAppContext UdUiAppContext();
Display* UdUiDisplay();

// Redraws the screen in view after a change of state.
void UdUi_UpdateActiveScreen();
