// SPDX-License-Identifier: MIT
// Reading the distribution archive with libarchive: its members are read
// into memory or, for a component (itself a compressed tar stored in the
// archive), checked and unpacked straight from the archive, never through
// a temporary copy.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kti_components.h"
#include "kti_links.h"

namespace kti {

// Whether the file is a readable archive with the member.
bool HasMember(const std::string& archive, std::string_view member);

// The member's content; false when it is missing or cannot be read.
bool ReadMember(const std::string& archive, std::string_view member, std::string& content);

enum class EntryKind { File, Directory, Symlink, Hardlink, Other };

// Why an entry of a component must not be unpacked, or nothing when it may:
// absolute names, "..", links that lead outside the installation directory
// and anything but files, directories and links are refused.
std::optional<std::string> EntryProblem(std::string_view name, EntryKind kind, std::string_view link);

// Checks every entry of the component, and that it unpacks to no more than
// the component list lets it; `error` tells the first refusal. Its links are
// judged through `links`, which holds those of the components checked
// before it, and then its own.
bool CheckComponent(const std::string& archive, const Component& component, TreeLinks& links, std::string& error);

// Unpacks the component under `dir` (an existing directory). Nothing is
// written through a link, so nothing lands outside `dir`. Any write that
// fails (a full disk) ends the unpacking; `error` names the file.
bool ExtractComponent(const std::string& archive, const Component& component, const std::string& dir,
                      std::string& error);

}  // namespace kti
