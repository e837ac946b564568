// SPDX-License-Identifier: MIT
// An arbitrary LPFK label file: at most 32 default labels and 255 names,
// none longer than 32 characters, and every byte of them from the file.
#include <cstdlib>
#include <string_view>

#include "uilpfklabels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LpfkStrings s = LpfkParseLabels(text);
    if (s.defaults.size() > LPFK_KEYS || s.names.size() > LPFK_MAX_NAMES || (!s.names.empty() && s.defaults.size() < LPFK_KEYS))
        abort();
    for (const auto* list : {&s.defaults, &s.names})
        for (const std::string& v : *list)
            if (v.size() > LPFK_NAME_MAX || v.find('\n') != std::string::npos || text.find(v) == std::string_view::npos)
                abort();
    return 0;
}
