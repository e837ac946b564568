// SPDX-License-Identifier: MIT
#include "configdefault.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "builtins.h"
#include "shaping.h"
#include "tlfilter.h"
#include "uihooks.h"
#include "uistrings.h"

namespace {

// The built-in functions: number function code, label text, name token.
struct BuiltIn {
    int code;
    int text;
    // Copied into the function entry's name. Empty for the unshifted layer except the shift entry.
    const char* name;
};

// Entries 0 to 11 fill function slots for buttons 1 to 12, and entries 12 to 23 fill the shifted
// layer. The TY to RY codes are FN_TX_ONLY plus an offset, so they rely on those codes being
// consecutive.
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

// These are 1-based button numbers. MapUser subtracts one, so they land on map entries 10 and 11.
constexpr int kShiftButton = 11, kMenuToggleButton = 12;  // where a converted file gets them

// Function entries from `at` become `count` built-ins from `builtIn` on.
void FillFunctions(TlConfig* c, int at, int builtIn, int count)
{
    for (int k = 0; k < count; k++) {
        // There is no bounds check here: at + count must not exceed numButtonNumbers, and each
        // caller makes sure it does not.
        TlFunctionEntry& e = c->buttonNumbers[at + k];
        const BuiltIn& b = kBuiltIns[builtIn + k];
        snprintf(e.name, sizeof e.name, "%s", b.name);
        // The label is taken from uiHooks.text, so an entry carries the panel's own wording for
        // its function.
        snprintf(e.label, sizeof e.label, "%s", uiHooks.text(b.text));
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
            // Only the type and the index change; the entry keeps its current mode and rate.
            c->buttonUser[d][entry + k] = {TL_TYPE_NUMBER, at + k, c->buttonUser[d][entry + k].mode,
                                           c->buttonUser[d][entry + k].rate};
            // The shipped defaults are rewritten only in the every-device case, so a single-device
            // call never changes what ConfigRestoreDefaults would restore.
            if (device < 0) {
                c->buttonDflt[d][entry + k].type = TL_TYPE_NUMBER;
                c->buttonDflt[d][entry + k].index = at + k;
            }
        }
    }
}

// Room for `more` function entries after the existing ones; the index of
// the first new one, or -1.
int Grow(TlConfig* c, int more)
{
    const size_t n = static_cast<size_t>(c->numButtonNumbers + more);
    // If realloc fails, the old array and the count are left untouched. Example: with 20 entries
    // and more 14, the array grows to 34 entries, and 20 is returned as the index of the first new
    // one.
    auto* grown = static_cast<TlFunctionEntry*>(realloc(c->buttonNumbers, n * sizeof(TlFunctionEntry)));
    if (!grown)
        return -1;
    // The new entries start zeroed, so their names and labels are empty strings until SetFunction
    // fills them.
    std::memset(grown + c->numButtonNumbers, 0, static_cast<size_t>(more) * sizeof(TlFunctionEntry));
    c->buttonNumbers = grown;
    const int first = c->numButtonNumbers;
    c->numButtonNumbers += more;
    return first;
}

void SetFunction(TlFunctionEntry& e, const char* name, int text, int number)
{
    // A null name keeps the entry's existing name; this is used when an existing menu toggle is
    // only relabelled.
    if (name)
        snprintf(e.name, sizeof e.name, "%s", name);
    snprintf(e.label, sizeof e.label, "%s", uiHooks.text(text));
    e.number = number;
}

void MapUser(TlConfig* c, int button, int function)
{
    // Only the user map of the attached device class is changed, never the shipped defaults.
    // `button` is 1-based.
    TlButtonMap& b = c->buttonUser[shaping.deviceClass][button - 1];
    b.type = TL_TYPE_NUMBER;
    b.index = function;
}

}  // namespace

void UiKtMap_DefaultButtonMap(TlConfig* c)
{
    free(c->buttonNumbers);
    // Every existing entry is discarded. If the allocation fails, the count is 0 and the button
    // maps are left as they were.
    c->buttonNumbers = static_cast<TlFunctionEntry*>(calloc(24, sizeof(TlFunctionEntry)));
    c->numButtonNumbers = c->buttonNumbers ? 24 : 0;
    if (!c->buttonNumbers)
        return;
    // Only slots 0 to 11 are filled here; slots 12 to 23 stay zeroed until the shifted-layer call
    // fills them.
    FillFunctions(c, 0, 0, 12);
    MapButtons(c, -1, 0, 0, 12);
}

