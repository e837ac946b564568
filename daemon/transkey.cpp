// SPDX-License-Identifier: MIT
// The keystroke translator: a macro text such as "<Control_L>c<Return>"
// typed into the destination window as synthesized key events.
#include <X11/keysym.h>
#include <cstring>
#include <ctime>
#include <string>

#include "trans.h"
#include "udcom.h"

namespace {

// The connection every key routine here uses; UdTransInitKey must set it before any macro is
// parsed or sent.
Display* display;

// Gives the modifier bit that KeyParse adds to the entry being built. Every other keysym, NoSymbol
// included, gives 0, and KeyParse then treats it as a key to press.
unsigned ModifierOf(KeySym sym)
{
    switch (sym) {
    case XK_Shift_L:
    case XK_Shift_R: return KEY_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return KEY_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return KEY_MOD1;
    default: return 0;
    }
}

// Whether the key gives `sym` only with Shift: in its second keysym column
// and not its first (F3 holds F3 in both, and must not become Shift+F3).
bool IsShiftedSymbol(KeyCode code, KeySym sym)
{
    if (code == 0)
        return false;
    int perKey = 0;
    // Fetches the keysym columns of this one keycode; perKey says how many columns each key has.
    KeySym* syms = XGetKeyboardMapping(display, code, 1, &perKey);
    bool shifted = syms && perKey > 1 && syms[1] == sym && syms[0] != sym;
    if (syms)
        XFree(syms);
    return shifted;
}

// Space and slash are looked up by their keysym names, because a single character is looked up by
// the character itself.
KeySym CharacterKeysym(char c)
{
    if (c == ' ')
        return XStringToKeysym("space");
    if (c == '/')
        return XStringToKeysym("slash");
    const char name[2] = {c, '\0'};
    return XStringToKeysym(name);
}

}  // namespace

int UdTransInitKey(const UdCtlFuncs*, void*, void*, UdUiInfo* info)
{
    display = info->display;
    return 0;
}

// Splits the macro into entries, each a keycode with its modifiers. A <name> token is a keysym
// name: a modifier name only adds its bit to the entry being built, so it applies to the next key.
// Any other name, or a single character, completes the entry. Trace "<Control_L>c<Return>": entry
// 0 gets Control and the keycode of c, entry 1 the keycode of Return, and count is 2.
void KeyParse(KeyMacro* macro, const char* text)
{
    snprintf(macro->text, sizeof macro->text, "%s", text);
    const char* p = macro->text;
    // A leading '=' is skipped and is not typed.
    if (*p == '=')
        p++;
    int n = 0;
    macro->entries[0] = {};
    while (*p && n <= KEY_MACRO_ENTRIES - 1) {
        KeyEntry& e = macro->entries[n];
        if (*p == '<') {
            const char* end = strchr(p + 1, '>');
            // An unclosed '<' takes the rest of the text as the name.
            std::string name = end ? std::string(p + 1, end) : std::string(p + 1);
            p = end ? end + 1 : p + strlen(p);
            KeySym sym = XStringToKeysym(name.c_str());
            if (unsigned mod = ModifierOf(sym)) {
                e.modifiers |= mod;
                continue;
            }
            // An unknown name gives keycode 0, which IsShiftedSymbol rejects at once.
            e.keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            if (IsShiftedSymbol(e.keycode, sym))
                e.modifiers |= KEY_SHIFT;
        } else {
            char c = *p++;
            // An uppercase letter is typed as Shift plus the letter's key.
            if (c >= 'A' && c <= 'Z')
                e.modifiers |= KEY_SHIFT;
            KeySym sym = CharacterKeysym(c);
            e.keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        }
        // Clears the next entry so that its modifiers start from zero.
        macro->entries[++n] = {};
    }
    macro->count = n;
}

// Sends a press and then a release of the same event, flushing after each so they leave at once.
// The time field holds seconds from time().
void KeySend(Window window, unsigned keycode, unsigned modifiers)
{
    XEvent ev{};
    XKeyEvent& k = ev.xkey;
    k.type = KeyPress;
    k.display = display;
    k.window = window;
    k.root = RootWindow(display, DefaultScreen(display));
    k.subwindow = 0;
    k.time = static_cast<Time>(time(nullptr));
    k.x = k.y = k.x_root = k.y_root = -1;
    k.state = modifiers;
    k.keycode = keycode;
    k.same_screen = True;
    XSendEvent(display, window, False, NoEventMask, &ev);
    XFlush(display);
    k.type = KeyRelease;
    k.time = static_cast<Time>(time(nullptr));
    XSendEvent(display, window, False, NoEventMask, &ev);
    XFlush(display);
}

int UdTransSendEventKey(CacheDestination* dest, UdEvent* ev)
{
    static KeyMacro macro;  // no allocation per event
    KeyParse(&macro, UdEventText(ev));
    Window window = dest->window;
    for (int i = 0; i < macro.count; i++) {
        KeySend(window, macro.entries[i].keycode, macro.entries[i].modifiers);
        UdSleep(50);  // the client takes each key, and any focus change it makes, before the next
        // The focus is read again after each key, because a key may move it. With no focus left,
        // the rest of the macro is dropped.
        CacheDestination* next = CacheGetFocus();
        if (!next)
            break;
        window = next->window;
    }
    return 0;
}
