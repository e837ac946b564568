// The focus window cache: which window an event goes to, and device grabs.
#pragma once

#include <X11/Xlib.h>

// Where an event goes: the window (0: the translator chooses) and a word that is 0.
struct CacheDestination {
    Window window;
    unsigned long zero;
};

// The destination of the next event, or nullptr when it is not to be delivered.
CacheDestination* CacheGetFocus();
void CacheHardGrab(Window window);
void CacheSoftGrab(Window window);
void CacheReleaseGrab();
