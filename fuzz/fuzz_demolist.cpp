// SPDX-License-Identifier: MIT
// A directory listing as the launcher reads it: the first byte chooses the
// mode, the rest is what ls wrote. Every demo found must be a word of the
// listing cut at its mark, and there are never more than sixteen.
#include <cstdlib>
#include <string>

#include "demolist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool tree = data[0] & 1;
    std::string listing(reinterpret_cast<const char*>(data + 1), size - 1);
    auto buttons = ktlauncher::ParseListing(listing, {"/d", tree, "p", "ktlauncher"});
    if (buttons.empty() || buttons.size() > ktlauncher::kMaxDemos + 1 || buttons.back().name != ktlauncher::kQuit)
        abort();
    for (size_t i = 0; i + 1 < buttons.size(); i++) {
        const std::string& name = buttons[i].name;
        if (name.empty() || listing.find(name + (tree ? '/' : '*')) == std::string::npos ||
            name.find_first_of(" \t\n\v\f\r") != std::string::npos || name == "ktlauncher")
            abort();
    }
    return 0;
}
