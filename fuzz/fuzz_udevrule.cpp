// SPDX-License-Identifier: MIT
// What "udevadm info --query=property" reports of a port, as Ktconfig reads
// it: the rule made from it is one line of printable characters of bounded
// length whatever the device claims, or a refusal.
#include <cstdlib>
#include <string>

#include "ktc_udevrule.h"

using namespace ktc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const UdevProperties properties = ParseUdevProperties(text);
    for (const char* port : {"/dev/ttyUSB0", "/dev/ttyS0"}) {
        const UdevMatch match = UdevRule(port, properties);
        if (match.rule.empty() == match.refusal.empty())
            abort();
        // Three values of the longest kind and the fixed text.
        if (match.rule.size() > 3 * kMaxRuleValue + 300)
            abort();
        for (char c : match.rule)
            if (c < ' ' || c > '~')
                abort();
        for (char c : match.refusal)
            if (c == '\n' || c == '\r' || c == '\0')
                abort();
    }
    return 0;
}
