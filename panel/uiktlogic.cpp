// SPDX-License-Identifier: MIT
#include "uiktlogic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builtins.h"
#include "tlfilter.h"
#include "uibuild.h"
#include "uidata.h"

namespace {

// Map entries: buttons 1 to 12, then the same buttons shifted.
constexpr int kPrimaryEntries = 12, kMapEntries = 24;
// Characters of a function label that a mapping menu shows.
constexpr size_t kMenuLabelMax = 24;

}  // namespace

// Entries are scanned in order and the first match wins, so a function mapped to both a primary
// and a shifted button reports the primary one. An entry whose index falls outside buttonNumbers
// is skipped rather than read. The button written is zero-based over both layers: shifted button 1
// comes back as 12.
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

// The label must match exactly, case included (strcmp). As with the built-in search, an
// out-of-range custom index is skipped and shifted entries report 12 to 23.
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

// A position in this list decodes in UiKtMap_ButtonRemap: below numButtonNumbers it is a built-in,
// then a custom function, and the last item is "None". With 30 built-ins and 5 custom functions,
// items 0 to 29 are built-ins, 30 to 34 custom and 35 "None". The extra reserved slot is for
// "None".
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
    // An out-of-range entry changes nothing and does not mark the configuration modified.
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
        // Cleared before the new mapping is written; if the new item is the shift again, the loop
        // below copies it back.
        map[e + kPrimaryEntries].type = TL_TYPE_UNDEFINED;
        UdUi_UpdateSyncFlag();
    }
    const int builtIns = c.numButtonNumbers, none = c.numButtonNumbers + c.numButtonCharacters;
    // The "None" item is exactly `none`, so it and any out-of-range position leave the entry
    // undefined.
    if (item >= none || item < 0) {
        map[e].type = TL_TYPE_UNDEFINED;
    } else if (item < builtIns) {
        map[e].type = TL_TYPE_NUMBER;
        map[e].index = item;
        if (c.buttonNumbers[item].number == FN_SHIFT)
            UdUi_UpdateSyncFlag();
    } else {
        map[e].type = TL_TYPE_CHARACTERS;
        // Custom functions follow the built-ins in the list: with 30 built-ins, item 32 becomes
        // custom function 2.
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
}
