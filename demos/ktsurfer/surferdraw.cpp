// SPDX-License-Identifier: MIT
#include "surferdraw.h"

#include "demowin.h"

namespace surfer {

// Each of the three colours is requested from the default colormap with 16-bit components, where
// 65535 is full intensity, and the screen's white pixel is passed as the last argument. The GC is
// the screen's default one and is shared, so setting its background here affects every user of
// that GC.
SurferX MakeSurferX(Display* d, Window w)
{
    SurferX x;
    x.d = d;
    x.w = w;
    const int screen = DefaultScreen(d);
    x.gc = DefaultGC(d, screen);
    XSetBackground(d, x.gc, BlackPixel(d, screen));
    const Colormap map = DefaultColormap(d, screen);
    const unsigned long white = WhitePixel(d, screen);
    x.white = demowin::AllocColour(d, map, 65535, 65535, 65535, white);
    x.blue = demowin::AllocColour(d, map, 0, 0, 65535, white);
    x.red = demowin::AllocColour(d, map, 65535, 0, 0, white);
    return x;
}

namespace {

// Only the segments whose selected flag equals the argument are drawn, all in one colour. Redraw
// calls this with false and then true, so selected mesh edges are drawn last and lie over the
// white ones. The int end points are narrowed to short, as XSegment holds them.
void DrawMesh(SurferX& x, bool selected)
{
    x.segments.clear();
    for (const MeshSegment& m : x.mesh)
        if (m.selected == selected)
            x.segments.push_back({static_cast<short>(m.x1), static_cast<short>(m.y1), static_cast<short>(m.x2),
                                  static_cast<short>(m.y2)});
    XSetForeground(x.d, x.gc, selected ? x.blue : x.white);
    XDrawSegments(x.d, x.w, x.gc, x.segments.data(), static_cast<int>(x.segments.size()));
}

}  // namespace

void Redraw(SurferX& x, Surfer& s)
{
    XClearWindow(x.d, x.w);
    // InitPatches must run before DrawBezierSurface, because it projects the control points and
    // fills the forward-difference matrices that the curves are stepped from.
    InitPatches(s);
    XSetForeground(x.d, x.gc, x.red);
    DrawBezierSurface(s, x.curves);
    // The cast to XPoint relies on Point being two shorts in the same order as XPoint's x and y.
    for (auto& curve : x.curves)
        XDrawLines(x.d, x.w, x.gc, reinterpret_cast<XPoint*>(curve.data()), static_cast<int>(curve.size()),
                   CoordModeOrigin);
    XFlush(x.d);
    if (!s.display_ctrl_mesh && !s.picking_mode)
        return;
    // Picking comes before DrawCtrlMesh, so the selected flag of each mesh segment already
    // reflects the point just picked.
    if (s.picking_mode)
        Pick(s);
    DrawCtrlMesh(s, x.mesh);
    DrawMesh(x, false);
    DrawMesh(x, true);
}

}  // namespace surfer
