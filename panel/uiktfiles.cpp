/*
 * Builds the list of configuration files the panel can choose from, and loads the chosen one into
 * UdUi_data.config. A file counts only when its IDENTIFICATION section has an APPLICATION_NAME
 * token, which becomes its listed name. The system directory is read before the home directory's
 * .qorvane, whose files replace system entries of the same name. UiKt_GetConfigFiles fills the
 * global configList and picks the current entry from the -cf name or from the first line of a
 * .qrvrc file. UiKtChangeApp then loads an entry by index, falling back first to the first file
 * and then to a built-in default entry that has no path.
 */
#include "uiktfiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>

#include "sysroot.h"
#include "tltoken.h"
#include "uidata.h"
#include "uihooks.h"
#include "uiktlogic.h"
#include "uioptions.h"

// Shared by the functions below; the index that UiKtChangeApp takes refers to this list as it was
// last filled.
UdUi_ConfigFileList configList;

namespace {

// Every copied path and name is one allocation of this size, so longer ones are cut to 127
// characters.
constexpr int kNameSize = 128;


std::string SystemDir()
{
    return qrv::SysPath(std::string(qrv::kInstallDir) + "/Xdaemon/rc");
}

std::string UserDir(const char* home)
{
    return std::string(home) + "/.qorvane";
}

// The application name of a usable configuration file, or "".
std::string UsableName(const std::string& path)
{
    TlTokenValue v{};
    std::string name;
    // The name is the first item of the token's first list; the value is freed whether or not the
    // token was found.
    if (TlGetSingleToken("APPLICATION_NAME", "IDENTIFICATION", path.c_str(), &v) == TL_FOUND)
        name = v.lists[0].items[0];
    TlFreeTokenValue(&v);
    return name;
}

char* Cut(const std::string& s)
{
    char* copy = static_cast<char*>(malloc(kNameSize));
    if (copy)
        snprintf(copy, kNameSize, "%s", s.c_str());
    return copy;
}

void FreeList(UdUi_ConfigFileList* list)
{
    for (int i = 0; i < list->numFiles; i++) {
        free(list->paths[i]);
        free(list->names[i]);
    }
    free(list->paths);
    // Resetting the whole record also zeroes numUserFiles. An already empty list passes through,
    // since free of null does nothing.
    free(list->names);
    *list = UdUi_ConfigFileList{};
}

template <typename Each>
void ForEachFile(const std::string& dir, Each each)
{
    DIR* d = opendir(dir.c_str());
    if (!d) {
        UdCtlLogTo(&UdUi_data.ctlFunc, "UdUi: Directory %s not found\n", dir.c_str());
        return;
    }
    // Skips every entry that starts with a dot, which covers . and .. as well as hidden files. A
    // missing directory is logged and yields no files.
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.')
            each(dir + "/" + e->d_name);
    closedir(d);
}

int CountUsable(const std::string& dir)
{
    int n = 0;
    // A counting pass that sizes the arrays before AddFiles fills them, so each file is read
    // twice.
    ForEachFile(dir, [&](const std::string& path) { n += !UsableName(path).empty(); });
    return n;
}

// Appends a directory's usable files; a file whose name is listed already
// replaces that entry.
void AddFiles(const std::string& dir, UdUi_ConfigFileList* list, int capacity)
{
    ForEachFile(dir, [&](const std::string& path) {
        // Cut to the same length Cut stores, so comparisons with listed names match.
        const std::string name = UsableName(path).substr(0, kNameSize - 1);
        if (name.empty())
            return;
        int at = list->numFiles;
        for (int i = 0; i < list->numFiles; i++)
            if (name == list->names[i])
                at = i;
        // New names beyond capacity are dropped; a replacement needs no new slot.
        if (at == list->numFiles && list->numFiles >= capacity)
            return;  // the directory grew since it was counted
        if (at < list->numFiles) {
            free(list->paths[at]);
            free(list->names[at]);
        } else {
            list->numFiles++;
        }
        list->paths[at] = Cut(path);
        list->names[at] = Cut(name);
    });
}

void Append(UdUi_ConfigFileList* list, const char* path, const char* name)
{
    // There is no room check here, so callers keep one slot spare. A null path marks the built-in
    // default.
    list->paths[list->numFiles] = path ? Cut(path) : nullptr;
    list->names[list->numFiles] = Cut(name);
    list->numFiles++;
}

}  // namespace

void UdInitGetCurrentConfig(char* buffer, int size)
{
    std::string user = std::string(UdUi_data.homeDir) + "/.qrvrc";
    std::string system = qrv::SysPath(std::string(qrv::kInstallDir) + "/.qrvrc");
    // The user's file is tried before the installed one, and only its first line is used, without
    // the newline.
    FILE* f = TlOpenText(user.c_str());
    if (!f)
        f = TlOpenText(system.c_str());
    if (!f) {
        // With neither file readable, the current name is UdUi_data.strings[122].
        snprintf(buffer, static_cast<size_t>(size), "%s", UdUi_data.strings[122]);
        return;
    }
    char line[1024] = "";
    if (!fgets(line, sizeof line, f))
        line[0] = '\0';
    fclose(f);
    line[strcspn(line, "\n")] = '\0';
    snprintf(buffer, static_cast<size_t>(size), "%s", line);
}

