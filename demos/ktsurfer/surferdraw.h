// SPDX-License-Identifier: MIT
// The X front end of the surface editor: its colours and one redraw.
#pragma once

#include <X11/Xlib.h>
#include <vector>

#include "surface.h"

namespace surfer {

struct SurferX {
    Display* d = nullptr;
    Window w = 0;
    GC gc = nullptr;
    unsigned long white = 0, blue = 0, red = 0;
    std::vector<std::vector<Point>> curves;
    std::vector<MeshSegment> mesh;
    std::vector<XSegment> segments;
};

// The default GC with a black background and the colours of the default colormap.
SurferX MakeSurferX(Display* d, Window w);
// Clears the window and draws the patch and, when shown or picking, the
// control mesh (picking first).
void Redraw(SurferX& x, Surfer& s);

}  // namespace surfer
