// SPDX-License-Identifier: MIT
#include "window.h"

#include <algorithm>

#include "demowin.h"

namespace skyglide {

void OpenGlider(Glider& g, Display* d)
{
    g.display = d;
    const int screen = DefaultScreen(d);
    const int smaller = std::min(DisplayWidth(d, screen), DisplayHeight(d, screen));
    // The window is a square 0.8 of the smaller screen side, e.g. a 1920×1080 screen gives 864.
    g.size = static_cast<int>(kWindowShare * static_cast<float>(smaller));
    const auto side = static_cast<unsigned>(g.size);
    g.window = demowin::CreateWindow(
        d, {"skyglide", "skyglide", "skyglide", kWindowX, kWindowY, side, side, kBorder, BlackPixel(d, screen),
            KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ExposureMask});
    // The pixmap matches the window's side and the screen's depth so XCopyArea can copy it onto
    // the window whole.
    g.buffer = XCreatePixmap(d, g.window, side, side, static_cast<unsigned>(DefaultDepth(d, screen)));
    const Colormap map = DefaultColormap(d, screen);
    g.white = demowin::AllocColour(d, map, 65535, 65535, 65535, WhitePixel(d, screen));
    g.black = demowin::AllocColour(d, map, 0, 0, 0, BlackPixel(d, screen));
    g.grey = demowin::AllocColour(d, map, 65535, 65535, 65535, g.white);
    g.green = demowin::AllocColour(d, map, 0, 65535, 0, g.white);
    XGCValues values{};
    values.foreground = g.white;
    values.background = g.black;
    g.gc = XCreateGC(d, g.window, GCForeground | GCBackground, &values);
    // The perspective and the city are made once here; UpdateScreen only reuses them.
    MakePerspective(g.persp);
    BuildCity(g.city);
}

void CloseGlider(Glider& g)
{
    // The display itself is left open; main closes it after this.
    XFreePixmap(g.display, g.buffer);
    XFreeGC(g.display, g.gc);
    XDestroyWindow(g.display, g.window);
}

namespace {

// Draws a line list into the drawable with one request.
void DrawObject(Glider& g, Drawable target, const LinePoint* records, std::vector<UniqPoint>& uniq, int n,
                const QRV_Matrix screen)
{
    // The count is reset for each line list, so the segment array holds one list at a time.
    g.segments.count = 0;
    ProjectObject(records, uniq, n, g.flight.worldToEye, screen, g.segments);
    XDrawSegments(g.display, target, g.gc, g.segments.seg.data(), g.segments.count);
}

// The status lines, on the window in the GC's current colour.
void QrvUpdateButtons(Glider& g)
{
    // The lines go straight onto the window after any pixmap copy, 20 pixels apart from y = 20 to
    // 100, in whatever colour the GC was last set to.
    const auto lines = StatusLines(g.flight.settings);
    for (size_t i = 0; i < lines.size(); i++)
        XDrawString(g.display, g.window, g.gc, kStatusX, kStatusY + kStatusStep * static_cast<int>(i),
                    lines[i].c_str(), static_cast<int>(lines[i].size()));
}

}  // namespace

void UpdateScreen(Glider& g)
{
    Display* d = g.display;
    const bool doubled = g.flight.settings.doubleBuffer;
    const auto side = static_cast<unsigned>(g.size);
    // With double buffering the picture is built in the pixmap and copied in one step; otherwise
    // it is drawn directly on the cleared window.
    Drawable target = doubled ? g.buffer : g.window;
    if (doubled) {
        // The GC's foreground is switched to black only to clear the pixmap; each object sets its
        // own colour afterwards.
        XSetForeground(d, g.gc, g.black);
        XFillRectangle(d, g.buffer, g.gc, 0, 0, side, side);
    } else {
        XClearWindow(d, g.window);
    }
    QRV_Matrix screen;
    // The screen matrix is rebuilt for every picture from the stored perspective and the window
    // side.
    ScreenMatrix(screen, g.persp, g.size);
    XSetForeground(d, g.gc, g.grey);
    DrawObject(g, target, g.city.bldg.data(), g.city.buniq, kBldgRecords, screen);
    XSetForeground(d, g.gc, g.green);
    DrawObject(g, target, g.city.land.data(), g.city.luniq, kLandRecords, screen);
    if (doubled)
        XCopyArea(d, g.buffer, g.window, g.gc, 0, 0, side, side, 0, 0);
    QrvUpdateButtons(g);
    XFlush(d);
}

}  // namespace skyglide
