// SPDX-License-Identifier: MIT
#include "configlist.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include "context.h"
#include "shaping.h"
#include "sysroot.h"
#include "tlsave.h"
#include "tltoken.h"
#include "uihooks.h"
#include "uistrings.h"

UdUi_ConfigFileList configList;
char configSystemDir[300];

namespace {

// A name or path of 128 characters or more is cut to 127.
constexpr int kNameSize = 128;  // names and paths in the list, with their terminator
constexpr const char* kCurrentFile = "/.qrvrc";

// The application name of a usable configuration file (format 5.0 or 5.1
// with a name), or "".
std::string UsableName(const std::string& path)
{
    // Zero-initialized so it can be freed whether or not the token was found.
    TlTokenValue v{};
    std::string name;
    if (TlGetSingleToken("APPLICATION_NAME", "IDENTIFICATION", path.c_str(), &v) == TL_FOUND)
        name = v.lists[0].items[0];
    TlFreeTokenValue(&v);
    // Cut to the size Copy stores, so that comparisons with listed names match a name exactly as
    // it was stored.
    return name.substr(0, kNameSize - 1);
}

char* Copy(const std::string& s)
{
    // Always 128 bytes, whatever the length. If the allocation fails, null is stored in the list.
    char* copy = static_cast<char*>(malloc(kNameSize));
    if (copy)
        snprintf(copy, kNameSize, "%s", s.c_str());
    return copy;
}

// Calls each(path) for the directory's entries in directory order; false
// when the directory cannot be opened.
template <typename Each>
bool ForEachFile(const char* dir, Each each)
{
    DIR* d = opendir(dir);
    if (!d)
        return false;
    // Only "." and ".." are skipped. Subdirectories and every other entry are passed on, and
    // UsableName decides whether each one counts.
    while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            each(std::string(dir) + "/" + e->d_name);
    closedir(d);
    return true;
}

void Append(UdUi_ConfigFileList* list, const char* path, const std::string& name)
{
    // Append does not check capacity; each caller checks it before appending.
    list->paths[list->numFiles] = path ? Copy(path) : nullptr;
    list->names[list->numFiles] = Copy(name);
    list->numFiles++;
}

}  // namespace

std::string UiKt_UserDir()
{
    return std::string(daemonContext.homeDir) + "/.qorvane";
}

void UiKt_FreeConfigFiles(UdUi_ConfigFileList* list)
{
    // The list is zeroed afterwards, so it can be built again or freed a second time.
    for (int i = 0; i < list->numFiles; i++) {
        free(list->paths[i]);
        free(list->names[i]);
    }
    free(list->paths);
    free(list->names);
    *list = UdUi_ConfigFileList{};
}

void numValidFiles(const char* dir, int* counter)
{
    // Counts only the files that have an application name. For a missing directory, *counter stays
    // unchanged and the error goes to both the control log and the panel's error hook.
    const bool opened = ForEachFile(dir, [&](const std::string& path) { *counter += !UsableName(path).empty(); });
    if (!opened) {
        char line[512];
        snprintf(line, sizeof line, "UdUi: system directory %s not found\n", dir);
        UdCtlLogTo(&shaping.ctlFunc, "%s", line);
        uiHooks.logError(line);
    }
}

void getValidFiles(const char* dir, UdUi_ConfigFileList* list, int* count, int first)
{
    // Entries from `first` on are overwritten, which keeps the entries of a directory read
    // earlier.
    list->numFiles = first;
    // Example: a counted total of 5 gives arrays of 6, and at most 5 entries are appended here;
    // the sixth slot is left for the -cf path.
    const int capacity = *count + 1;  // the arrays' size: the counted total and one spare slot
    const bool opened = ForEachFile(dir, [&](const std::string& path) {
        const std::string name = UsableName(path);
        if (name.empty())
            return;
        // The search also covers the earlier directory's entries. A user file with a system file's
        // name therefore replaces that entry's path in its place, and the name is listed once.
        for (int i = 0; i < list->numFiles; i++) {
            if (name == list->names[i]) {
                // The later directory's file takes the listed one's place.
                free(list->paths[i]);
                list->paths[i] = Copy(path);
                (*count)--;
                return;
            }
        }
        if (list->numFiles < capacity - 1)  // a file made since the count is left for the next reading
            Append(list, path.c_str(), name);
    });
    if (!opened)
        UdCtlLogTo(&shaping.ctlFunc, "UdUi: Directory %s not found\n", dir);
    *count = list->numFiles;
}

