// SPDX-License-Identifier: MIT
#include "kti_components.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace kti {

// Reads one component from each line that has a first word, so blank or all-space lines are
// skipped and not counted. The line `basic.tar.Z 812 2140 "Basic installation"` becomes file
// "basic.tar.Z", unpackedKBytes 2140 and description "Basic installation".
std::vector<Component> ParseComponents(std::string_view text)
{
    std::vector<Component> list;
    size_t at = 0;
    // At most kMaxComponents (9) components are kept, and any lines after that are ignored.
    while (at < text.size() && list.size() < kMaxComponents) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // On a last line with no newline, this passes text.size(), and the loop condition then
        // ends the loop.
        at = end + 1;

        size_t from = 0;
        while (from < line.size() && std::isspace(static_cast<unsigned char>(line[from])))
            from++;
        size_t to = from;
        while (to < line.size() && !std::isspace(static_cast<unsigned char>(line[to])))
            to++;
        if (to == from)
            continue;
        Component c{std::string(line.substr(from, to - from)), "", 0};
        // The sizes: the second number is the unpacked one.
        const std::string numbers(line.substr(to, line.find('"', to) - to));
        // The first strtoul only skips the archive size. For " 812 2140 " it stops before " 2140
        // ", where the second number is read.
        char* stop = nullptr;
        strtoul(numbers.c_str(), &stop, 10);
        const char* second = stop;
        unsigned long unpacked = strtoul(second, &stop, 10);
        // With no second number, strtoul leaves stop at `second`, so unpackedKBytes stays 0.
        if (stop != second && unpacked < (1ul << 40))
            c.unpackedKBytes = unpacked;
        // The description runs from the first double quote to the line's
        // last character, which closes it.
        size_t quote = line.find('"');
        // The description drops the first quote and the line's last character, so a line that ends
        // just after the quote gives an empty description.
        if (quote != std::string_view::npos && quote + 1 < line.size())
            c.description = std::string(line.substr(quote + 1, line.size() - quote - 2));
        list.push_back(c);
    }
    return list;
}

// Example: 2140 kbytes gives 2191360 bytes, plus 219136, plus 65536, for a limit of 2476032 bytes.
// With 0 kbytes the limit is 65536.
unsigned long long UnpackLimit(const Component& c)
{
    const unsigned long long announced = 1024ull * c.unpackedKBytes;
    return announced + announced / 10 + 64 * 1024;
}

}  // namespace kti
