// Where the links of an installation lead. A link may stay inside the
// installation directory on its own and still leave it through links made
// before it ("d/up -> .." and then "x -> d/up/../../outside"), so every link
// is judged by following, step by step, the links that will be on disk
// when it is made: those of the components unpacked before it and those an
// earlier installation left.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kti {

class TreeLinks {
public:
    // `root` is the installation directory on disk ("" when there is none
    // yet); its existing links count until an entry replaces them.
    explicit TreeLinks(std::string root) : root_(std::move(root)) {}

    // Records an entry about to be unpacked: a link with its target, or
    // anything else (`link` nullopt), which replaces a link of the same name.
    void Add(std::string_view name, std::optional<std::string_view> link);

    // Whether a link named `name` with the target `link` resolves inside
    // the installation directory, following the recorded links and those on
    // disk. A chain of more than kMaxHops links counts as leaving it.
    bool Inside(std::string_view name, std::string_view link) const;

    static constexpr int kMaxHops = 40;

private:
    std::optional<std::string> LinkAt(const std::string& path) const;

    std::string root_;
    std::map<std::string, std::optional<std::string>, std::less<>> entries_;
};

// A name with "./", "." and repeated slashes taken out ("./a//b/" is "a/b").
std::string PlainPath(std::string_view name);

}  // namespace kti
