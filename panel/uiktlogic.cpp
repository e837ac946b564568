// SPDX-License-Identifier: MIT
#include "uiktlogic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builtins.h"
#include "tlfilter.h"
#include "uibuild.h"
#include "uidata.h"
#include "uidialogs.h"
#include "udui.h"
#include "uilpfk.h"

namespace {

// Map entries: buttons 1 to 12, then the same buttons shifted.
constexpr int kPrimaryEntries = 12, kMapEntries = 24;
// Characters of a function label that a mapping menu shows.
constexpr size_t kMenuLabelMax = 24;

// The built-in functions: number function code, label text, name token.
struct BuiltIn {
    int code;
    int text;
    const char* name;
};

constexpr BuiltIn kBuiltIns[24] = {
    // buttons 1 to 12
    {FN_TRANSLATIONS, TEXT_TRANSLATIONS, ""},
    {FN_ROTATIONS, TEXT_ROTATIONS, ""},
    {FN_DOMINANT, TEXT_DOMINANT_AXIS, ""},
    {FN_KEEP_ON_TOP, TEXT_KEEPONTOP, ""},
    {FN_SENSITIVITY_DOWN, TEXT_DECREASE_SENSITIVITY, ""},
    {FN_SENSITIVITY_UP, TEXT_INCREASE_SENSITIVITY, ""},
    {FN_PAN_ONLY, TEXT_PANNING, ""},
    {FN_ZOOM_ONLY, TEXT_ZOOMING, ""},
    {FN_RESTORE_DEFAULTS, TEXT_RESTORE, ""},
    {FN_MORE_LESS, TEXT_MORE_LESS, ""},
    {FN_SHIFT, TEXT_SHIFT, "UI_SHIFT_MODE"},
    {FN_MENU_TOGGLE, TEXT_MENU_TOGGLE, ""},
    // shifted
    {FN_TX_ONLY, TEXT_TX_ONLY, "UI_TX"},
    {FN_TX_ONLY + 1, TEXT_TY_ONLY, "UI_TY"},
    {FN_TX_ONLY + 2, TEXT_TZ_ONLY, "UI_TZ"},
    {FN_TX_ONLY + 3, TEXT_RX_ONLY, "UI_RX"},
    {FN_TX_ONLY + 4, TEXT_RY_ONLY, "UI_RY"},
    {FN_RZ_ONLY, TEXT_RZ_ONLY, "UI_RZ"},
    {FN_RESTORE_DEFAULTS, TEXT_RESTORE, "UI_RESTORE_DEF"},
    {FN_REZERO, TEXT_REZERO, "UI_REZERO_KT"},
    {FN_KEEP_ON_TOP, TEXT_KEEPONTOP, "UI_ON_TOP"},
    {FN_MORE_LESS, TEXT_MORE, "UI_MORE_LESS"},
    {FN_SHIFT, TEXT_SHIFT, "UI_SHIFT_MODE"},
    {FN_MENU_TOGGLE, TEXT_MENU_TOGGLE, "MENU_TOGGLE"},
};

// Function entries from `at` become `count` built-ins from `builtIn` on.
void FillFunctions(TlConfig* c, int at, int builtIn, int count)
{
    for (int k = 0; k < count; k++) {
        TlFunctionEntry& e = c->buttonNumbers[at + k];
        const BuiltIn& b = kBuiltIns[builtIn + k];
        snprintf(e.name, sizeof e.name, "%s", b.name);
        snprintf(e.label, sizeof e.label, "%s", UdUi_data.strings[b.text]);
        e.number = b.code;
    }
}

// Map entries from `entry` carry the functions from `at`: for one device's
// map in force, or (device < 0) for every device, in the shipped defaults
// as in the map in force, so that restoring the defaults keeps the map.
void MapButtons(TlConfig* c, int device, int entry, int at, int count)
{
    for (int d = 0; d < TL_NUM_DEVICES; d++) {
        if (device >= 0 && d != device)
            continue;
        for (int k = 0; k < count; k++) {
            c->buttonUser[d][entry + k] = {TL_TYPE_NUMBER, at + k, c->buttonUser[d][entry + k].mode,
                                           c->buttonUser[d][entry + k].rate};
            if (device < 0) {
                c->buttonDflt[d][entry + k].type = TL_TYPE_NUMBER;
                c->buttonDflt[d][entry + k].index = at + k;
            }
        }
    }
}

}  // namespace

void UiKtMap_DefaultButtonMap(TlConfig* c)
{
    free(c->buttonNumbers);
    c->buttonNumbers = static_cast<TlFunctionEntry*>(calloc(24, sizeof(TlFunctionEntry)));
    c->numButtonNumbers = c->buttonNumbers ? 24 : 0;
    if (!c->buttonNumbers)
        return;
    FillFunctions(c, 0, 0, 12);
    MapButtons(c, -1, 0, 0, 12);
}

int UiKtMap_DefaultShiftedButtonMap(TlConfig* c, int first, int device)
{
    if (c->buttonNumbers && c->numButtonNumbers >= first + 12) {
        FillFunctions(c, first, 12, 12);
        MapButtons(c, device, 12, first, 12);
    }
    return 12;
}

