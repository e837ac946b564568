// SPDX-License-Identifier: MIT
#include "uiktcustkeys.h"

#include <X11/keysym.h>

#include <cstring>
#include <string>

namespace {

// The modifiers, in the order their names lead a key in the string form.
enum Modifier { kControl, kAlt, kShift, kNone };
constexpr const char* kModifierPiece[3] = {"<Control_L>", "<Alt_L>", "<Shift_L>"};
// Parallel to kModifierPiece and indexed by Modifier. StringToKeyStrokes and DropLastKey release
// modifiers under these left-hand keysyms.
constexpr KeySym kModifierKeysym[3] = {XK_Control_L, XK_Alt_L, XK_Shift_L};

Modifier ModifierOf(KeySym sym)
{
    switch (sym) {
    case XK_Control_L:
    case XK_Control_R: return kControl;
    case XK_Alt_L:
    case XK_Alt_R: return kAlt;
    case XK_Shift_L:
    case XK_Shift_R: return kShift;
    default: break;
    }
    // A Meta key acts as Alt.
    const char* name = XKeysymToString(sym);
    // XKeysymToString gives null for a keysym without a name, which counts as no modifier.
    return name && strncmp(name, "Meta", 4) == 0 ? kAlt : kNone;
}

// The keysym a piece names: one character, or a name between brackets.
KeySym PieceKeysym(const std::string& name)
{
    // XStringToKeysym takes keysym names, and the names for space and slash are not those
    // characters, so a string that holds them bare is handled here.
    if (name == " ")
        return XK_space;
    if (name == "/")
        return XK_slash;
    return XStringToKeysym(name.c_str());
}

}  // namespace

int MakeStringFromKeystrokes(UiKtCust_Key* keys, int* count, char* text)
{
    std::string out;
    bool held[3] = {false, false, false};
    int kept = 0;
    int result = 1;
    // Example: Control_L press, c press, c release, Control_L release, Return press give
    // "<Control_L>c<Return>" and a count of 4, with the c release dropped.
    for (int i = 0; i < *count; i++) {
        const UiKtCust_Key k = keys[i];
        const Modifier m = ModifierOf(k.keysym);
        if (m != kNone) {
            // Modifier records are kept and only change which modifiers are held; they add no text
            // of their own.
            held[m] = k.pressed != 0;
            keys[kept++] = k;
            continue;
        }
        if (!k.pressed)
            continue;  // releases of ordinary keys are not kept
        keys[kept++] = k;
        const char* name = XKeysymToString(k.keysym);
        if (!name || result == 0)
            continue;
        std::string piece;
        for (int h = 0; h < 3; h++)
            if (held[h])
                piece += kModifierPiece[h];
        piece += strlen(name) == 1 ? std::string(name) : "<" + std::string(name) + ">";
        // Once a piece would reach CUST_TEXT_SIZE, the result is 0 and later presses add no text,
        // though their records are still kept.
        if (out.size() + piece.size() >= CUST_TEXT_SIZE)
            result = 0;
        else
            out += piece;
    }
    *count = kept;
    memcpy(text, out.c_str(), out.size() + 1);
    return result;
}

int UiKtCust_StringToKeyStrokes(Display*, UiKtCust_Key* keys, const char* text)
{
    int n = 0;
    bool pending[3] = {false, false, false};
    auto add = [&](KeySym sym, int pressed) {
        if (n < CUST_MAX_KEYS)
            keys[n++] = {sym, pressed};
    };
    for (const char* p = text; *p && n < CUST_MAX_KEYS;) {
        std::string name;
        if (*p == '<') {
            const char* end = strchr(p + 1, '>');
            // A '<' without a closing '>' takes the rest of the string as one name.
            name = end ? std::string(p + 1, end) : std::string(p + 1);
            p = end ? end + 1 : p + strlen(p);
        } else {
            name = std::string(1, *p++);
        }
        const KeySym sym = PieceKeysym(name);
        if (sym == NoSymbol)
            continue;  // a name no key has cannot be shown or typed
        add(sym, 1);
        const Modifier m = ModifierOf(sym);
        // Modifier pieces wait for the next key, which is then followed by their releases.
        // "<Control_L>c" therefore gives Control_L press, c press, Control_L release.
        if (m != kNone && name.find("Meta") != 0) {
            pending[m] = true;
            continue;
        }
        for (int h = 0; h < 3; h++)
            if (pending[h]) {
                add(kModifierKeysym[h], 0);
                pending[h] = false;
            }
    }
    return n;
}

void UiKtCust_DropLastKey(UiKtCust_Key* keys, int* count)
{
    int n = *count;
    if (n == 0)
        return;
    // Trailing releases are stepped over first; then the last press goes, then the modifier
    // presses right before it.
    while (n > 0 && !keys[n - 1].pressed)
        n--;
    if (n > 0)
        n--;
    while (n > 0 && keys[n - 1].pressed && ModifierOf(keys[n - 1].keysym) != kNone)
        n--;
    bool held[3] = {false, false, false};
    // Example: Shift_L press, a press, b press, Shift_L release. Dropping b leaves Shift_L held,
    // so a Shift_L release is appended after a.
    for (int i = 0; i < n; i++)
        if (const Modifier m = ModifierOf(keys[i].keysym); m != kNone)
            held[m] = keys[i].pressed != 0;
    for (Modifier m : {kAlt, kControl, kShift})
        if (held[m] && n < CUST_MAX_KEYS)
            keys[n++] = {kModifierKeysym[m], 0};
    *count = n;
}
