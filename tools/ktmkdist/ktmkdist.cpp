// SPDX-License-Identifier: MIT
// ktmkdist: makes the distribution archive that Ktinstall installs from an
// installed tree (the contents of the installation directory).
//
// The archive is a tar holding "id", the component list "install/disk_req"
// and one compressed tar per component: the demos, the documentation
// (manual pages and doc/), and the basic installation (everything else,
// the entry point "kinetrope" among it).
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "qrvprogram.h"

namespace fs = std::filesystem;

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

struct Part {
    const char* file;
    const char* description;
    std::vector<std::string> tops;  // the tree's top-level names it holds; empty: all the others
};

const Part kParts[] = {
    {"basic.tar.Z", "Basic installation", {}},
    {"demos.tar.Z", "Additional demos", {"demos"}},
    {"docs.tar.Z", "On-line Documentation", {"man", "doc"}},
};

struct Packed {
    std::string data;
    uintmax_t installedBytes = 0;
};

// Prints the message and ends the program with status 1 at once, so no caller after a Fail runs
// on.
[[noreturn]] void Fail(const std::string& what)
{
    fprintf(stderr, "ktmkdist: %s\n", what.c_str());
    exit(1);
}

// The write callback libarchive calls with each finished block: it appends the bytes to the
// std::string given as client data, and returning the full length tells libarchive the whole block
// was taken.
la_ssize_t AppendTo(archive*, void* out, const void* buffer, size_t length)
{
    static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

// ARCHIVE_WARN and the OK codes pass; only codes below it (failed, fatal) end the program, so a
// warning is neither shown nor fatal.
void Check(archive* a, int r)
{
    if (r < ARCHIVE_WARN)
        Fail(archive_error_string(a) ? archive_error_string(a) : "archive error");
}

// Every member belongs to root, as the installer's extraction expects.
archive_entry* NewEntry(const std::string& name, const struct stat& st)
{
    // The stat supplies mode, size and times; the owner fields are then overwritten with root.
    archive_entry* e = archive_entry_new();
    archive_entry_copy_stat(e, &st);
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_uid(e, 0);
    archive_entry_set_gid(e, 0);
    archive_entry_set_uname(e, "root");
    archive_entry_set_gname(e, "root");
    return e;
}

// Takes ownership of the entry and frees it, so the caller must not use it again; the header
// always goes out, the data only when there is some.
void AddData(archive* a, archive_entry* e, const std::string& data)
{
    Check(a, archive_write_header(a, e));
    if (!data.empty())
        Check(a, static_cast<int>(archive_write_data(a, data.data(), data.size())));
    archive_entry_free(e);
}

std::string ReadAll(const fs::path& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        Fail("cannot read " + path.string());
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    fclose(f);
    return data;
}

// Writes one path and, for a directory, everything under it, named relative to root (root /opt/k,
// path /opt/k/demos/a gives "demos/a"); a directory is written before its children, with a
// trailing slash.
void AddPath(archive* a, const fs::path& root, const fs::path& path, Packed& packed)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        Fail("cannot stat " + path.string());
    const std::string name = path.lexically_relative(root).string();  // a link is named, not followed
    archive_entry* e = NewEntry(S_ISDIR(st.st_mode) ? name + "/" : name, st);
    if (!S_ISREG(st.st_mode))
        archive_entry_set_size(e, 0);  // a link's or directory's size is no data in the archive
    if (S_ISLNK(st.st_mode)) {
        archive_entry_set_symlink(e, fs::read_symlink(path).c_str());
        AddData(a, e, "");
    } else if (S_ISREG(st.st_mode)) {
        // Only regular files add to the installed size; directories and links count nothing.
        packed.installedBytes += static_cast<uintmax_t>(st.st_size);
        AddData(a, e, ReadAll(path));
    } else if (S_ISDIR(st.st_mode)) {
        AddData(a, e, "");
        std::vector<fs::path> children;
        for (const fs::directory_entry& c : fs::directory_iterator(path))
            children.push_back(c.path());
        // Children are sorted so that the same tree always gives the same member order.
        std::sort(children.begin(), children.end());
        for (const fs::path& c : children)
            AddPath(a, root, c, packed);
    } else {
        // Sockets, FIFOs and device nodes are left out of the archive.
        archive_entry_free(e);
    }
}

