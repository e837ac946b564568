// SPDX-License-Identifier: MIT
// Driving Motif windows in a test as a person does: widgets found by name,
// pressed with real pointer input through the XTest extension at their place
// on the screen, typed at with XTest, and read back from the widgets.
#pragma once

#include <X11/Intrinsic.h>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"

namespace qrvtest::gui {

// How a pending input of the toolkit is served: XtAppProcessEvent unless a
// test sets another road (the daemon's own dispatch of its X events).
void SetServer(std::function<void(XtAppContext, XtInputMask)> serve);

// Serves the toolkit's events until the condition holds or the deadline passes.
bool Pump(XtAppContext app, const std::function<bool()>& condition, Millis timeout = 10s);
// Serves whatever the server has to say now (a round trip, then the queue).
void Settle(XtAppContext app);

// XtNameToWidget from the widget, failing the test when it is not there.
Widget Find(Widget root, const std::string& path);
// The first descendant (breadth first) named `name` whose label reads `label`.
Widget FindLabelled(Widget root, const char* name, const std::string& label);

// true when the widget's window is viewable on the screen.
bool Viewable(Widget w);
// Waits for the widget to be viewable, then clicks button 1 at its middle.
bool Click(XtAppContext app, Widget w);
// Clicks at a point of the widget given from its top-left corner.
bool ClickAt(XtAppContext app, Widget w, int x, int y);
// Clicks item `position` (from 1) of a list, scrolled into view first.
bool ClickItem(XtAppContext app, Widget list, int position);
// Types the text with XTest key events into whatever has the keyboard focus.
void Type(XtAppContext app, Display* d, const std::string& text);
// One key by its keysym name ("Return", "Down", "BackSpace").
void Key(XtAppContext app, Display* d, const char* keysymName);

// Keys held together, by their keysym names: pressed in order, released
// in the reverse order ({"Control_L", "c"}).
void Chord(XtAppContext app, Display* d, const std::vector<std::string>& keysymNames);

// The label of a label, button or toggle; the message of a message box; the
// value of a text field or text.
std::string Label(Widget w);
std::string Message(Widget w);
std::string Text(Widget w);
// The items of a list.
std::vector<std::string> Items(Widget list);
// The label of the button an option menu shows.
std::string OptionShown(Widget optionMenu);
// A toggle's state.
bool Set(Widget toggle);

}  // namespace qrvtest::gui
