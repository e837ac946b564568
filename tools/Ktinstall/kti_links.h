// SPDX-License-Identifier: MIT
// Where the links of an installation lead. A link may stay inside the
// installation directory on its own and still leave it through links made
// before it ("d/up -> .." and then "x -> d/up/../../outside"), and a link
// that stayed inside may leave once a later entry replaces a step of its
// way ("a -> b/.." with b a directory, then "b -> ."). So every link is
// judged by following, step by step, the links that will be on disk when it
// is made (those of the components unpacked before it and those an earlier
// installation left), and every link made so far is judged again whenever a
// link is made or replaced.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kti {

class TreeLinks {
public:
    // `root` is the installation directory on disk ("" when there is none
    // yet); its existing links count until an entry replaces them.
    explicit TreeLinks(std::string root);

    // Records an entry about to be unpacked: a link with its target, or
    // anything else (`link` nullopt), which replaces a link of the same name.
    // Returns the name of a link that then leads outside the installation
    // directory (the entry's own first), or nothing when none does.
    std::optional<std::string> Add(std::string_view name, std::optional<std::string_view> link);

    // Whether a link named `name` with the target `link` resolves inside
    // the installation directory, following the recorded links and those on
    // disk. A chain of more than kMaxHops links counts as leaving it.
    bool Inside(std::string_view name, std::string_view link) const;

    static constexpr int kMaxHops = 40;

private:
    std::optional<std::string> LinkAt(const std::string& path) const;

    std::string root_;
    std::map<std::string, std::optional<std::string>, std::less<>> entries_;
    std::set<std::string> links_;  // every link there will be, by name
};

// A name with "./", "." and repeated slashes taken out ("./a//b/" is "a/b").
std::string PlainPath(std::string_view name);

}  // namespace kti
