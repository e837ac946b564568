// SPDX-License-Identifier: MIT
// File work of the administration tools done with system calls: a file is
// replaced through the suite's atomic writer (a private temporary file in
// its own directory and a rename), so that a crash never leaves it half
// written.
#pragma once

#include <string>
#include <sys/types.h>

namespace qrvadmin {

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

// Replaces (or creates) `path` with `content`. A file that is replaced
// keeps its owner, group and mode; a new one gets the usual mode.
bool ReplaceFile(const std::string& path, const std::string& content);

// Copies `from` to `to` the same way; `to` gets the mode of `from`.
bool CopyFile(const std::string& from, const std::string& to);

bool IsDirectory(const std::string& path);
bool IsSymlink(const std::string& path);

// The directory part of a path ("." when it has none).
std::string DirName(const std::string& path);

}  // namespace qrvadmin
