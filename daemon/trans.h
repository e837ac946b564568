// SPDX-License-Identifier: MIT
// The translators that turn events into X traffic: client messages to
// applications, typed keystrokes, and the dial and LPFK entry points.
#pragma once

#include "cache.h"
#include "uddev.h"
#include "uihooks.h"

// ---- client messages ----

// The number an application receives for a button event's mask: its
// highest set bit, but 1 for bit 30 and 9 for bit 31 (the device's two
// extra buttons). 0 for an empty mask.
constexpr int UdTransButtonNumber(uint32_t mask)
{
    if (mask & 0x80000000u)
        return 9;
    if (mask & 0x40000000u)
        return 1;
    int n = 0;
    for (int bit = 0; bit < 32; bit++)
        if (mask & (1u << bit))
            n = bit;
    return n;
}

// Creates the daemon's message window "ktroped_XCM", interns the atoms and
// installs the daemon's X error handler; returns the descriptor of the
// connection the window's requests arrive on (one of its own).
int UdTransInitXcm(const UdCtlFuncs* funcs, void* unused, UdArgs* args, UdUiInfo* info, int* word);
// Motion, button and out-of-band events as client messages; 1 for other kinds.
int UdTransSendEventXcm(CacheDestination* dest, UdEvent* ev);
// Takes the next X event (a ClientMessage) from the panel's queue and
// answers it.
int UdTransServiceRequestXcm(UdUiInfo* info);
// Answers the next request that has come to the message window, reading at
// most one buffer from its connection: 1, or 0 when none was there.
int UdTransServeRequestXcm();
// 1 when a request has been read and waits to be answered.
int UdTransRequestWaitingXcm();
void SendXdaemonHandshake(Window window);
// Ignores BadWindow (a client vanished); any other error ends the daemon.
int QRV_XcmErrHandler(Display* display, XErrorEvent* error);
Window UdTransXcmWindow();

// ---- keystrokes ----

inline constexpr int KEY_MACRO_ENTRIES = 256;
inline constexpr unsigned KEY_SHIFT = 1, KEY_CONTROL = 4, KEY_MOD1 = 8;

struct KeyEntry {
    unsigned modifiers;
    unsigned char keycode;
};

// A macro text parsed into keys with their modifiers.
struct KeyMacro {
    KeyEntry entries[KEY_MACRO_ENTRIES + 1];
    int count;
    char text[UD_EVENT_TEXT_MAX + 1];
};

int UdTransInitKey(const UdCtlFuncs* funcs, void* unused1, void* unused2, UdUiInfo* info);
// Types the macro of a UD_EVENT_KEY event into the destination, key by key,
// asking for the destination again between keys.
int UdTransSendEventKey(CacheDestination* dest, UdEvent* ev);
void KeyParse(KeyMacro* macro, const char* text);
void KeySend(Window window, unsigned keycode, unsigned modifiers);

// ---- dial and LPFK: entry points without effect ----

int UdTransInitLpfk();
int UdTransSendEventLpfk(CacheDestination* dest, UdEvent* ev);
int UdTransInitDial();
int UdTransSendEventDial(CacheDestination* dest, UdEvent* ev);
