// SPDX-License-Identifier: MIT
// The panel's title texts come from X resources, which anyone who reaches
// the display can set: filling in the version must hold for any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "uititle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string title = UdUi_versionTitle(text.c_str());
    // A "%d" gives way to a number of at most two digits; nothing else grows.
    if (title.size() > text.size())
        __builtin_trap();
    return 0;
}
