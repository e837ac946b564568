// SPDX-License-Identifier: MIT
// Plain Xlib programs seen from outside, as a person sees and uses them: a
// top-level window found by its name, its picture read back pixel by pixel,
// and pointer and key input through the XTest extension.
#pragma once

#include <X11/Xlib.h>
#include <string>
#include <vector>

#include "harness.h"

namespace qrvtest {

// The child of the root window named so, and when `resName` is given, of
// the program whose class hint carries that name (a program's dialogs may
// share its main window's title); 0 when there is none.
Window FindTopWindow(Display* d, const std::string& name, const std::string& resName = "");
// Waits until a window of that name is viewable; 0 when none came.
Window WaitForTopWindow(Display* d, const std::string& name, Millis timeout = 20s);

// A window's picture, 24-bit colours 0xRRGGBB; empty when the window is not
// (or no longer) on the screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    static constexpr unsigned long kNone = ~0ul;  // outside the picture, or no picture
    unsigned long at(int x, int y) const
    {
        return x >= 0 && x < width && y >= 0 && y < height ? pixels[static_cast<size_t>(y * width + x)] : kNone;
    }
    bool operator==(const Picture&) const = default;
    Picture rows(int from, int to) const;  // the rows [from, to)
    bool has(unsigned long colour) const;
};
Picture Capture(Display* d, Window w);

// A pointer button at a point of the window: press, release, or both.
enum class Click { Press, Release, Both };
void ClickAt(Display* d, Window w, int x, int y, Click what = Click::Both, unsigned button = 1);
// A key pressed and released, into whatever has the keyboard focus.
void TapKey(Display* d, KeySym key);

}  // namespace qrvtest