int UiKtMap_CheckForMappedNum(const TlConfig* c, int device, int number, int* button, int* function,
                              bool primaryOnly)
{
    const int entries = primaryOnly ? kPrimaryEntries : kMapEntries;
    for (int e = 0; e < entries; e++) {
        const TlButtonMap& b = c->buttonUser[device][e];
        if (b.type == TL_TYPE_NUMBER && b.index >= 0 && b.index < c->numButtonNumbers &&
            c->buttonNumbers[b.index].number == number) {
            if (button)
                *button = e;
            if (function)
                *function = b.index;
            return 1;
        }
    }
    return 0;
}

int UiKtMap_CheckForMappedChar(const TlConfig* c, int device, const char* label, int* button, int* custom)
{
    for (int e = 0; e < kMapEntries; e++) {
        const TlButtonMap& b = c->buttonUser[device][e];
        if (b.type == TL_TYPE_CHARACTERS && b.index >= 0 && b.index < c->numButtonCharacters &&
            strcmp(c->buttonCharacters[b.index].label, label) == 0) {
            if (button)
                *button = e;
            if (custom)
                *custom = b.index;
            return 1;
        }
    }
    return 0;
}

bool UiKtMap_IsShift(const TlConfig* c, const TlButtonMap& b)
{
    return IsShiftEntry(*c, b);
}

std::vector<std::string> UiKtMap_MakeButtonList(const TlConfig* c)
{
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(c->numButtonNumbers + c->numButtonCharacters + 1));
    for (int i = 0; i < c->numButtonNumbers; i++)
        items.emplace_back(c->buttonNumbers[i].label, strnlen(c->buttonNumbers[i].label, kMenuLabelMax));
    for (int i = 0; i < c->numButtonCharacters; i++)
        items.emplace_back(c->buttonCharacters[i].label, strnlen(c->buttonCharacters[i].label, kMenuLabelMax));
    items.emplace_back(UdUi_data.strings[TEXT_NONE]);  // "None"
    return items;
}

void UiKtMap_ButtonRemap(int item, int e)
{
    UdUi_Data& u = UdUi_data;
    TlConfig& c = shaping.config;
    if (e < 0 || e >= kMapEntries)
        return;
    TlButtonMap* map = c.buttonUser[shaping.deviceClass];
    auto isShift = [&](const TlButtonMap& b) { return UiKtMap_IsShift(&c, b); };

    // The screen whose menu made the choice shows it already; only a change
    // of some other menu (below) makes the mapping screens rebuild theirs.
    UdUi_UpdateSyncFlag();
    if (u.activeScreen >= 0 && u.activeScreen < UI_NUM_SCREENS)
        u.screenSync[u.activeScreen] = u.syncCounter;
    shaping.configModified = 1;

    // A button losing the shift function loses it in the shifted layer too.
    if (e < kPrimaryEntries && isShift(map[e + kPrimaryEntries])) {
        map[e + kPrimaryEntries].type = TL_TYPE_UNDEFINED;
        UdUi_UpdateSyncFlag();
    }
    const int builtIns = c.numButtonNumbers, none = c.numButtonNumbers + c.numButtonCharacters;
    if (item >= none || item < 0) {
        map[e].type = TL_TYPE_UNDEFINED;
    } else if (item < builtIns) {
        map[e].type = TL_TYPE_NUMBER;
        map[e].index = item;
        if (c.buttonNumbers[item].number == FN_SHIFT)
            UdUi_UpdateSyncFlag();
    } else {
        map[e].type = TL_TYPE_CHARACTERS;
        map[e].index = item - builtIns;
    }

    // A shift button releases shift in the shifted layer as well.
    bool anyShift = false;
    for (int b = 0; b < kPrimaryEntries; b++)
        if (isShift(map[b])) {
            map[b + kPrimaryEntries].type = map[b].type;
            map[b + kPrimaryEntries].index = map[b].index;
            anyShift = true;
        }
    shaping.shiftState = AfterMapping(shaping.shiftState, anyShift);
    UdUi_UpdateActiveScreen();
}

void InitDefaultConfig(TlConfig* c)
{
    TlInitConfigStructure(c);
    snprintf(c->appName, sizeof c->appName, "%s", UdUi_data.strings[TEXT_ANYAPP]);
    UiKtMap_DefaultButtonMap(c);
    UiKtMap_DefaultShiftedButtonMap(c, 12);
}

void UiKtRestoreDefs()
{
    TlConfig& c = shaping.config;
    const int d = shaping.deviceClass;
    for (int b = 0; b < TL_NUM_BUTTONS; b++) {
        c.buttonUser[d][b].type = c.buttonDflt[d][b].type;
        c.buttonUser[d][b].index = c.buttonDflt[d][b].index;
    }
    std::memcpy(c.currentSens[d], c.sensBegDflt[d], sizeof c.sensBegDflt[d]);
    c.currentHighPassMask = c.highPassMask[0];
    c.bitFieldUser = c.bitFieldDflt;
    if (UdUi_data.catiaMode == 1)
        UdUiLlpfkLab_RestoreDef();
    shaping.configModified = 1;  // the configuration in force now differs from its file
    UdUi_UpdateSyncFlag();
    UdUi_UpdateActiveScreen();
}

void UiKt_RestoreDefsCB()
{
    if (shaping.configModified)
        UiAskConfirm(TEXT_RESTOREMOD, UiKtRestoreDefs);
    else
        UiKtRestoreDefs();
}
