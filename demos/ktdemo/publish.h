// SPDX-License-Identifier: MIT
// The viewer's state as text on its window, for tests and tools that watch
// it from outside: with KTDEMO_STATE=1 in the environment, the property
// _KTDEMO_STATE of the window holds the settings and the scene's matrices,
// one "name values" line each, and follows every change.
#pragma once

#include <X11/Xlib.h>
#include <string>

std::string StateText();

class StatePublisher {
public:
    StatePublisher(Display* display, Window window);
    // Updates the property when the state changed since the last call.
    void Update();

private:
    Display* display_;
    Window window_;
    Atom atom_ = None;
    std::string last_;
};
