// SPDX-License-Identifier: MIT
#include "kti_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kti {

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

constexpr size_t kMaxMember = 1 << 20;  // members read into memory are small texts

// Names in a tar may start with "./"; they mean the same member.
std::string_view Normalised(std::string_view name)
{
    while (name.substr(0, 2) == "./")
        name.remove_prefix(2);
    return name;
}

ArchivePtr OpenOuter(const std::string& path)
{
    ArchivePtr a(archive_read_new(), archive_read_free);
    archive_read_support_format_tar(a.get());
    archive_read_support_filter_all(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK)
        return ArchivePtr(nullptr, archive_read_free);
    return a;
}

// Moves the outer archive to the member; false when it has none.
bool Seek(archive* a, std::string_view member)
{
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        const char* name = archive_entry_pathname(entry);
        if (name && Normalised(name) == Normalised(member))
            return true;
        archive_read_data_skip(a);
    }
    return false;
}

la_ssize_t ReadFromOuter(archive*, void* outer, const void** buffer)
{
    static thread_local char block[64 * 1024];
    *buffer = block;
    return archive_read_data(static_cast<archive*>(outer), block, sizeof block);
}

EntryKind KindOf(archive_entry* entry)
{
    if (archive_entry_hardlink(entry))
        return EntryKind::Hardlink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return EntryKind::File;
    case AE_IFDIR: return EntryKind::Directory;
    case AE_IFLNK: return EntryKind::Symlink;
    default: return EntryKind::Other;
    }
}

const char* LinkOf(archive_entry* entry)
{
    const char* link = archive_entry_hardlink(entry);
    if (!link)
        link = archive_entry_symlink(entry);
    return link ? link : "";
}

// Opens the component inside the archive and calls `each` for every entry
// until it returns false. `error` is set on a read failure.
bool ForEachEntry(const std::string& path, std::string_view component, std::string& error,
                  const std::function<bool(archive*, archive_entry*)>& each)
{
    ArchivePtr outer = OpenOuter(path);
    if (!outer || !Seek(outer.get(), component)) {
        error = path + ": no component " + std::string(component);
        return false;
    }
    ArchivePtr inner(archive_read_new(), archive_read_free);
    archive_read_support_format_tar(inner.get());
    archive_read_support_filter_all(inner.get());
    if (archive_read_open(inner.get(), outer.get(), nullptr, ReadFromOuter, nullptr) != ARCHIVE_OK) {
        error = path + ": " + std::string(component) + ": " + archive_error_string(inner.get());
        return false;
    }
    archive_entry* entry = nullptr;
    int r;
    while ((r = archive_read_next_header(inner.get(), &entry)) == ARCHIVE_OK) {
        if (!each(inner.get(), entry))
            return false;
    }
    if (r != ARCHIVE_EOF) {
        const char* why = archive_error_string(inner.get());
        error = path + ": " + std::string(component) + ": " + (why ? why : "unreadable");
        return false;
    }
    return true;
}

// Where a path lies relative to the installation directory, counting
// directories down; -1 once it has left it.
int DepthAfter(int depth, std::string_view path)
{
    while (!path.empty() && depth >= 0) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part == "..")
            depth--;
        else if (!part.empty() && part != ".")
            depth++;
    }
    return depth;
}

bool HasParentStep(std::string_view path)
{
    return ("/" + std::string(path) + "/").find("/../") != std::string::npos;
}

std::string Refusal(const std::string& path, const Component& component, const std::string& problem)
{
    return path + ": " + component.file + ": " + problem;
}

// Adds the entry's data to what the component unpacks to; the refusal when
// that passes the component's limit.
std::optional<std::string> Oversized(archive_entry* entry, const Component& component, unsigned long long& total)
{
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
        total += static_cast<unsigned long long>(archive_entry_size(entry));
    if (total <= UnpackLimit(component))
        return std::nullopt;
    return "unpacks to " + std::to_string((total + 1023) / 1024) + " kbytes, more than the " +
           std::to_string(component.unpackedKBytes) + " kbytes announced for it";
}

// Everything refused about one entry, its links judged through `links`, which
// then records it.
std::optional<std::string> Problem(archive_entry* entry, TreeLinks& links)
{
    const char* raw = archive_entry_pathname(entry);
    const std::string_view name = raw ? raw : "";
    const EntryKind kind = KindOf(entry);
    const std::string_view link = LinkOf(entry);
    if (std::optional<std::string> problem = EntryProblem(name, kind, link))
        return problem;
    if (std::optional<std::string> out =
            links.Add(name, kind == EntryKind::Symlink ? std::optional<std::string_view>(link) : std::nullopt))
        return "link \"" + (*out == PlainPath(name) ? std::string(name) : *out) + "\" points outside the installation directory";
    return std::nullopt;
}

