// SPDX-License-Identifier: MIT
// Motif convenience routines shared by the control panel and the
// administration tools. Each does nothing when given no widget, so that a
// screen may call them before (or without) building the widget concerned.
#pragma once

#include <Xm/Xm.h>

// The label string of a label, button or toggle. A line break in the text
// starts a new line.
void QrvXmSetLabel(Widget w, const char* text);
// The message string of a message box.
void QrvXmSetMessage(Widget w, const char* text);
// A title: a dialog's title for a bulletin board (or one of its dialogs),
// the title string for any other widget (scales, frames). Nothing for a
// null text.
void QrvXmSetTitle(Widget w, const char* text);
// Replaces the items of a list; nothing when count is 0 or above 256.
void QrvXmSetList(Widget list, const char* const* texts, int count);
// Sets a toggle without calling its callbacks; nothing unless state is 0 or 1.
void QrvXmSetToggle(Widget toggle, int state);
// Sets a scale's value.
void QrvXmSetSlider(Widget scale, int value);

// Builds an option menu under parent from the texts: a pulldown "pulldown"
// of push buttons (background, foreground and font list given), each of
// which calls callback with its index as client data when one is given, and
// the option menu "option_menu" at (x, y), moved right by 7 pixels a
// character of the label plus 2 when there is a label. The button of
// `selected` is shown (the last one when selected is not below count). An
// option menu already held in *menu is destroyed first, and the new one is
// stored there and returned, unmanaged.
Widget QrvXmCreatePulldownMenu(Widget parent, Widget* menu, const char* label, const char* const* texts,
                               int count, int selected, int x, int y, XtCallbackProc callback,
                               XmFontList fontList, Pixel foreground, Pixel background);
