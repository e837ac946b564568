// SPDX-License-Identifier: MIT
// The X line renderer of the cantilever: the window, its colours and the
// frame's clear and draw.
#pragma once

#include <X11/Xlib.h>
#include <vector>

#include "beam.h"

namespace vibes {

struct VibesX {
    Display* d = nullptr;
    Window w = 0;
    GC gc = nullptr;
    int width = 0, height = 0;  // read once, as the frame loop does
    unsigned long pixel[kColours] = {};
    Picture picture;
    std::vector<XSegment> segments;
};

// The default GC, the window's size and the colours of the default colormap.
VibesX MakeVibesX(Display* d, Window w);
// Clears and draws as the frame asks.
void DrawFrame(VibesX& x, const Vibes& s, const FrameResult& r);

}  // namespace vibes