int UiKtMap_DefaultShiftedButtonMap(TlConfig* c, int first, int device)
{
    // When there is no room, nothing changes, yet 12 is still returned.
    if (c->buttonNumbers && c->numButtonNumbers >= first + 12) {
        FillFunctions(c, first, 12, 12);
        MapButtons(c, device, 12, first, 12);
    }
    return 12;
}

void InitDefaultConfig(TlConfig* c)
{
    TlInitConfigStructure(c);
    snprintf(c->appName, sizeof c->appName, "%s", uiHooks.text(TEXT_ANYAPP));
    UiKtMap_DefaultButtonMap(c);
    // The shifted layer goes into slots 12 to 23 and is mapped for every device, defaults
    // included.
    UiKtMap_DefaultShiftedButtonMap(c, 12);
}

void UiKtValidateButtonMap(TlConfig* c)
{
    const int d = shaping.deviceClass;
    // A device kind that already has its own section keeps it untouched.
    if (c->devicePresent[d])
        return;
    // The source is Tessler if it is present, else the first present of K520XTR, K210 and K310. If
    // none is present, Tessler's maps are still copied.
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
        // A defined user entry copies both the user and the default entry. An undefined one marks
        // both as undefined, whatever the source's default held.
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
    // If any bit of kFilterAllAxes is clear, all of kFilterAllMotion is switched on.
    if ((c->currentHighPassMask & kFilterAllAxes) != kFilterAllAxes)
        c->currentHighPassMask |= kFilterAllMotion;
    // Any shift function means the configuration was converted already. Only the mask step above
    // runs, so converting twice adds nothing.
    for (int i = 0; i < c->numButtonNumbers; i++)
        if (c->buttonNumbers[i].number == FN_SHIFT)
            return;

    int menu = -1;
    // The first menu toggle found is reused.
    for (int i = 0; i < c->numButtonNumbers && menu < 0; i++)
        if (c->buttonNumbers[i].number == FN_MENU_TOGGLE)
            menu = i;
    // New entries go after the existing ones, so none is overwritten: the
    // shift, the menu toggle when there is none, and the shifted layer.
    const int first = Grow(c, 1 + (menu < 0 ? 1 : 0) + 12);
    // If Grow fails, the only change made is the mask update above.
    if (first < 0)
        return;
    // Example: 20 entries with no menu toggle grow by 14, giving shift at 20, the menu toggle at
    // 21 and the shifted layer at 22 to 33.
    int next = first;
    const int shift = next++;
    SetFunction(c->buttonNumbers[shift], "UI_SHIFT_MODE", TEXT_SHIFT, FN_SHIFT);
    if (menu < 0) {
        menu = next++;
        SetFunction(c->buttonNumbers[menu], "MENU_TOGGLE", TEXT_MENU_TOGGLE, FN_MENU_TOGGLE);
    } else {
        SetFunction(c->buttonNumbers[menu], nullptr, TEXT_MENU_TOGGLE, FN_MENU_TOGGLE);  // relabelled
    }
    MapUser(c, kShiftButton, shift);
    MapUser(c, kMenuToggleButton, menu);
    // Passes the attached device, so only that device's map in force gets the shifted layer; the
    // shipped defaults are left alone.
    UiKtMap_DefaultShiftedButtonMap(c, next, shaping.deviceClass);
}

void ConfigRestoreDefaults()
{
    TlConfig& c = shaping.config;
    const int d = shaping.deviceClass;
    // Only the attached device kind is restored; other kinds' maps keep their settings.
    for (int b = 0; b < TL_NUM_BUTTONS; b++) {
        c.buttonUser[d][b].type = c.buttonDflt[d][b].type;
        c.buttonUser[d][b].index = c.buttonDflt[d][b].index;
    }
    std::memcpy(c.currentSens[d], c.sensBegDflt[d], sizeof c.sensBegDflt[d]);
    // The filter mask in force comes from the first of the high-pass masks.
    c.currentHighPassMask = c.highPassMask[0];
    c.bitFieldUser = c.bitFieldDflt;
    shaping.configModified = 1;  // the configuration in force now differs from its file
}
