// File work of the administration tools done with system calls: a file is
// replaced through a private temporary file in its own directory and a
// rename, so that a crash never leaves it half written.
#pragma once

#include <string>
#include <sys/types.h>

namespace qrvadmin {

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

// Replaces (or creates) `path` with `content`: written to a temporary file
// beside it, flushed to disk, given `mode` and the owner of the file it
// replaces, then renamed over it.
bool ReplaceFile(const std::string& path, const std::string& content, mode_t mode);

// Copies `from` to `to` the same way, with the mode of `from`.
bool CopyFile(const std::string& from, const std::string& to);

bool IsDirectory(const std::string& path);
bool IsSymlink(const std::string& path);

// The directory part of a path ("." when it has none).
std::string DirName(const std::string& path);

}  // namespace qrvadmin
