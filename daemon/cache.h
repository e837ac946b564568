// SPDX-License-Identifier: MIT
// The focus window cache: which window an event goes to, and device grabs.
// Normally the window with the keyboard focus; a grabbing application's
// window instead; and while the control panel has the focus, the client
// application used last (kept in a most-recently-used list).
#pragma once

#include <X11/Xlib.h>

// Where an event goes: the window (0: the translator chooses).
struct CacheDestination {
    Window window;
};

struct CacheNode {
    Window window;
    CacheNode* next;
};

// The list's head: the client window used most recently.
extern CacheNode* QRV_cache;

CacheNode* CacheCreate(Window window);
CacheNode* CacheFindWindow(Window window);
// 1 when the window is listed (added at the head if new), 0 when the cache
// is off, the window is the panel's, or memory ran out. The list holds at
// most 64 windows: beyond that a new window is listed only if it exists, in
// the place of the least recently used one; the existence checks are
// limited to a few dozen a second.
int CacheAddWindow(Window window);
// Unlinks the first node of the window and hands it to the caller.
CacheNode* CacheRemoveWindow(Window window);
// Moves a listed window to the head.
void CacheUpdate(Window window);
// Sets the head's window to 0 if it no longer exists.
void CacheWindowExists();

void CacheHardGrab(Window window);
void CacheSoftGrab(Window window);
void CacheReleaseGrab();

// The destination of the next event, or nullptr when it is not to be delivered.
CacheDestination* CacheGetFocus();
// The focus window the latest CacheGetFocus found (0 before the first): a
// message to the window under the pointer names it, without asking the
// server again for the same event.
Window CacheFocusFound();

// Forgets every window and grab (for tests).
void CacheReset();
