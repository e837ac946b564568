// SPDX-License-Identifier: MIT
// Keystroke macros as the Custom Functions screen records them: a list of
// key presses and releases, and its readable string form, such as
// "<Control_L>c<Return>", that the configuration stores and the keystroke
// translator types. No display needed.
#pragma once

#include <X11/Xlib.h>

inline constexpr int CUST_MAX_KEYS = 256;    // records of one macro
inline constexpr int CUST_TEXT_SIZE = 255;   // the string form is shorter than this

struct UiKtCust_Key {
    KeySym keysym;  // unshifted
    int pressed;    // 1 press, 0 release
    bool operator==(const UiKtCust_Key&) const = default;
};

// The string form of the keys into text (room for CUST_TEXT_SIZE): for each
// press its held modifiers ("<Control_L>", "<Alt_L>", "<Shift_L>", in that
// order) and the key, its name when one character long, else between angle
// brackets. Releases of keys other than modifiers leave the list. 1, or 0
// when the text would reach 255 characters (the text then holds what fitted).
int MakeStringFromKeystrokes(UiKtCust_Key* keys, int* count, char* text);
// The keys of a string form (at most CUST_MAX_KEYS); their number. Each key
// is followed by the releases of the modifiers written before it. The
// display is not needed and may be null.
int UiKtCust_StringToKeyStrokes(Display* display, UiKtCust_Key* keys, const char* text);
// Backspace: the last key goes with the modifiers pressed just for it; the
// modifiers still held are released at the end.
void UiKtCust_DropLastKey(UiKtCust_Key* keys, int* count);
