// SPDX-License-Identifier: MIT
// Widgets placed by percentages of the form they sit in: the small panels
// and the screens that scale with their window.
#pragma once

#include <X11/Intrinsic.h>

// Where a widget sits, in percent of its form's width and height.
struct UiBox {
    int left, right, top, bottom;
};

// A managed widget of the class at the box, in the panel's colours
// (background slot 1, foreground slot 0).
Widget UiPlaced(const char* name, WidgetClass cls, Widget parent, UiBox box);
// Moves a widget to a box of its form.
void UiPlace(Widget w, UiBox box);
// Mirrors a box left to right (the other hand's arrangement).
constexpr UiBox UiMirror(UiBox b)
{
    return {100 - b.right, 100 - b.left, b.top, b.bottom};
}

// The widgets of the small panels, the device's and the LPFK side's: a
// push button whose size the form decides (in the button font), calling
// back with `data`; a toggle with text `text` in the tab font.
Widget UiSm_PushButton(const char* name, Widget parent, UiBox box, XtCallbackProc callback, int data);
Widget UiSm_Toggle(const char* name, Widget parent, UiBox box, int text, XtCallbackProc callback);