int UiKt_GetConfigFiles(UdUi_ConfigFileList* list, const char* home, int which)
{
    // The old list is freed first, so pointers taken from it earlier are no longer valid.
    FreeList(list);
    const std::string system = SystemDir(), user = UserDir(home);
    int total = 0;
    // which: 0 reads both directories, 1 only the system one, 2 only the user one.
    if (which == 0 || which == 1)
        total += CountUsable(system);
    if (which == 0 || which == 2)
        list->numUserFiles = CountUsable(user);
    total += list->numUserFiles;
    // One spare slot for a -cf file that is not in either directory.
    const int capacity = total + 1;
    list->paths = static_cast<char**>(calloc(static_cast<size_t>(capacity), sizeof(char*)));
    list->names = static_cast<char**>(calloc(static_cast<size_t>(capacity), sizeof(char*)));
    if (!list->paths || !list->names) {
        FreeList(list);
        return -1;
    }
    if (which == 0 || which == 1)
        AddFiles(system, list, total);
    if (which == 0 || which == 2)
        AddFiles(user, list, total);

    // A name given with "-cf" that is not listed is tried as a path.
    char* appName = UdUi_data.config.appName;
    if (appName[0]) {
        bool listed = false;
        for (int i = 0; i < list->numFiles; i++)
            listed = listed || strcmp(list->names[i], appName) == 0;
        // When appName is not listed by name, it is tried as a path. If it has no usable name it
        // is cleared, so the .qrvrc line decides instead.
        std::string name = listed ? "" : UsableName(appName);
        if (!listed && !name.empty() && list->numFiles < capacity)
            Append(list, appName, name.substr(0, kNameSize - 1).c_str());
        else if (!listed)
            appName[0] = '\0';
    }
    char current[1024];
    if (appName[0])
        snprintf(current, sizeof current, "%s", appName);
    else
        UdInitGetCurrentConfig(current, sizeof current);
    // The current name may be a listed name or a path, so both are compared.
    for (int i = 0; i < list->numFiles; i++)
        if (strcmp(list->names[i], current) == 0 || (list->paths[i] && strcmp(list->paths[i], current) == 0))
            return i;
    // With no match the first entry is chosen; an empty list gives -1.
    return list->numFiles ? 0 : -1;
}

namespace {

bool Load(int index)
{
    if (index < 0 || index >= configList.numFiles)
        return false;
    if (!configList.paths[index])
        return true;  // the built-in default: nothing to read
    // The previous configuration is freed before the file is read into the same record.
    TlFreeConfigStructure(&UdUi_data.config);
    return TlReadConfigFile(&UdUi_data.config, configList.paths[index]) == TL_OK;
}

// The list becomes the one entry of the built-in default.
void UseBuiltInDefault()
{
    FreeList(&configList);
    TlFreeConfigStructure(&UdUi_data.config);
    InitDefaultConfig(&UdUi_data.config);
    configList.paths = static_cast<char**>(calloc(1, sizeof(char*)));
    configList.names = static_cast<char**>(calloc(1, sizeof(char*)));
    if (configList.paths && configList.names)
        Append(&configList, nullptr, UdUi_data.config.appName);
    UdUi_UpdateActiveScreen();
}

}  // namespace

void UiKtChangeApp(int index)
{
    bool loaded = Load(index);
    if (!loaded) {
        // A failed load rescans the directories and tries the first entry of the new list.
        if (UiKt_GetConfigFiles(&configList, UdUi_data.homeDir, 0) >= 0 && configList.numFiles > 0) {
            UiHookMessage(121);  // "Unable to read configuration file, defaulting to first available."
            loaded = Load(0);
        }
        if (!loaded) {
            // When no file can be loaded, the built-in default replaces both the list and the
            // configuration.
            UseBuiltInDefault();
            return;
        }
    }
    TlConfig& c = UdUi_data.config;
    c.currentHighPassMask = c.highPassMask[3];  // the beginner user mask, whatever the level
    // A freshly loaded configuration has no unsaved changes.
    UdUi_data.configModified = 0;
}

void UiKtLoadStartupConfig()
{
    const int index = UiKt_GetConfigFiles(&configList, UdUi_data.homeDir, 0);
    if (index < 0) {
        UseBuiltInDefault();
        return;
    }
    UiKtChangeApp(index);
    // The command line is parsed after the load, from the configuration just read.
    if (UdUi_data.config.commandLine)
        UdUi_ParseCommandArgs(UdUi_data.config.commandLine);
}