// A part with a list holds just the names on it; the part with an empty list holds every name no
// other part lists, so "demos" goes only to the demos part and "bin" only to the basic one.
bool Holds(const Part& part, const std::string& top)
{
    if (!part.tops.empty())
        return std::find(part.tops.begin(), part.tops.end(), top) != part.tops.end();
    for (const Part& other : kParts)
        if (&other != &part && std::find(other.tops.begin(), other.tops.end(), top) != other.tops.end())
            return false;
    return true;
}

// Builds one component in memory as a ustar compressed with compress (.Z).
Packed Pack(const fs::path& tree, const Part& part)
{
    Packed packed;
    ArchivePtr a(archive_write_new(), archive_write_free);
    archive_write_set_format_ustar(a.get());
    archive_write_add_filter_compress(a.get());
    // The last block is not padded out to the full blocking size, so the output ends right after
    // the compressed data.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    Check(a.get(), archive_write_open(a.get(), &packed.data, nullptr, AppendTo, nullptr));
    std::vector<fs::path> tops;
    for (const fs::directory_entry& e : fs::directory_iterator(tree))
        tops.push_back(e.path());
    std::sort(tops.begin(), tops.end());
    for (const fs::path& top : tops)
        if (Holds(part, top.filename().string()))
            AddPath(a.get(), tree, top, packed);
    Check(a.get(), archive_write_close(a.get()));
    return packed;
}

struct stat FileStat(size_t size, mode_t mode)
{
    struct stat st{};
    st.st_mode = mode;
    st.st_size = static_cast<off_t>(size);
    st.st_mtime = time(nullptr);
    return st;
}

// Rounds up to whole kilobytes: 0 gives 0, 1 and 1024 give 1, 1025 gives 2.
uintmax_t KBytes(uintmax_t bytes)
{
    return (bytes + 1023) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string usage = std::string("Usage: ") + argv[0] + " <installed tree> <archive> <version>\n";
    qrv::AnswerHelpAndVersion(argc, argv, "ktmkdist", usage);
    if (argc != 4) {
        fputs(usage.c_str(), stderr);
        return 1;
    }
    const fs::path tree = argv[1];
    if (!fs::is_directory(tree))
        Fail(tree.string() + " is not a directory");

    std::vector<Packed> packed;
    std::string list;
    // Each part gets one disk_req line: file name, compressed size and installed size in KB, then
    // the quoted description. An example is demos.tar.Z 12 40 "Additional demos".
    for (const Part& part : kParts) {
        packed.push_back(Pack(tree, part));
        char line[256];
        snprintf(line, sizeof line, "%s %ju %ju \"%s\"\n", part.file, KBytes(packed.back().data.size()),
                 KBytes(packed.back().installedBytes), part.description);
        list += line;
    }

    // Written beside the target and renamed: a failed run leaves no half archive.
    const std::string target = argv[2];
    const std::string temp = target + ".part";
    ArchivePtr out(archive_write_new(), archive_write_free);
    archive_write_set_format_ustar(out.get());
    Check(out.get(), archive_write_open_filename(out.get(), temp.c_str()));
    // The id member holds "Qorvane " followed by the version argument and a newline.
    const std::string id = std::string("Qorvane ") + argv[3] + "\n";
    AddData(out.get(), NewEntry("id", FileStat(id.size(), S_IFREG | 0644)), id);
    // The install/ directory entry precedes the file placed in it.
    AddData(out.get(), NewEntry("install/", FileStat(0, S_IFDIR | 0755)), "");
    AddData(out.get(), NewEntry("install/disk_req", FileStat(list.size(), S_IFREG | 0644)), list);
    // The packed results are in kParts order, so index i names the right file.
    for (size_t i = 0; i < packed.size(); i++)
        AddData(out.get(), NewEntry(kParts[i].file, FileStat(packed[i].data.size(), S_IFREG | 0644)), packed[i].data);
    Check(out.get(), archive_write_close(out.get()));
    // Only when the temporary archive is complete does it replace the target.
    if (rename(temp.c_str(), target.c_str()) != 0)
        Fail("cannot write " + target);
    return 0;
}
