// SPDX-License-Identifier: MIT
// The panel's fonts and colours.
#pragma once

#include <X11/Intrinsic.h>

// Loads the seven fonts into font lists with their line heights; a font the
// server does not have is replaced by one it has.
void uiAllocFonts(Display* display);
// Allocates the eight colours by name in the colormap.
void initColors(Display* display, Colormap colormap);
// One colour by name; the screen's white pixel when it cannot be had.
void uiAllocColor(Display* display, Colormap colormap, const char* name, Pixel* pixel);
// Replaces the name of colour slot `slot` before the colours are allocated.
void UdUi_setColor(int slot, const char* name);
// The border colour of a tab or mode toggle: slot 0 when set, 3 when not.
void UdUi_updateToggleColor(Widget toggle, int state);
