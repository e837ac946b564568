// SPDX-License-Identifier: MIT
#include "configmodel.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

#include "configdefault.h"
#include "configlist.h"
#include "configoptions.h"
#include "context.h"
#include "qrvversion.h"
#include "shaping.h"
#include "sysroot.h"
#include "tlwrite.h"
#include "udmodel.h"
#include "uihooks.h"
#include "uistrings.h"

namespace {

constexpr int kBeginnerUserMask = 3;  // HPFM_BEG_USER among the six high-pass masks
constexpr mode_t kUserDirMode = 0755;
constexpr int kPathSize = 1024;

// Reads list entry `index` into the record in force: the reader's result.
// The built-in default (an entry without a path) counts as read and leaves
// the record as it is.
int Read(int index)
{
    if (index < 0 || index >= configList.numFiles)
        return TL_FILE_ERROR;
    if (!configList.paths[index])
        return TL_OK;
    TlFreeConfigStructure(&shaping.config);
    return TlReadConfigFile(&shaping.config, configList.paths[index]);
}

// Format 5.0 (or older): a major number below 5, or 5 with minor 0.
bool Before51(int major, int minor)
{
    return major < 5 || (major == 5 && minor == 0);
}

// The list becomes one entry without a path, the built-in default.
void UseBuiltInDefault()
{
    UiKt_FreeConfigFiles(&configList);
    TlFreeConfigStructure(&shaping.config);
    InitDefaultConfig(&shaping.config);
    configList.paths = static_cast<char**>(calloc(2, sizeof(char*)));
    configList.names = static_cast<char**>(calloc(2, sizeof(char*)));
    if (configList.paths && configList.names) {
        configList.names[0] = strdup(shaping.config.appName);
        configList.numFiles = 1;
    }
}

// Reads the entry, else the first usable entry of a fresh list (noting the
// message and the list read again in *result when given), else installs the
// built-in default. Returns the index loaded, or -1 for the built-in default.
int ReadWithFallback(int index, ConfigResult* result)
{
    int rc = Read(index);
    if (rc == TL_OK)
        return index;
    if (UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0) >= 0 && configList.numFiles > 0) {
        if (result)
            result->message = TEXT_READ_FAILED;  // "Unable to read configuration file, defaulting to first available."
        rc = Read(0);
        if (rc == TL_OK) {
            if (result)
                result->listChanged = true;
            return 0;
        }
    }
    UseBuiltInDefault();
    UdCtlLogTo(&shaping.ctlFunc, "UdUi: Could not read any config files, using default (%d)", rc);
    return -1;
}

int Listed(const char* name)
{
    for (int i = 0; i < configList.numFiles; i++)
        if (strcmp(configList.names[i], name) == 0)
            return i;
    return -1;
}

// A file of the user directory: shipped files are never written.
bool InUserDir(const char* path)
{
    const std::string dir = UiKt_UserDir() + "/";
    return strncmp(path, dir.c_str(), dir.size()) == 0 && !strchr(path + dir.size(), '/');
}

}  // namespace

int configStartIndex;

void ShapingStartup(const UdCtlFuncs& services, const DaemonOptions& options)
{
    ShapingReset();
    shaping.deviceClass = TL_DEVICE_K520XTR;
    TlInitConfigStructure(&shaping.config);
    ShapingDefaultOptions();
    ShapingApplyOptions(options);
    shaping.ctlFunc = services;
    const std::string dir = qrv::SysPath(qrv::kInstallDir) + "/Xdaemon/rc";
    snprintf(configSystemDir, sizeof configSystemDir, "%s", dir.c_str());
}

int ConfigLoadStartup()
{
    const int index = UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0);
    int loaded = -1;
    if (index < 0)
        UseBuiltInDefault();
    else
        loaded = ReadWithFallback(index, nullptr);
    if (loaded >= 0) {
        TlConfig& c = shaping.config;
        if (c.commandLine)
            ShapingApplyCommandArgs(c.commandLine);
        c.currentHighPassMask = c.highPassMask[kBeginnerUserMask];
        UiKtValidateButtonMap(&c);
        // At start-up the file's revision decides, on a change of configuration its version.
        if (Before51(c.fileRevisionMajor, c.fileRevisionMinor)) {
            UiKtUpdateConfig(&c);
            UiKtValidateButtonMap(&c);
        }
    }
    shaping.shiftState = AfterLoad(ShiftAvailable(shaping.config, shaping.deviceClass));
    configStartIndex = loaded < 0 ? 0 : loaded;
    return configStartIndex;
}

int ConfigLoadForDevice()
{
    if (shaping.ctlFunc.getDeviceInfo) {
        UdDevInfo device{};
        shaping.ctlFunc.getDeviceInfo(&device);
        shaping.deviceClass = UdDevModelOf(device).configClass;
    }
    return ConfigLoadStartup();
}

