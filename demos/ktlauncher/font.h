// SPDX-License-Identifier: MIT
// The launcher's font: the first of a list that the server has.
#pragma once

#include <X11/Xlib.h>

#include "layout.h"

namespace ktlauncher {

inline constexpr const char* kFonts[] = {
    "-adobe-times-medium-r-normal--34-240-100-100-p-170-iso8859-1",
    "12x24",
    "fixed",
};

// nullptr when the server has none of them.
XFontStruct* LoadFont(Display* d);
Metrics FontMetrics(XFontStruct* font);

}  // namespace ktlauncher
