// SPDX-License-Identifier: MIT
// The component list of a distribution, the archive member
// "install/disk_req": one line per component, its file name in the archive,
// its size in the archive and unpacked, in kbytes, and its description in
// double quotes:
//
//   basic.tar.Z 812 2140 "Basic installation"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kti {

inline constexpr std::string_view kComponentList = "install/disk_req";
inline constexpr size_t kMaxComponents = 9;  // ten entries with the empty one that ends the list

struct Component {
    std::string file;
    std::string description;
    unsigned long unpackedKBytes = 0;  // as announced; 0 when the line has none
};

// How much a component may unpack to: what the list announces, a tenth more
// and 64 kbytes (blocks and rounding of a list made by another tool).
unsigned long long UnpackLimit(const Component& c);

std::vector<Component> ParseComponents(std::string_view text);

}  // namespace kti
