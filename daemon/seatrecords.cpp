// SPDX-License-Identifier: MIT
#include "seatrecords.h"

#include <algorithm>

namespace {

// The value of the first entry "NAME=value" among the entries of text ended
// by the separator (the last one may go without).
std::string Value(std::string_view text, char separator, std::string_view name)
{
    while (!text.empty()) {
        std::string_view entry = text.substr(0, text.find(separator));
        text.remove_prefix(std::min(text.size(), entry.size() + 1));
        if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
    }
    return {};
}

}  // namespace

std::string RecordValue(std::string_view record, std::string_view name)
{
    return Value(record, '\n', name);
}

std::string EnvironmentValue(std::string_view environment, std::string_view name)
{
    return Value(environment, '\0', name);
}