ConfigResult ConfigChange(int index)
{
    ConfigResult result;
    result.changed = true;
    const int loaded = ReadWithFallback(index, &result);
    if (loaded < 0)
        return result;
    result.loaded = true;
    TlConfig& c = shaping.config;
    c.currentHighPassMask = c.highPassMask[kBeginnerUserMask];  // whatever the level
    UiKtValidateButtonMap(&c);
    if (Before51(c.versionMajor, c.versionMinor)) {
        UiKtUpdateConfig(&c);
        UiKtValidateButtonMap(&c);
    }
    shaping.configModified = 0;

    // The configuration's own options, from their defaults. The device's
    // handedness is not an option: it stays.
    const int right = shaping.rightHanded;
    ShapingDefaultOptions();
    shaping.rightHanded = right;
    shaping.panOnly = shaping.zoomOnly = 0;
    if (c.commandLine)
        ShapingApplyCommandArgs(c.commandLine);
    shaping.shiftState = AfterLoad(ShiftAvailable(c, shaping.deviceClass));

    const char* name = configList.names[loaded];
    if (UdInitSetCurrentConfig(name) != 0)
        result.message = TEXT_QRVRCFAIL;  // "Could not open user's .qrvrc file for writing."
    snprintf(c.appName, sizeof c.appName, "%s", name);
    return result;
}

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

ConfigResult ConfigSave(const char* name, int overwrite)
{
    ConfigResult result;
    TlConfig& c = shaping.config;
    const bool listed = Listed(name) >= 0;
    if (listed && !overwrite) {
        result.question = TEXT_DUPFILE;  // "There is already a file with this configuration name. ..."
        return result;
    }
    char target[kPathSize] = "";
    // A listed name whose file is a shipped one (or the built-in default) is
    // saved as a new file of the user's, which then stands in its place.
    const bool fresh = !listed || !UiKt_GetFileName(name, target, sizeof target) || !InUserDir(target);
    if (fresh && configList.numUserFiles >= UI_MAX_USER_FILES) {
        result.message = TEXT_TOO_MANY_CONFIGS;  // "The maximum number of config files are already created."
        return result;
    }
    char previous[sizeof c.appName];
    snprintf(previous, sizeof previous, "%s", c.appName);
    snprintf(c.appName, sizeof c.appName, "%s", name);
    if (fresh) {
        const std::string dir = UiKt_UserDir();
        // mkdir(2), not a command: the home directory's path never passes a shell.
        if (!CheckForDirectory(dir.c_str()) && mkdir(dir.c_str(), kUserDirMode) != 0) {
            snprintf(c.appName, sizeof c.appName, "%s", previous);
            result.message = TEXT_NOQORVANE;  // "Could not create .qorvane directory."
            return result;
        }
        snprintf(target, sizeof target, "%s/%s", dir.c_str(), MungeName(name, listed ? 0 : overwrite).c_str());
    }

    c.highPassMask[kBeginnerUserMask] = c.currentHighPassMask;
    c.appNumberMajor = kVersionMajor;
    c.appNumberMinor = kVersionMinor;
    const int rc = TlWriteConfigFile(&c, target);
    if (rc != TL_OK) {
        snprintf(c.appName, sizeof c.appName, "%s", previous);  // nothing was saved under the new name
        result.message = TEXT_SAVEFAIL;  // "Unable to save configuration."
        char line[kPathSize + 64];
        snprintf(line, sizeof line, "%d:  Didn't save file %s", rc, target);
        uiHooks.logError(line);
        return result;
    }

    const bool remembered = UdInitSetCurrentConfig(name) == 0;
    if (!remembered)
        result.message = TEXT_QRVRCFAIL;  // "Could not open user's .qrvrc file for writing."
    shaping.configModified = 0;
    if (remembered)
        c.appName[0] = '\0';  // .qrvrc names it now; otherwise the name stays here for the list to find
    const int index = UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0);
    if (index >= 0)
        snprintf(c.appName, sizeof c.appName, "%s", configList.names[index]);
    result.listChanged = true;
    return result;
}

ConfigResult ConfigRemove(const char* path, const char* name)
{
    ConfigResult result;
    const std::string removed = name;  // the name may be the list's, which is read again below
    UiKtRemoveUserFile(path);
    if (removed == shaping.config.appName) {
        // The configuration in force is gone: "Any Application" takes its place.
        const bool remembered = UdInitSetCurrentConfig(uiHooks.text(TEXT_ANYAPP)) == 0;
        shaping.config.appName[0] = '\0';
        const int index = UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0);
        result = ConfigChange(index);
        if (!remembered && !result.message)
            result.message = TEXT_QRVRCFAIL;  // told first, so a later message stands
    }
    result.listChanged = true;
    return result;
}