int UiKt_GetConfigFiles(UdUi_ConfigFileList* list, const char* home, int which)
{
    UiKt_FreeConfigFiles(list);
    const std::string system = configSystemDir;
    const std::string user = std::string(home) + "/.qorvane";
    // Any other value of `which` reads neither directory.
    const bool withSystem = which == 0 || which == 1, withUser = which == 0 || which == 2;
    int total = 0;
    if (withSystem)
        numValidFiles(system.c_str(), &total);
    if (withUser)
        numValidFiles(user.c_str(), &list->numUserFiles);
    total += list->numUserFiles;
    // One spare slot, used by the -cf path appended below.
    const size_t slots = static_cast<size_t>(total) + 1;
    list->paths = static_cast<char**>(calloc(slots, sizeof(char*)));
    list->names = static_cast<char**>(calloc(slots, sizeof(char*)));
    if (!list->paths || !list->names) {
        UiKt_FreeConfigFiles(list);
        return -1;
    }
    // Kept as counted in the user directory, including names that replaced system entries.
    const int userFiles = list->numUserFiles;
    int count = total;
    if (withSystem)
        getValidFiles(system.c_str(), list, &count, 0);
    if (withUser) {
        // Reset because the first call overwrote count with the number of entries.
        count = total;
        getValidFiles(user.c_str(), list, &count, list->numFiles);
    }
    list->numUserFiles = userFiles;

    // A name asked for with -cf that is not listed is tried as a path.
    char* appName = shaping.config.appName;
    // A name that is not listed is read as a file path. A usable file is appended with that path;
    // otherwise the name is cleared, and the current configuration is taken from .qrvrc instead.
    if (appName[0]) {
        bool listed = false;
        for (int i = 0; i < list->numFiles; i++)
            listed = listed || strcmp(list->names[i], appName) == 0;
        if (!listed) {
            const std::string name = UsableName(appName);
            if (!name.empty() && static_cast<size_t>(list->numFiles) < slots)
                Append(list, appName, name);
            else
                appName[0] = '\0';
        }
    }
    char current[1024];
    if (appName[0])
        snprintf(current, sizeof current, "%s", appName);
    else
        UdInitGetCurrentConfig(current, sizeof current);
    for (int i = 0; i < list->numFiles; i++)
        if (strcmp(list->names[i], current) == 0 || (list->paths[i] && strcmp(list->paths[i], current) == 0))
            return i;
    // A current configuration that is not listed selects entry 0.
    return list->numFiles ? 0 : -1;
}

void UdInitGetCurrentConfig(char* buffer, int size)
{
    // The user's file is tried first, then the one in the installation directory.
    const std::string user = std::string(daemonContext.homeDir) + kCurrentFile;
    const std::string system = qrv::SysPath(std::string(qrv::kInstallDir) + kCurrentFile);
    FILE* f = TlOpenText(user.c_str());
    if (!f)
        f = TlOpenText(system.c_str());
    if (!f) {
        // When neither file opens, the result is the "Any Application" text.
        snprintf(buffer, static_cast<size_t>(size), "%s", uiHooks.text(TEXT_ANYAPP));
        return;
    }
    char line[1024] = "";
    if (!fgets(line, sizeof line, f))
        line[0] = '\0';
    fclose(f);
    // Only the first line is used, without its newline.
    line[strcspn(line, "\n")] = '\0';
    snprintf(buffer, static_cast<size_t>(size), "%s", line);
}

int UdInitSetCurrentConfig(const char* name)
{
    const std::string path = std::string(daemonContext.homeDir) + kCurrentFile;
    // Writes the name as the file's contents; any result other than TL_OK gives 1.
    return TlSaveFile(path.c_str(), name) != TL_OK ? 1 : 0;
}

int UiKtRemoveUserFile(const char* path)
{
    // The file must sit directly in the user directory: its directory part,
    // resolved, is the user directory resolved, and its own name is a plain
    // name. A link there is removed itself, never what it points to.
    const char* slash = path ? strrchr(path, '/') : nullptr;
    // Rejects a null path, a path with no '/', a trailing '/', and a last part of "." or "..". For
    // example, "name" or "dir/" both set EINVAL.
    if (!slash || !slash[1] || strcmp(slash + 1, ".") == 0 || strcmp(slash + 1, "..") == 0) {
        errno = EINVAL;
        return -1;
    }
    const std::string dir(path, static_cast<size_t>(slash - path));
    char resolvedDir[PATH_MAX], resolvedUser[PATH_MAX];
    // Both directories must exist. If realpath fails, errno is left as realpath set it.
    if (!realpath(dir.c_str(), resolvedDir) || !realpath(UiKt_UserDir().c_str(), resolvedUser))
        return -1;
    if (strcmp(resolvedDir, resolvedUser) != 0) {
        errno = EPERM;
        return -1;
    }
    // The path is rebuilt from the resolved user directory and the plain name. Links in the given
    // directory part are therefore not followed, and the last part is never resolved.
    return unlink((std::string(resolvedUser) + "/" + (slash + 1)).c_str());
}
