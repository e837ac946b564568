// SPDX-License-Identifier: MIT
#include "uiktload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builtins.h"
#include "context.h"
#include "tlfilter.h"
#include "uidata.h"
#include "uidialogs.h"
#include "udui.h"
#include "uikt.h"
#include "uiktfiles.h"
#include "uiktlogic.h"
#include "uilpfk.h"
#include "uioptions.h"

namespace {

constexpr int kBeginnerUserMask = 3;  // HPFM_BEG_USER among the six high-pass masks
constexpr int kShiftButton = 11, kMenuToggleButton = 12;  // where a converted file gets them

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

// Reads the entry, else the first usable entry of a fresh list (with the
// message when one is shown), else installs the built-in default. Returns
// the index loaded, or -1 for the built-in default.
int ReadWithFallback(int index, bool tellUser)
{
    int rc = Read(index);
    if (rc == TL_OK)
        return index;
    if (UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0) >= 0 && configList.numFiles > 0) {
        if (tellUser)
            UiShowMessage(TEXT_READ_FAILED);  // "Unable to read configuration file, defaulting to first available."
        rc = Read(0);
        if (rc == TL_OK) {
            if (tellUser)
                UiKtResetAppPulldown();
            return 0;
        }
    }
    UseBuiltInDefault();
    UdCtlLogTo(&shaping.ctlFunc, "UdUi: Could not read any config files, using default (%d)", rc);
    return -1;
}

// Room for `more` function entries after the existing ones; the index of
// the first new one, or -1.
int Grow(TlConfig* c, int more)
{
    const size_t n = static_cast<size_t>(c->numButtonNumbers + more);
    auto* grown = static_cast<TlFunctionEntry*>(realloc(c->buttonNumbers, n * sizeof(TlFunctionEntry)));
    if (!grown)
        return -1;
    std::memset(grown + c->numButtonNumbers, 0, static_cast<size_t>(more) * sizeof(TlFunctionEntry));
    c->buttonNumbers = grown;
    const int first = c->numButtonNumbers;
    c->numButtonNumbers += more;
    return first;
}

void SetFunction(TlFunctionEntry& e, const char* name, int text, int number)
{
    if (name)
        snprintf(e.name, sizeof e.name, "%s", name);
    snprintf(e.label, sizeof e.label, "%s", UdUi_data.strings[text]);
    e.number = number;
}

void MapUser(TlConfig* c, int button, int function)
{
    TlButtonMap& b = c->buttonUser[shaping.deviceClass][button - 1];
    b.type = TL_TYPE_NUMBER;
    b.index = function;
}

}  // namespace

void UiKtValidateButtonMap(TlConfig* c)
{
    const int d = shaping.deviceClass;
    if (c->devicePresent[d])
        return;
    int source = TL_DEVICE_TESSLER;
    if (!c->devicePresent[TL_DEVICE_TESSLER])
        for (int k : {TL_DEVICE_K520XTR, TL_DEVICE_K210, TL_DEVICE_K310})
            if (c->devicePresent[k]) {
                source = k;
                break;
            }
    for (int b = 0; b < TL_NUM_BUTTONS; b++) {
        const TlButtonMap& user = c->buttonUser[source][b];
        const TlButtonMap& dflt = c->buttonDflt[source][b];
        if (user.type != TL_TYPE_UNDEFINED) {
            c->buttonDflt[d][b].type = dflt.type;
            c->buttonDflt[d][b].index = dflt.index;
            c->buttonUser[d][b].type = user.type;
            c->buttonUser[d][b].index = user.index;
        } else {
            c->buttonDflt[d][b].type = c->buttonUser[d][b].type = TL_TYPE_UNDEFINED;
        }
    }
    c->devicePresent[d] = 1;  // written with the next save
}

