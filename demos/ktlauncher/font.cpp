// SPDX-License-Identifier: MIT
#include "font.h"

namespace ktlauncher {

XFontStruct* LoadFont(Display* d)
{
    // Tries the names of kFonts in order; the first one the server can load wins.
    for (const char* name : kFonts)
        if (XFontStruct* f = XLoadQueryFont(d, name))
            return f;
    return nullptr;
}

Metrics FontMetrics(XFontStruct* font)
{
    // The width function keeps the font pointer, so the font must outlive the returned Metrics.
    return {[font](const std::string& text) { return XTextWidth(font, text.c_str(), static_cast<int>(text.size())); },
            font->ascent, font->descent};
}

}  // namespace ktlauncher
