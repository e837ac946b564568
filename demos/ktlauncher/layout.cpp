// SPDX-License-Identifier: MIT
#include "layout.h"

#include <algorithm>

namespace ktlauncher {

// Heights and y positions come first and x positions last, because the common width is known only
// after every label has been measured.
void SetWidthHeight(Layout& l, const Metrics& m)
{
    const int labelHeight = m.ascent + m.descent;
    int top = 0, width = 0;
    if (l.modes) {
        l.x11.name = "X11";
        l.gl.name = "GL";
        // Both mode buttons take the wider label's width: labels 24 and 20 pixels wide give 32
        // each with kPad 8.
        const int mw = std::max(m.width(l.x11.name), m.width(l.gl.name)) + kPad;
        const int mh = labelHeight + kPad;
        for (LButton* b : {&l.x11, &l.gl}) {
            b->width = mw, b->height = mh, b->y = kModeTop, b->ascent = m.ascent;
        }
        // The column is at least as wide as the two mode buttons plus kModeExtra, so the pair
        // always fits above it.
        width = 2 * mw + kModeExtra;
        l.divider.y = kModeTop + mh + kDividerGap;
        l.divider.height = kDividerHeight;
        top = l.divider.y + l.divider.height + kGap;
    }
    int y = top;
    for (LButton& b : l.demos) {
        width = std::max(width, m.width(b.name) + kPad);
        b.y = y;
        b.height = labelHeight + kPad;
        b.ascent = m.ascent;
        y += b.height + kGap;
    }
    for (LButton& b : l.demos) {
        b.x = 0;
        b.width = width;
    }
    l.width = width;
    // With no demos the window ends just below the divider; otherwise it ends at the last button's
    // bottom, with no gap after it.
    l.height = l.demos.empty() ? top : l.demos.back().y + l.demos.back().height;
    if (l.modes) {
        // The spare width becomes three equal gaps: left, between and right. Width 100 with
        // 32-wide buttons gives space 12, "X11" at 12 and "GL" at 2*12+32 = 56.
        const int space = (width - 2 * l.x11.width) / 3;
        l.x11.x = space;
        l.gl.x = 2 * space + l.x11.width;
        l.divider.x = 0;
        l.divider.width = width;
    }
}

bool Inside(const LButton& b, int x, int y)
{
    // Half-open bounds: the pixel at b.x + b.width is outside, so neighbouring buttons never both
    // claim a point.
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

int DemoAt(const Layout& l, int x, int y)
{
    for (size_t i = 0; i < l.demos.size(); i++)
        if (Inside(l.demos[i], x, y))
            return static_cast<int>(i);
    return -1;
}

}  // namespace ktlauncher
