// SPDX-License-Identifier: MIT
#include "vibesdraw.h"

#include "demowin.h"

namespace vibes {

namespace {

// 8-bit components, widened as the colour cells want them.
constexpr unsigned char kRgb[kColours][3] = {
    {255, 255, 255}, {0, 255, 255}, {0, 0, 255}, {0, 255, 0}, {255, 255, 0}};

}  // namespace

VibesX MakeVibesX(Display* d, Window w)
{
    VibesX x;
    x.d = d;
    x.w = w;
    const int screen = DefaultScreen(d);
    x.gc = DefaultGC(d, screen);
    Window root;
    int px, py;
    unsigned width, height, border, depth;
    XGetGeometry(d, w, &root, &px, &py, &width, &height, &border, &depth);
    x.width = static_cast<int>(width);
    x.height = static_cast<int>(height);
    const Colormap map = DefaultColormap(d, screen);
    for (int c = 0; c < kColours; c++)
        x.pixel[c] = demowin::AllocColour(d, map, static_cast<unsigned short>(kRgb[c][0] << 8),
                                          static_cast<unsigned short>(kRgb[c][1] << 8),
                                          static_cast<unsigned short>(kRgb[c][2] << 8), WhitePixel(d, screen));
    // Black is also requested from the default colormap, but the result is not kept.
    demowin::AllocColour(d, map, 0, 0, 0, BlackPixel(d, screen));
    return x;
}

void DrawFrame(VibesX& x, const Vibes& s, const FrameResult& r)
{
    if (r.clear) {
        // The clear is flushed at once, so it reaches the window even on frames where nothing is
        // drawn afterwards.
        XClearWindow(x.d, x.w);
        XFlush(x.d);
    }
    if (!r.draw)
        return;
    Draw(s, x.width, x.height, x.picture);
    // Empty colour lists are skipped. Each other colour is sent as one XDrawSegments call with its
    // own foreground, and the ends are narrowed to short as XSegment holds them.
    for (int c = 0; c < kColours; c++) {
        const auto& list = x.picture[static_cast<size_t>(c)];
        if (list.empty())
            continue;
        x.segments.clear();
        for (const Segment& g : list)
            x.segments.push_back({static_cast<short>(g.x1), static_cast<short>(g.y1), static_cast<short>(g.x2),
                                  static_cast<short>(g.y2)});
        XSetForeground(x.d, x.gc, x.pixel[c]);
        XDrawSegments(x.d, x.w, x.gc, x.segments.data(), static_cast<int>(x.segments.size()));
    }
}

}  // namespace vibes
