// SPDX-License-Identifier: MIT
#include "fileops.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tlconfig.h"
#include "tlsave.h"

namespace qrvadmin {

bool ReadWholeFile(const std::string& path, std::string& content)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    content.clear();
    char buf[8192];
    bool ok = true;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            content.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    close(fd);
    return ok;
}

std::string DirName(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool ReplaceFile(const std::string& path, const std::string& content)
{
    return TlSaveFile(path.c_str(), content) == TL_OK;
}

bool CopyFile(const std::string& from, const std::string& to)
{
    struct stat st;
    std::string content;
    if (stat(from.c_str(), &st) != 0 || !ReadWholeFile(from, content) || !ReplaceFile(to, content))
        return false;
    return chmod(to.c_str(), st.st_mode & 07777) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymlink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace qrvadmin
