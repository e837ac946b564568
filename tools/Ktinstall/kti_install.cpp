// SPDX-License-Identifier: MIT
#include "kti_install.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileops.h"
#include "kti_archive.h"
#include "kti_strings.h"
#include "spawn.h"
#include "sysroot.h"

namespace kti {

namespace {

constexpr std::string_view kRcDir = "/etc/Qorvane/Xdaemon/rc/";
constexpr std::string_view kResDir = "/etc/Qorvane/res/";
// These resource files are copied from the locale's directory only for a locale other than en_us.
constexpr const char* kToolResources[] = {"Ktconfig", "Ktroped"};

// Names of the regular files (or links) in a directory.
std::vector<std::string> FilesIn(const std::string& dir)
{
    // A missing or unreadable directory gives an empty list.
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        struct stat st;
        std::string path = dir + "/" + e->d_name;
        // lstat is used, so a link to a directory is listed, while "." and ".." are left out as
        // directories.
        if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            names.push_back(e->d_name);
    }
    closedir(d);
    return names;
}

// The part may appear anywhere in the name, so "README.txt" and "old.README.1" both match. Failed
// unlinks are ignored.
void RemoveMatching(const std::string& dir, const char* part)
{
    for (const std::string& name : FilesIn(dir))
        if (name.find(part) != std::string::npos)
            unlink((dir + "/" + name).c_str());
}

bool IsReadable(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

// A locale names one directory: anything that could lead elsewhere is no locale.
bool IsPlainName(const std::string& name)
{
    // Empty names, "." and ".." and names containing a slash are all rejected, so rc + locale
    // stays one level below the rc directory.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool Chosen(const Installation& inst, size_t i)
{
    // An automatic installation takes every component. A component with no chosen flag counts as
    // not chosen.
    return inst.automatic || (i < inst.chosen.size() && inst.chosen[i]);
}

}  // namespace

bool IsDistribution(const std::string& source)
{
    return IsReadable(source) && HasMember(source, kArchiveId);
}

std::vector<Component> GetInstallOptions(const std::string& source)
{
    std::string text;
    if (!ReadMember(source, kComponentList, text))
        return {};
    return ParseComponents(text);
}

bool MakeDirectories(const std::string& path, mode_t mode)
{
    if (qrvadmin::IsDirectory(path))
        return true;
    std::string parent = qrvadmin::DirName(path);
    // The recursion stops when DirName returns the path itself.
    if (parent != path && !MakeDirectories(parent, mode))
        return false;
    // EEXIST is accepted, for when the directory appears between the check and mkdir.
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

void CleanupOldFiles(const std::string& location)
{
    RemoveMatching(location, "README.");
    RemoveMatching(location + "/doc", ".htm");
}

void CreateLink(const std::string& location, Report report)
{
    const std::string etc = qrv::SysPath(kInstallDir);
    const std::string bin = qrv::SysPath(kKinetropeCmd);
    if (location != etc) {
        // Only an existing link is removed. If a real directory is there, symlink fails, and that
        // is reported without ending the installation.
        if (qrvadmin::IsSymlink(etc))
            unlink(etc.c_str());
        if (symlink(location.c_str(), etc.c_str()) != 0)
            report("Cannot link " + etc + " to " + location + ": " + strerror(errno));
    }
    if (qrvadmin::IsSymlink(bin))
        unlink(bin.c_str());
    const std::string entry = qrv::SysPath(kEntryPoint);
    // The command link is made only when the entry point exists after unpacking.
    if (IsReadable(entry) && symlink(entry.c_str(), bin.c_str()) != 0)
        report("Cannot link " + bin + " to " + entry + ": " + strerror(errno));
}

void CopyLanguageFiles(const std::string& locale, Report report)
{
    // Each copy replaces a file of the installation, which root's tools read:
    // never through a link (fileops.h).
    auto copy = [&](const std::string& from, const std::string& to) {
        std::string error;
        if (!qrvadmin::CopyFile(from, to, error))
            report(error);
    };
    // With a locale that is not a plain name, nothing is copied.
    if (!IsPlainName(locale))
        return;
    const std::string rc = qrv::SysPath(kRcDir);
    const std::string localeRc = rc + locale;
    if (qrvadmin::IsDirectory(localeRc)) {
        for (const std::string& name : FilesIn(localeRc))
            copy(localeRc + "/" + name, rc + name);
    }
    // The rc files are copied for every locale, en_us included.
    if (locale == "en_us")
        return;
    for (const char* name : kToolResources) {
        const std::string from = qrv::SysPath(kResDir) + locale + "/" + name;
        if (IsReadable(from))
            copy(from, qrv::SysPath(kInstallDir) + "/" + name);
    }
}

// Returns 1 at the first component that fails its check or its unpacking. Failures of links and
// copies are only reported and still return 0.
int InstallAndExit(const Installation& inst, Report report)
{
    // Every chosen component is looked at before anything is changed, its
    // links following those of the components before it.
    TreeLinks links(inst.location);
    for (size_t i = 0; i < inst.components.size(); i++) {
        std::string error;
        if (Chosen(inst, i) && !CheckComponent(inst.source, inst.components[i], links, error)) {
            report(error);
            return 1;
        }
    }
    // Old files are removed only after every chosen component has passed its check, so a refused
    // archive leaves the directory unchanged.
    CleanupOldFiles(inst.location);
    for (size_t i = 0; i < inst.components.size(); i++) {
        std::string error;
        if (Chosen(inst, i) && !ExtractComponent(inst.source, inst.components[i], inst.location, error)) {
            report(error);
            return 1;
        }
    }
    CreateLink(inst.location, report);
    CopyLanguageFiles(ktiStrings[KT_LOCALE], report);
    // Unless automatic, the installed command is run, and the call waits for it to end before
    // returning.
    if (!inst.automatic && IsReadable(qrv::SysPath(kEntryPoint)))
        qrvadmin::RunWait({qrv::SysPath(kKinetropeCmd)});
    return 0;
}

}  // namespace kti