// The file the disk writer failed on, with the reason.
std::string WriteFailure(archive* disk, const std::string& file)
{
    const char* why = archive_error_string(disk);
    std::string text = file + ": " + (why ? why : "cannot be written");
    if (int e = archive_errno(disk); e != 0 && (!why || !strstr(why, strerror(e))))
        text += std::string(": ") + strerror(e);
    return text;
}

}  // namespace

bool HasMember(const std::string& path, std::string_view member)
{
    ArchivePtr a = OpenOuter(path);
    return a && Seek(a.get(), member);
}

bool ReadMember(const std::string& path, std::string_view member, std::string& content)
{
    ArchivePtr a = OpenOuter(path);
    if (!a || !Seek(a.get(), member))
        return false;
    content.clear();
    char buf[8192];
    la_ssize_t n;
    while ((n = archive_read_data(a.get(), buf, sizeof buf)) > 0) {
        content.append(buf, static_cast<size_t>(n));
        if (content.size() > kMaxMember)
            return false;
    }
    return n == 0;
}

std::optional<std::string> EntryProblem(std::string_view name, EntryKind kind, std::string_view link)
{
    std::string quoted = "\"" + std::string(name) + "\"";
    if (name.substr(0, 1) == "/")
        return "member " + quoted + " has an absolute path";
    if (HasParentStep(name))
        return "member " + quoted + " leads out of the installation directory";
    if (kind == EntryKind::Other)
        return "member " + quoted + " is not a file, directory or link";
    if (kind == EntryKind::Hardlink && (link.substr(0, 1) == "/" || HasParentStep(link)))
        return "link " + quoted + " points outside the installation directory";
    if (kind == EntryKind::Symlink) {
        // The target is read from the link's own directory.
        std::string_view dir = Normalised(name);
        size_t slash = dir.rfind('/');
        dir = slash == std::string_view::npos ? std::string_view() : dir.substr(0, slash);
        if (link.empty() || link.substr(0, 1) == "/" || DepthAfter(DepthAfter(0, dir), link) < 0)
            return "link " + quoted + " points outside the installation directory";
    }
    return std::nullopt;
}

bool CheckComponent(const std::string& path, const Component& component, TreeLinks& links, std::string& error)
{
    unsigned long long total = 0;
    return ForEachEntry(path, component.file, error, [&](archive*, archive_entry* entry) {
        std::optional<std::string> problem = Problem(entry, links);
        if (!problem)
            problem = Oversized(entry, component, total);
        if (problem)
            error = Refusal(path, component, *problem);
        return !problem;
    });
}

bool ExtractComponent(const std::string& path, const Component& component, const std::string& dir, std::string& error)
{
    // libarchive refuses absolute names and ".." and will not write through
    // a link, relative to the working directory: the unpacking runs there.
    int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || chdir(dir.c_str()) != 0) {
        error = "Bad directory " + dir;
        if (home >= 0)
            close(home);
        return false;
    }
    ArchivePtr disk(archive_write_disk_new(), archive_write_free);
    archive_write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_UNLINK |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                   ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    // Checked again as it is unpacked: the archive is read a second time.
    TreeLinks links(".");
    unsigned long long total = 0;
    bool ok = ForEachEntry(path, component.file, error, [&](archive* in, archive_entry* entry) {
        const char* name = archive_entry_pathname(entry);
        std::string_view plain = Normalised(name ? name : "");
        if (plain.empty() || plain == ".")
            return true;  // the directory itself
        std::optional<std::string> problem = Problem(entry, links);
        if (!problem)
            problem = Oversized(entry, component, total);
        if (problem) {
            error = Refusal(path, component, *problem);
            return false;
        }
        const std::string file = dir + "/" + std::string(plain);
        // A header warns when a time or mode cannot be set, which does not
        // stop the unpacking; but the disk writer also reports a failed
        // write of data as a warning, so any data result but OK ends it.
        if (archive_write_header(disk.get(), entry) < ARCHIVE_WARN) {
            error = WriteFailure(disk.get(), file);
            return false;
        }
        const void* block;
        size_t size;
        la_int64_t offset;
        int got;
        while ((got = archive_read_data_block(in, &block, &size, &offset)) == ARCHIVE_OK) {
            if (archive_write_data_block(disk.get(), block, size, offset) < ARCHIVE_OK) {
                error = WriteFailure(disk.get(), file);
                return false;
            }
        }
        if (got != ARCHIVE_EOF) {
            const char* why = archive_error_string(in);
            error = Refusal(path, component, why ? why : "unreadable");
            return false;
        }
        if (archive_write_finish_entry(disk.get()) < ARCHIVE_WARN) {
            error = WriteFailure(disk.get(), file);
            return false;
        }
        return true;
    });
    // Closing sets the directories' times and modes: warnings again pass.
    if (archive_write_close(disk.get()) < ARCHIVE_WARN && ok) {
        error = WriteFailure(disk.get(), dir);
        ok = false;
    }
    if (fchdir(home) != 0)
        ok = false;
    close(home);
    return ok;
}

}  // namespace kti
