// The component list of a distribution, the archive member
// "install/disk_req": one line per component, its file name in the archive,
// two numbers (sizes, not used) and its description in double quotes:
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
};

std::vector<Component> ParseComponents(std::string_view text);

}  // namespace kti
