// SPDX-License-Identifier: MIT
// File work of the administration tools done with system calls. A system
// file (the start-up table, the daemon's environment file, the udev rule,
// the resource files an installation copies) is replaced, never written
// through: what stands at its name is judged with lstat, and only a regular
// file, or nothing, is replaced; a link is refused wherever it leads. The
// new file is made beside it under a fresh name and renamed into place, so
// that a crash never leaves it half written.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace qrvadmin {

// The whole regular file (a link to one is followed), or false when it
// cannot be read or is not a regular file: a FIFO or a device is never read.
bool ReadWholeFile(const std::string& path, std::string& content);

// How the file replacing another gets its permissions.
struct FileMode {
    mode_t mode = 0644;  // the mode, whatever the umask
    // The owner, group and mode of the file replaced, when there is one.
    bool keepReplaced = false;
};

// Replaces (or creates) `path` with `content`. A link, a directory or
// anything else that is not a regular file at `path` is refused. The new
// file is opened with O_CREAT|O_EXCL|O_NOFOLLOW, given its mode with fchmod
// and synced before the rename. With `keepOld` the file replaced is renamed
// to "<path>.old" (whatever was there under that name goes, a link included,
// and is never written through). On failure nothing has changed and `error`
// holds one line saying why.
bool ReplaceSystemFile(const std::string& path, std::string_view content, FileMode mode, bool keepOld,
                       std::string& error);

// Why `path` may not be replaced or moved ("" when it is a regular file or
// absent): a link (the mask udev knows, a link to /dev/null, included) or
// anything else that is not a regular file.
std::string RefusalFor(const std::string& path);

// Copies the regular file `from` to `to` with ReplaceSystemFile; `to` gets
// the mode of `from`.
bool CopyFile(const std::string& from, const std::string& to, std::string& error);

bool IsDirectory(const std::string& path);
bool IsSymlink(const std::string& path);

// The directory part of a path ("." when it has none).
std::string DirName(const std::string& path);

}  // namespace qrvadmin
