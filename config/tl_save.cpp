// SPDX-License-Identifier: MIT
// Saving a configuration (or any small text file) so that a crash, a full
// disk or a failed write never leaves half a file, and so that the file
// system around it stays as the user arranged it: a symbolic link stays a
// link to the file it named, hard links keep sharing one file, and the
// file keeps its owner, group and permission bits.
#include "tlsave.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tlconfig.h"

namespace {

// RAII for a descriptor.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release() { int f = fd; fd = -1; return f; }
};

// The name a chain of symbolic links at `path` ends in; that file need not
// exist yet (a dangling link names the file to create). Empty for a loop.
std::string ResolveLinks(std::string path)
{
    for (int hops = 0; hops < 40; hops++) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return {};
        target.resize(static_cast<size_t>(n));
        if (target[0] != '/') {
            size_t slash = path.rfind('/');
            target.insert(0, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
        }
        path = std::move(target);
    }
    return {};
}

bool WriteAll(int fd, std::string_view text, off_t at)
{
    for (size_t done = 0; done < text.size();) {
        ssize_t n = pwrite(fd, text.data() + done, text.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The permission bits a plain creat() would give a new file.
mode_t CreationMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncDirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    Fd d(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd >= 0)
        fsync(d.fd);
}

constexpr int kNoTemporaryFile = 1;

// Writes the text to a new file beside the target and renames it into the
// target's place. `old` is the target's status when it exists.
int ReplaceThroughTemporary(const std::string& target, std::string_view text, const struct stat* old)
{
    std::string temp = target + ".XXXXXX";
    Fd fd(mkostemp(temp.data(), O_CLOEXEC));
    if (fd.fd < 0)
        return kNoTemporaryFile;
    auto fail = [&](int rc) {
        unlink(temp.c_str());
        return rc;
    };
    if (old) {
        struct stat mine {};
        if (fstat(fd.fd, &mine) != 0)
            return fail(TL_FILE_ERROR);
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
            fchown(fd.fd, old->st_uid, old->st_gid) != 0)
            return fail(TL_OWNER_ERROR);
    }
    // After the change of owner, which clears set-id bits.
    if (fchmod(fd.fd, old ? old->st_mode & 07777 : CreationMode()) != 0)
        return fail(TL_FILE_ERROR);
    if (!WriteAll(fd.fd, text, 0) || fsync(fd.fd) != 0 || close(fd.release()) != 0)
        return fail(TL_FILE_ERROR);
    if (rename(temp.c_str(), target.c_str()) != 0)
        return fail(TL_FILE_ERROR);
    SyncDirectoryOf(target);
    return TL_OK;
}

// Rewrites an existing file through its own descriptor. Room for the new
// text is claimed before the first byte changes, so a full disk or a size
// limit fails while the old text is still whole.
int RewriteInPlace(const std::string& target, std::string_view text)
{
    Fd fd(open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.fd < 0 || fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return TL_FILE_ERROR;
    off_t length = static_cast<off_t>(text.size());
    if (length > st.st_size && posix_fallocate(fd.fd, 0, length) != 0) {
        if (ftruncate(fd.fd, st.st_size) != 0) {
            // Nothing more can be done; the old text itself was not touched.
        }
        return TL_FILE_ERROR;
    }
    if (!WriteAll(fd.fd, text, 0) || ftruncate(fd.fd, length) != 0 || fsync(fd.fd) != 0 ||
        close(fd.release()) != 0)
        return TL_FILE_ERROR;
    return TL_OK;
}

}  // namespace

int TlSaveFile(const char* path, std::string_view text)
{
    std::string target = ResolveLinks(path);
    if (target.empty())
        return TL_FILE_ERROR;
    struct stat old {};
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return TL_FILE_ERROR;
    // A file with several names is one file: replacing it under one name
    // would leave the others with the old settings.
    if (exists && old.st_nlink > 1)
        return RewriteInPlace(target, text);
    int rc = ReplaceThroughTemporary(target, text, exists ? &old : nullptr);
    if (rc == kNoTemporaryFile)
        return exists ? RewriteInPlace(target, text) : TL_FILE_ERROR;
    return rc;
}
