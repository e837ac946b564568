// SPDX-License-Identifier: MIT
#include "kti_links.h"

#include <deque>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace kti {

namespace {

// Splits a path on '/' and drops empty parts and "." but keeps ".." for the caller to resolve. For
// example, "./a//b/" gives a, b, and "/x" gives only x, so a leading slash is lost here and Inside
// tests for it before splitting.
std::deque<std::string> Parts(std::string_view path)
{
    std::deque<std::string> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // When no slash is left, the remainder is the last part and the loop ends; otherwise
        // everything after the slash is kept for the next round.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
    }
    return parts;
}

// Joins with single slashes and no leading one, so an empty list gives "", which stands for the
// installation directory itself.
std::string Joined(const std::vector<std::string>& parts)
{
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

}  // namespace

// Gives the key under which entries and links are stored, so "a/b", "./a/b" and "a//b/" all reach
// the same entry.
std::string PlainPath(std::string_view name)
{
    std::deque<std::string> parts = Parts(name);
    return Joined({parts.begin(), parts.end()});
}

TreeLinks::TreeLinks(std::string root) : root_(std::move(root))
{
    namespace fs = std::filesystem;
    // With no root, nothing is scanned and LinkAt never reads the disk, so only the entries given
    // to Add count.
    if (root_.empty())
        return;
    // A scan error ends the walk quietly and keeps the links found so far.
    std::error_code e;
    // Links to directories are not followed: each is recorded as a link.
    for (fs::recursive_directory_iterator it(root_, e), end; !e && it != end; it.increment(e)) {
        if (it->is_symlink(e))
            links_.insert(PlainPath(it->path().lexically_relative(root_).string()));
    }
}

std::optional<std::string> TreeLinks::Add(std::string_view name, std::optional<std::string_view> link)
{
    const std::string key = PlainPath(name);
    // Tells whether the name was a link before this entry, either recorded or on disk; only then
    // can a plain entry change where other links lead.
    const bool replacesLink = LinkAt(key).has_value();
    std::optional<std::string> target;
    if (link)
        target = std::string(*link);
    // The entry is stored before any check, so the checks below see the tree with it. A stored
    // nullopt marks the name as no link and hides a link on disk under that name.
    entries_.insert_or_assign(key, std::move(target));
    if (!link) {
        links_.erase(key);
        if (!replacesLink)
            return std::nullopt;  // a new file or directory changes no link's way
    } else {
        // The new link is judged first, so its own name is returned before any other.
        if (!Inside(key, *link))
            return key;
        links_.insert(key);
    }
    // Every recorded link is judged again against the changed tree; the set is ordered, so the
    // first leaving link in name order is returned.
    for (const std::string& other : links_) {
        std::optional<std::string> to = LinkAt(other);
        if (to && !Inside(other, *to))
            return other;
    }
    return std::nullopt;
}

std::optional<std::string> TreeLinks::LinkAt(const std::string& path) const
{
    if (auto known = entries_.find(path); known != entries_.end())
        return known->second;
    if (root_.empty())
        return std::nullopt;
    char target[4096];
    ssize_t n = readlink((root_ + "/" + path).c_str(), target, sizeof target);
    // readlink neither terminates the target nor reports truncation, so a target that fills the
    // whole buffer cannot be told from a cut one and counts as no link.
    if (n < 0 || static_cast<size_t>(n) >= sizeof target)
        return std::nullopt;
    return std::string(target, static_cast<size_t>(n));
}

bool TreeLinks::Inside(std::string_view name, std::string_view link) const
{
    // The link's target is read from the link's own directory.
    std::deque<std::string> at = Parts(name);
    // The link's own name is dropped so that resolution starts in its directory; a one-part name
    // starts at the root.
    if (!at.empty())
        at.pop_back();
    std::vector<std::string> here(at.begin(), at.end());
    if (link.substr(0, 1) == "/")
        return false;
    std::deque<std::string> rest = Parts(link);
    int hops = 0;
    while (!rest.empty()) {
        std::string part = std::move(rest.front());
        rest.pop_front();
        if (part == "..") {
            if (here.empty())
                return false;
            here.pop_back();
            continue;
        }
        here.push_back(part);
        // Each step is looked up as a link, recorded or on disk. Example: with "d/up -> ..", the
        // target "d/up/../../outside" reaches [d, up], which is replaced by "..", leaving rest as
        // .., .., .., outside; the second ".." then finds here empty and returns false.
        std::optional<std::string> next = LinkAt(Joined(here));
        if (!next)
            continue;
        // A link on the way: its target replaces it, read from its directory.
        if (++hops > kMaxHops || next->empty() || next->front() == '/')
            return false;
        // The link's name gives way to its target's parts, placed ahead of what remains so they
        // resolve from the link's directory.
        here.pop_back();
        std::deque<std::string> more = Parts(*next);
        rest.insert(rest.begin(), more.begin(), more.end());
    }
    return true;
}

}  // namespace kti
