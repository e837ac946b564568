// SPDX-License-Identifier: MIT
// What the plain-Xlib demos share: opening the display, the top-level
// window with its window-manager hints and icon, the time of day, and the
// trace that tests read.
#pragma once

#include <X11/Xlib.h>
#include <cstdio>

namespace demowin {

// The display named by DISPLAY, else ":0"; nullptr when it cannot be opened.
Display* OpenDisplay();

struct WindowLayout {
    const char* name;      // window and icon name
    const char* resName;   // class hint name
    const char* resClass;  // class hint class
    int x, y;
    unsigned width, height;
    unsigned border;
    unsigned long background;
    long events;
    bool backingStore = false;
};

// Creates the window with size hints (size and base size), window-manager
// hints (input, normal state, the 64x64 icon and its mask), class hints and
// its names, and maps it. A hint record that cannot be allocated prints
// "Not enough memory\n", a name that cannot be converted "Couldn't create
// string\n", on standard error; both end the program with status 1.
Window CreateWindow(Display* d, const WindowLayout& layout);

// The icon: a ball with the ring of its buttons, 64x64, one bit a pixel.
constexpr int kIconSize = 64;
const unsigned char* IconBits();
const unsigned char* IconMaskBits();

// A read-only colour cell of the colormap (16-bit components); the
// fallback pixel when the colormap has none left.
unsigned long AllocColour(Display* d, Colormap map, unsigned short r, unsigned short g, unsigned short b,
                          unsigned long fallback);

// The keysym of a key event's code at index 0.
KeySym KeyOf(XEvent& ev);

// Seconds and microseconds of the time of day, as one double.
double TimeOfDay();

// With QRV_DEMO_TRACE set in the environment, the demos print their state
// after each change on standard output, one line each, for tests and
// diagnosis; otherwise nothing.
bool Tracing();
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace demowin
