// SPDX-License-Identifier: MIT
// Arbitrary configuration text looked up for an arbitrary key in an
// arbitrary section: the first bytes name them, the rest is the file.
#include <cstdlib>
#include <cstring>
#include <string>

#include "tltoken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t a = input.find('\n'), b = a == std::string::npos ? a : input.find('\n', a + 1);
    if (b == std::string::npos)
        return 0;
    std::string key = input.substr(0, a), section = input.substr(a + 1, b - a - 1);
    std::string text = input.substr(b + 1);
    // The reader's own form: the text ends at a 0xFF byte, then two NULs.
    text = text.substr(0, text.find('\xff'));
    text.append(2, '\0');
    TlTokenValue v{};
    if (TlGetToken(key.c_str(), section.c_str(), text.data(), &v)) {
        for (int l = 0; l < v.numLists; l++)
            for (int i = 0; i < v.lists[l].numItems; i++)
                if (strlen(v.lists[l].items[i]) > text.size())
                    abort();
    }
    TlFreeTokenValue(&v);
    return 0;
}
