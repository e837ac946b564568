// SPDX-License-Identifier: MIT
// The launcher's window layout: a column of demo buttons the width of the
// window, and, with the mode buttons, "X11" and "GL" above a divider.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "demolist.h"

namespace ktlauncher {

// Layout numbers.
inline constexpr int kPad = 8;         // added to a label's extent
inline constexpr int kGap = 3;         // between demo buttons
inline constexpr int kModeTop = 4;     // the mode buttons' distance from the top
inline constexpr int kModeExtra = 12;  // beside the two mode buttons
inline constexpr int kDividerGap = 4, kDividerHeight = 4;
inline constexpr int kLabelInset = 4;  // the label from the button's corner

// What the layout needs of the font.
struct Metrics {
    std::function<int(const std::string&)> width;
    int ascent, descent;
};

struct Layout {
    std::vector<LButton> demos;  // the demos and, last, "quit"
    bool modes = false;          // -gl: the mode buttons are shown
    LButton x11, gl, divider;
    int width = 0, height = 0;
};

// SetWidthHeight: places every button and sizes the window.
void SetWidthHeight(Layout& l, const Metrics& m);

// The demo button (or "quit") at a point of the window; -1 for none.
int DemoAt(const Layout& l, int x, int y);
bool Inside(const LButton& b, int x, int y);

}  // namespace ktlauncher
