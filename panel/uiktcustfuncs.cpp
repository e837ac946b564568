// SPDX-License-Identifier: MIT
#include "uiktcustfuncs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kMapEntries = 24;  // primary and shifted buttons of the panel
// Message numbers that UiKtCust_Set and UiKtCust_Delete return as refusals.
constexpr int kEmpty = 107, kDuplicate = 108, kTooMany = 109, kLabelTooLong = 111, kMapped = 112;

bool Blank(const char* s)
{
    // The cast keeps bytes above 127 from reaching isspace as negative values; an empty string
    // counts as blank.
    for (; *s; s++)
        if (!isspace(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

bool NameTaken(const TlFunctionEntry* list, int count, const char* name)
{
    for (int i = 0; i < count; i++)
        if (strcmp(list[i].name, name) == 0)
            return true;
    return false;
}

// The record's label and keystrokes, with the keys' parsed actions.
void Fill(TlFunctionEntry& e, const char* label, const char* keys)
{
    // %.*s keeps at most CUST_LABEL_MAX characters of the label, and snprintf cuts keys to the
    // size of the record's buffer.
    snprintf(e.label, sizeof e.label, "%.*s", CUST_LABEL_MAX, label);
    snprintf(e.keys, sizeof e.keys, "%s", keys);
    // The old parsed actions are freed before reparsing. A fresh record was zeroed first, so its
    // pointer is null and freeing it does nothing.
    free(e.actions);
    e.actions = nullptr;
    TlParseKeyString(e.keys, &e.actions);
}

// A function with this label: the first built-in one, else the last custom
// one. Sets `builtIn`; the index, or -1.
int FindLabel(const TlConfig* c, const char* label, bool* builtIn)
{
    *builtIn = true;
    // Built-in functions are searched first and take precedence. Custom ones are searched from the
    // end, so the latest duplicate is the one found.
    for (int i = 0; i < c->numButtonNumbers; i++)
        if (strcmp(c->buttonNumbers[i].label, label) == 0)
            return i;
    *builtIn = false;
    for (int i = c->numButtonCharacters - 1; i >= 0; i--)
        if (strcmp(c->buttonCharacters[i].label, label) == 0)
            return i;
    return -1;
}

// A map entry that referred to custom function `gone`, which left the list.
template <typename Map>
void Follow(Map& m, int gone)
{
    // Only entries that name a custom function hold an index into buttonCharacters. Deleting index
    // 2 makes an entry at 2 undefined and moves an entry at 5 to 4.
    if (m.type != TL_TYPE_CHARACTERS)
        return;
    if (m.index == gone)
        m.type = TL_TYPE_UNDEFINED;
    else if (m.index > gone)
        m.index--;
}

}  // namespace

int AddButtonCharacter(TlFunctionEntry** list, int* count, const char* label, const char* keys, int number)
{
    // On failure the old list is left as it was and is still owned by the caller.
    auto* grown = static_cast<TlFunctionEntry*>(realloc(*list, sizeof(TlFunctionEntry) * static_cast<size_t>(*count + 1)));
    if (!grown)
        return 0;
    *list = grown;
    TlFunctionEntry& e = grown[*count];
    // Zeroing leaves actions null for Fill. The loop below skips names already taken: number 7
    // with USER_DEF_7 already present gives USER_DEF_8.
    std::memset(&e, 0, sizeof e);
    // A name token twice in a file would send both buttons to the first.
    do
        snprintf(e.name, sizeof e.name, "%s%d", CUST_NAME_PREFIX, number++);
    while (NameTaken(grown, *count, e.name));
    Fill(e, label, keys);
    (*count)++;
    return 1;
}

int UiKtCust_UserDefinedCount(const TlConfig* c)
{
    int n = 0;
    // Counts every prefixed record wherever it stands; FirstUserDefined then assumes they are the
    // last ones.
    for (int i = 0; i < c->numButtonCharacters; i++)
        if (strncmp(c->buttonCharacters[i].name, CUST_NAME_PREFIX, strlen(CUST_NAME_PREFIX)) == 0)
            n++;
    return n;
}

int UiKtCust_FirstUserDefined(const TlConfig* c)
{
    return c->numButtonCharacters - UiKtCust_UserDefinedCount(c);
}

int UiKtCust_Set(TlConfig* c, const char* label, const char* keys, int replace)
{
    if (!keys[0] || !label[0] || Blank(label))
        return kEmpty;
    // Checked before Fill, so a label accepted here is never cut by the %.*s there.
    if (strlen(label) > static_cast<size_t>(CUST_LABEL_MAX))
        return kLabelTooLong;
    bool builtIn = false;
    const int same = FindLabel(c, label, &builtIn);
    if (replace < 0) {
        if (c->numButtonNumbers + c->numButtonCharacters + 1 > CUST_MAX_FUNCTIONS)
            return kTooMany;
        if (same >= 0)
            return kDuplicate;
        // The number follows the count of all functions: 30 built-in and 5 custom give 37.
        const int number = c->numButtonNumbers + c->numButtonCharacters + 2;
        AddButtonCharacter(&c->buttonCharacters, &c->numButtonCharacters, label, keys, number);
        return 0;
    }
    if (replace >= c->numButtonCharacters)
        return kEmpty;
    // A match with the record being modified is allowed, so keeping the same label works.
    if (same >= 0 && (builtIn || same != replace))
        return kDuplicate;
    Fill(c->buttonCharacters[replace], label, keys);
    return 0;
}

int UiKtCust_Delete(TlConfig* c, int index, int device)
{
    if (index < 0 || index >= c->numButtonCharacters)
        return 0;
    // Only the given device's user map blocks the deletion; the maps of other devices and the
    // defaults are renumbered below.
    for (int b = 0; b < kMapEntries; b++) {
        const TlButtonMap& m = c->buttonUser[device][b];
        if (m.type == TL_TYPE_CHARACTERS && m.index == index)
            return kMapped;
    }
    // The texts move down one place; each record keeps its name token.
    TlFunctionEntry* list = c->buttonCharacters;
    free(list[index].actions);
    for (int i = index; i + 1 < c->numButtonCharacters; i++) {
        memcpy(list[i].label, list[i + 1].label, sizeof list[i].label);
        memcpy(list[i].keys, list[i + 1].keys, sizeof list[i].keys);
        // Action pointers move with their texts, so only the deleted record's actions were freed.
        list[i].actions = list[i + 1].actions;
    }
    c->numButtonCharacters--;
    // The vacated last slot is zeroed, and the array keeps its allocated size.
    list[c->numButtonCharacters] = {};
    for (int d = 0; d < TL_NUM_DEVICES; d++) {
        for (int b = 0; b < TL_NUM_BUTTONS; b++) {
            Follow(c->buttonUser[d][b], index);
            Follow(c->buttonDflt[d][b], index);
        }
        for (int a = 0; a < TL_NUM_AXES; a++)
            for (TlMotionMap* m : {&c->motionMapPosDflt[d][a], &c->motionMapNegDflt[d][a], &c->motionMapPosUser[d][a],
                                   &c->motionMapNegUser[d][a]})
                Follow(*m, index);
    }
    return 0;
}
