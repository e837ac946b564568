// SPDX-License-Identifier: MIT
// Arbitrary text as logind's record of a seat or session and as a process's
// environment, the texts the root-started daemon reads the seat's user
// from: a value found is a part of the text, within one line or entry.
#include <cstdlib>
#include <string>
#include <string_view>

#include "seatrecords.h"

namespace {

void Check(std::string_view text, const std::string& value, char separator)
{
    if (value.size() >= text.size() && !value.empty())
        abort();
    if (value.find(separator) != std::string::npos)
        abort();
    if (!value.empty() && text.find(value) == std::string_view::npos)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view name : {"ACTIVE", "CLASS", "TYPE", "UID", "LEADER"})
        Check(text, RecordValue(text, name), '\n');
    Check(text, EnvironmentValue(text, "XAUTHORITY"), '\0');
    return 0;
}
