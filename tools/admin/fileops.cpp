// SPDX-License-Identifier: MIT
#include "fileops.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "writeall.h"

namespace qrvadmin {

namespace {

// RAII for a descriptor.
struct Fd {
    // -1 means no descriptor is owned, so the destructor closes only a descriptor it still holds.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Gives up the descriptor without closing it, so the caller can check close's own result.
    int release()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

// Reads errno when called, so it must be called before anything else can change errno.
std::string Failure(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + strerror(errno);
}

// A new file beside `path`, under a name no other file has (O_EXCL), never
// through a link (O_NOFOLLOW); its name is returned in `temp`. The names
// end in ".new<pid>-<n>", which udev's and init's readers pass over.
int CreateBeside(const std::string& path, std::string& temp)
{
    // Up to 100 names are tried. Only EEXIST moves on to the next number; any other error returns
    // -1 at once with errno set. For "/etc/x" in process 42, the first try is "/etc/x.new42-0".
    for (int n = 0; n < 100; n++) {
        temp = path + ".new" + std::to_string(getpid()) + "-" + std::to_string(n);
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file its owner and mode: those of the file it replaces, or
// the mode asked for (fchmod, so that the umask plays no part).
bool SetPermissions(int fd, FileMode mode, const struct stat* replaced)
{
    // When there is no replaced file, keepReplaced falls back to mode.mode.
    if (mode.keepReplaced && replaced) {
        if (fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
            return false;
        // After the change of owner, which clears set-id bits.
        return fchmod(fd, replaced->st_mode & 07777) == 0;
    }
    // fchmod sets the bits exactly, unlike open's mode argument, which the umask reduces.
    return fchmod(fd, mode.mode) == 0;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& content)
{
    // Not blocking in open: a FIFO is refused below, not waited on.
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.fd < 0 || fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The content is cleared only after the checks pass, so after a refusal the caller's string is
    // untouched; a read error partway through leaves partial content and returns false.
    content.clear();
    char buf[8192];
    for (;;) {
        // A short read is not the end: only 0 ends the loop, and EINTR retries.
        ssize_t n = read(fd.fd, buf, sizeof buf);
        if (n > 0)
            content.append(buf, static_cast<size_t>(n));
        else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

std::string RefusalFor(const std::string& path)
{
    struct stat st;
    // lstat judges a link itself, never what it leads to. An absent path gives "" because it may
    // be created; any other lstat failure becomes a refusal carrying its errno.
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "" : Failure("Cannot look at", path);
    if (S_ISREG(st.st_mode))
        return "";
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target);
        // readlink adds no terminator, so the length is checked first: exactly the nine bytes of
        // "/dev/null" mark a masked file.
        if (n == 9 && std::string_view(target, 9) == "/dev/null")
            return path + " is masked (a link to /dev/null): left as it is";
        return path + " is a symbolic link: left as it is, nothing is written through it";
    }
    if (S_ISDIR(st.st_mode))
        return path + " is a directory: left as it is";
    return path + " is not a regular file: left as it is";
}

bool ReplaceSystemFile(const std::string& path, std::string_view content, FileMode mode, bool keepOld,
                       std::string& error)
{
    // A refused name returns at once with the refusal as the error, before any file is created.
    error = RefusalFor(path);
    if (!error.empty())
        return false;
    struct stat replaced;
    // Read again for the owner and mode; a failed lstat means a new file, which gets mode.mode.
    const bool exists = lstat(path.c_str(), &replaced) == 0;

    std::string temp;
    Fd fd(CreateBeside(path, temp));
    if (fd.fd < 0) {
        error = Failure("Cannot create a file beside", path);
        return false;
    }
    // Every failure after creation removes the temporary file, so on failure only the target name
    // could have been touched.
    auto fail = [&](const std::string& what) {
        error = what;
        unlink(temp.c_str());
        return false;
    };
    if (!SetPermissions(fd.fd, mode, exists ? &replaced : nullptr))
        return fail(Failure("Cannot give the new file the owner and mode of", path));
    // The data is synced before any rename so the name never points at an unwritten file.
    // release() hands the descriptor to close, so a close error is caught and Fd does not close it
    // a second time.
    if (!qrv::WriteAll(fd.fd, content) || fsync(fd.fd) != 0 || close(fd.release()) != 0)
        return fail(Failure("Cannot write", temp));

    const std::string old = path + ".old";
    // The rename over "<path>.old" replaces whatever stands there, a link included, without
    // following it.
    if (exists && keepOld && rename(path.c_str(), old.c_str()) != 0)
        return fail(Failure("Cannot keep the old file as", old));
    // If the final rename fails, the old file is moved back from ".old" so the path names it
    // again; the result of that move back is not checked.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = Failure("Cannot rename the new file to", path);
        if (exists && keepOld)
            rename(old.c_str(), path.c_str());
        return fail(why);
    }
    return true;
}

// For example, "/etc/x" gives "/etc", "/x" gives "/" and "x" gives "."; a trailing slash is not
// stripped, so "a/b/" gives "a/b".
std::string DirName(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool CopyFile(const std::string& from, const std::string& to, std::string& error)
{
    struct stat st;
    std::string content;
    // stat follows links, so `to` gets the mode bits of the file `from` leads to.
    if (stat(from.c_str(), &st) != 0 || !ReadWholeFile(from, content)) {
        error = "Cannot read " + from;
        return false;
    }
    // With keepReplaced false and keepOld false, an existing `to` keeps neither its owner nor its
    // mode, and no ".old" copy is made.
    return ReplaceSystemFile(to, content, {static_cast<mode_t>(st.st_mode & 07777), false}, false, error);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    // This follows links, while IsSymlink uses lstat, so a link to a directory passes both.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymlink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace qrvadmin
