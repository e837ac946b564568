// SPDX-License-Identifier: MIT
#include "puzzledraw.h"

namespace puzzle {

namespace {

// Three shades of each piece's colour, brightest first (16-bit components).
constexpr unsigned short kShadeRgb[kPieces][kShades][3] = {
    {{65535, 32768, 65535}, {49151, 16383, 49151}, {32768, 0, 32768}},
    {{65535, 0, 0}, {49151, 0, 0}, {32768, 0, 0}},
    {{65535, 49151, 0}, {49151, 32768, 0}, {32768, 16383, 0}},
    {{65535, 65535, 0}, {49151, 49151, 0}, {32768, 32768, 0}},
    {{0, 65535, 0}, {0, 49151, 0}, {0, 32768, 0}},
    {{32768, 49151, 65535}, {16383, 32768, 49151}, {0, 16383, 32768}},
    {{49151, 16383, 65535}, {32768, 8192, 49151}, {16383, 0, 32768}},
};

// Asks the server for the nearest cell to a 16-bit RGB colour; pixel is written only on success,
// so on failure it keeps its old value.
bool Alloc(Display* d, Colormap map, unsigned short r, unsigned short g, unsigned short b, unsigned long& pixel)
{
    XColor c{};
    c.red = r;
    c.green = g;
    c.blue = b;
    c.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, map, &c))
        return false;
    pixel = c.pixel;
    return true;
}

bool AllocColours(Display* d, Colormap map, PuzzleX& x)
{
    // White and black come first, then kPieces × kShades shades (21). The && chain and the ok in
    // both loop conditions stop at the first failure, so the caller sees one false and the pixels
    // after it stay unset.
    bool ok = Alloc(d, map, 65535, 65535, 65535, x.white) && Alloc(d, map, 0, 0, 0, x.black);
    for (int i = 0; ok && i < kPieces; i++)
        for (int s = 0; ok && s < kShades; s++)
            ok = Alloc(d, map, kShadeRgb[i][s][0], kShadeRgb[i][s][1], kShadeRgb[i][s][2], x.shade[i][s]);
    return ok;
}

}  // namespace

bool MakePuzzleX(Display* d, Window w, int size, PuzzleX& x)
{
    x.d = d;
    x.w = w;
    const int screen = DefaultScreen(d);
    x.gc = XCreateGC(d, w, 0, nullptr);
    // The pixmap is size by size, but Draw fills and copies p.width by p.height, so that area lies
    // inside the pixmap only when both are at most size.
    x.pixmap = XCreatePixmap(d, w, static_cast<unsigned>(size), static_cast<unsigned>(size),
                             static_cast<unsigned>(DefaultDepth(d, screen)));
    const Colormap map = DefaultColormap(d, screen);
    if (AllocColours(d, map, x))
        return true;
    // The default colormap had no room: XCopyColormapAndFree moves this client's cells into a new
    // colormap, the window takes it, and every colour is asked for again there.
    const Colormap own = XCopyColormapAndFree(d, map);
    XSetWindowColormap(d, w, own);
    return AllocColours(d, own, x);
}

void Draw(PuzzleX& x, Puzzle& p)
{
    // Render leaves p.drawn back to front, so each later polygon paints over the faces behind it.
    Render(p);
    XSetForeground(x.d, x.gc, x.black);
    XFillRectangle(x.d, x.pixmap, x.gc, 0, 0, static_cast<unsigned>(p.width), static_cast<unsigned>(p.height));
    for (const Polygon& q : p.drawn) {
        XPoint pt[5];
        for (int k = 0; k < 5; k++)
            pt[k] = {static_cast<short>(q.x[k % 4]), static_cast<short>(q.y[k % 4])};
        // The frame is only outlined, in white; a piece's face is filled white when selected,
        // otherwise with its shade (q.fill 0..2 indexes shade[q.object]), then outlined in black.
        if (q.fill == kOutline) {
            XSetForeground(x.d, x.gc, x.white);
        } else {
            XSetForeground(x.d, x.gc, q.fill == kSelected ? x.white : x.shade[q.object][q.fill]);
            XFillPolygon(x.d, x.pixmap, x.gc, pt, 4, Convex, CoordModeOrigin);
            XSetForeground(x.d, x.gc, x.black);
        }
        XDrawLines(x.d, x.pixmap, x.gc, pt, 5, CoordModeOrigin);
    }
    // The whole picture is built off screen and copied in one step, so the window never shows a
    // half-drawn frame.
    XCopyArea(x.d, x.pixmap, x.w, x.gc, 0, 0, static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), 0, 0);
}

}  // namespace puzzle
