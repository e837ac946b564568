// SPDX-License-Identifier: MIT
#include "uititle.h"

// Copies the format and replaces each of the first three "%d" with the next version number; any
// later "%d" stays as written.
std::string UdUi_versionTitle(const char* format)
{
    std::string out;
    int next = 0;
    for (const char* p = format ? format : ""; *p; p++) {
        if (p[0] == '%' && p[1] == 'd' && next < 3) {
            out += std::to_string(UI_VERSION[next++]);
            // Skips the 'd' as well.
            p++;
        } else {
            out += *p;
        }
    }
    return out;
}