void UiKtUpdateConfig(TlConfig* c)
{
    if ((c->currentHighPassMask & kFilterAllAxes) != kFilterAllAxes)
        c->currentHighPassMask |= kFilterAllMotion;
    for (int i = 0; i < c->numButtonNumbers; i++)
        if (c->buttonNumbers[i].number == FN_SHIFT)
            return;

    int menu = -1;
    for (int i = 0; i < c->numButtonNumbers && menu < 0; i++)
        if (c->buttonNumbers[i].number == FN_MENU_TOGGLE)
            menu = i;
    // New entries go after the existing ones, so none is overwritten: the
    // shift, the menu toggle when there is none, and the shifted layer.
    const int first = Grow(c, 1 + (menu < 0 ? 1 : 0) + 12);
    if (first < 0)
        return;
    int next = first;
    const int shift = next++;
    SetFunction(c->buttonNumbers[shift], "UI_SHIFT_MODE", 98, FN_SHIFT);
    if (menu < 0) {
        menu = next++;
        SetFunction(c->buttonNumbers[menu], "MENU_TOGGLE", 87, FN_MENU_TOGGLE);
    } else {
        SetFunction(c->buttonNumbers[menu], nullptr, 87, FN_MENU_TOGGLE);  // relabelled
    }
    MapUser(c, kShiftButton, shift);
    MapUser(c, kMenuToggleButton, menu);
    UiKtMap_DefaultShiftedButtonMap(c, next, shaping.deviceClass);
}

void UiKtChangeApp(int index)
{
    UdUi_Data& u = UdUi_data;
    const int loaded = ReadWithFallback(index, true);
    if (loaded < 0) {
        UdUi_UpdateActiveScreen();
        return;
    }
    TlConfig& c = shaping.config;
    c.currentHighPassMask = c.highPassMask[kBeginnerUserMask];  // whatever the level
    UiKtValidateButtonMap(&c);
    if (Before51(c.versionMajor, c.versionMinor)) {
        UiKtUpdateConfig(&c);
        UiKtValidateButtonMap(&c);
    }
    UiHookTooltip(" ");
    UdUi_UpdateSyncFlag();
    shaping.configModified = 0;

    // The configuration's own options, from their defaults. The window's
    // state and the device's handedness are not options: they stay.
    const int mapped = u.panelMapped, right = shaping.rightHanded;
    UdUi_InitFlags();
    u.panelMapped = mapped;
    shaping.rightHanded = right;
    if (c.commandLine)
        UdUi_ParseCommandArgs(c.commandLine);

    shaping.shiftState = AfterLoad(ShiftAvailable(c, shaping.deviceClass));
    if (u.catiaMode == 0 && shaping.lpfkMode == 1) {
        shaping.lpfkMode = 0;
        UiKtShowBig(UI_SCREEN_GENERAL);
    }
    if (u.catiaMode == 1 && c.numCustom < 2)
        UdUiLlpfkLab_RestoreDef();
    UiKtUpdate();
    UdUi_UpdateActiveScreen();
    const char* name = configList.names[loaded];
    UdInitSetCurrentConfig(name);
    snprintf(c.appName, sizeof c.appName, "%s", name);
}

int UiKtLoadStartupConfig()
{
    const int index = UiKt_GetConfigFiles(&configList, daemonContext.homeDir, 0);
    if (index < 0) {
        UseBuiltInDefault();
        return 0;
    }
    const int loaded = ReadWithFallback(index, false);
    if (loaded < 0)
        return 0;
    TlConfig& c = shaping.config;
    if (c.commandLine)
        UdUi_ParseCommandArgs(c.commandLine);
    c.currentHighPassMask = c.highPassMask[kBeginnerUserMask];
    UiKtValidateButtonMap(&c);
    // At start-up the file's revision decides, on a change of configuration its version.
    if (Before51(c.fileRevisionMajor, c.fileRevisionMinor)) {
        UiKtUpdateConfig(&c);
        UiKtValidateButtonMap(&c);
    }
    return loaded;
}
