// SPDX-License-Identifier: MIT
#include "uiktsave.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

#include "context.h"
#include "tlwrite.h"
#include "uidata.h"
#include "uidebug.h"
#include "uidialogs.h"
#include "uikt.h"
#include "uiktfiles.h"

namespace {

constexpr int kBeginnerUserMask = 3;      // HPFM_BEG_USER among the six high-pass masks
constexpr mode_t kUserDirMode = 0755;
constexpr int kPathSize = 1024;

int Listed(const char* name)
{
    for (int i = 0; i < configList.numFiles; i++)
        if (strcmp(configList.names[i], name) == 0)
            return i;
    return -1;
}

// A file of the user directory: shipped files are never written by the panel.
bool InUserDir(const char* path)
{
    const std::string dir = UiKt_UserDir() + "/";
    return strncmp(path, dir.c_str(), dir.size()) == 0 && !strchr(path + dir.size(), '/');
}

}  // namespace

int CheckForDirectory(const char* path)
{
    DIR* d = opendir(path);
    if (!d)
        return 0;
    closedir(d);
    return 1;
}

std::string MungeName(const char* name, int noStamp)
{
    std::string out;
    for (const char* p = name; *p; p++)
        out += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    if (!noStamp)
        out += std::to_string(static_cast<long long>(time(nullptr)));
    return out;
}

int UiKt_GetFileName(const char* name, char* path, int size)
{
    const int i = Listed(name);
    if (i < 0 || !configList.paths[i])
        return 0;
    snprintf(path, static_cast<size_t>(size), "%s", configList.paths[i]);
    return 1;
}

void UiKt_SaveFile(const char* name, int overwrite)
{
    TlConfig& c = shaping.config;
    const bool listed = Listed(name) >= 0;
    if (listed && !overwrite) {
        // "There is already a file with this configuration name. ...": Yes saves
        // the name in the save dialog over it, No offers the dialog again.
        UiAskConfirm(
            TEXT_DUPFILE, [] { UiKt_SaveFile(UiSaveName().c_str(), 1); },
            [] { UiShowSaveDialog(shaping.config.appName); });
        return;
    }
    char target[kPathSize] = "";
    // A listed name whose file is a shipped one (or the built-in default) is
    // saved as a new file of the user's, which then stands in its place.
    const bool fresh = !listed || !UiKt_GetFileName(name, target, sizeof target) || !InUserDir(target);
    if (fresh && configList.numUserFiles >= UI_MAX_USER_FILES) {
        UiShowMessage(TEXT_TOO_MANY_CONFIGS);  // "The maximum number of config files are already created."
        return;
    }
    char previous[sizeof c.appName];
    snprintf(previous, sizeof previous, "%s", c.appName);
    snprintf(c.appName, sizeof c.appName, "%s", name);
    if (fresh) {
        const std::string dir = UiKt_UserDir();
        // mkdir(2), not a command: the home directory's path never passes a shell.
        if (!CheckForDirectory(dir.c_str()) && mkdir(dir.c_str(), kUserDirMode) != 0) {
            snprintf(c.appName, sizeof c.appName, "%s", previous);
            UiShowMessage(TEXT_NOQORVANE);  // "Could not create .qorvane directory."
            return;
        }
        snprintf(target, sizeof target, "%s/%s", dir.c_str(), MungeName(name, listed ? 0 : overwrite).c_str());
    }

    c.highPassMask[kBeginnerUserMask] = c.currentHighPassMask;
    c.appNumberMajor = UI_VERSION[0];
    c.appNumberMinor = UI_VERSION[1];
    const int rc = TlWriteConfigFile(&c, target);
    if (rc != TL_OK) {
        snprintf(c.appName, sizeof c.appName, "%s", previous);  // nothing was saved under the new name
        UiShowMessage(TEXT_SAVEFAIL);  // "Unable to save configuration."
        char line[kPathSize + 64];
        snprintf(line, sizeof line, "%d:  Didn't save file %s", rc, target);
        UiDebugLogError(line);
        return;
    }

    const bool remembered = UdInitSetCurrentConfig(name) == 0;
    shaping.configModified = 0;
    if (remembered)
        c.appName[0] = '\0';  // .qrvrc names it now; otherwise the name stays here for the list to find
    const int index = UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0);
    if (index >= 0)
        snprintf(c.appName, sizeof c.appName, "%s", configList.names[index]);
    UiKtResetAppPulldown();
}
