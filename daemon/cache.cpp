// SPDX-License-Identifier: MIT
#include "cache.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include "eventconn.h"
#include "udctl.h"

CacheNode* QRV_cache = nullptr;

namespace {

// Any client on the display can send requests in the name of any window id:
// beyond this many windows a new one must exist to be listed, and the least
// recently used makes room for it.
constexpr int kCacheBound = 64;
// Each check is a round trip to the server: a flood of requests with made-up
// windows gets this many a second (and a burst of kChecksAtOnce), the rest
// stay unlisted.
constexpr double kChecksPerSecond = 60;
constexpr double kChecksAtOnce = 16;

Window grabWindow = 0;
int grabExclusive = 0;
Window lastWindow = 0;
Window focusFound = 0;
CacheDestination destination;

bool IsPanel(Window w)
{
    return w != 0 && w == udCtlData.panelWindow;
}

// Checks allowed now: a bucket refilled with time.
double checksLeft = kChecksAtOnce;
std::chrono::steady_clock::time_point checksCounted;

bool MayCheck()
{
    auto now = std::chrono::steady_clock::now();
    checksLeft = std::min(kChecksAtOnce, checksLeft + kChecksPerSecond *
                                                       std::chrono::duration<double>(now - checksCounted).count());
    checksCounted = now;
    if (checksLeft < 1)
        return false;
    checksLeft -= 1;
    return true;
}

void DropZeroNodes()
{
    while (CacheNode* gone = CacheRemoveWindow(0))
        delete gone;
}

// Drops heads whose windows are gone, checking each new head in turn. The
// head's check may have come with the focus query already (`checked`, and
// whether it was gone).
void DropVanishedHeads(Window checked, bool checkedGone)
{
    if (!QRV_cache)
        return;
    if (QRV_cache->window != checked)
        CacheWindowExists();
    else if (checkedGone)
        QRV_cache->window = 0;
    while (QRV_cache && QRV_cache->window == 0) {
        CacheNode* gone = QRV_cache;
        QRV_cache = gone->next;
        delete gone;
        if (QRV_cache)
            CacheWindowExists();
    }
}

// Makes room for a new window by dropping the least recently used one.
void DropLeastRecentlyUsed()
{
    CacheNode** link = &QRV_cache;
    while (*link && (*link)->next)
        link = &(*link)->next;
    delete *link;
    *link = nullptr;
}

int Length()
{
    int n = 0;
    for (CacheNode* node = QRV_cache; node; node = node->next)
        n++;
    return n;
}

void Grab(Window window, int exclusive)
{
    CacheAddWindow(window);
    CacheUpdate(window);
    grabWindow = window;
    grabExclusive = exclusive;
}

}  // namespace

CacheNode* CacheCreate(Window window)
{
    return new (std::nothrow) CacheNode{window, nullptr};
}

CacheNode* CacheFindWindow(Window window)
{
    for (CacheNode* n = QRV_cache; n; n = n->next)
        if (n->window == window)
            return n;
    return nullptr;
}

int CacheAddWindow(Window window)
{
    if (!udCtlData.cacheEnabled || IsPanel(window))
        return 0;
    if (CacheFindWindow(window))
        return 1;
    if (Length() >= kCacheBound) {
        if (!MayCheck() || !EventConnWindowExists(window))
            return 0;
        DropLeastRecentlyUsed();
    }
    CacheNode* node = CacheCreate(window);
    if (!node)
        return 0;
    node->next = QRV_cache;
    QRV_cache = node;
    return 1;
}

CacheNode* CacheRemoveWindow(Window window)
{
    for (CacheNode** link = &QRV_cache; *link; link = &(*link)->next) {
        if ((*link)->window == window) {
            CacheNode* node = *link;
            *link = node->next;
            node->next = nullptr;
            return node;
        }
    }
    return nullptr;
}

void CacheUpdate(Window window)
{
    if (!udCtlData.cacheEnabled || IsPanel(window) || !CacheFindWindow(window))
        return;
    delete CacheRemoveWindow(window);
    CacheAddWindow(window);
}

void CacheWindowExists()
{
    if (!EventConnWindowExists(QRV_cache->window))
        QRV_cache->window = 0;
}

void CacheHardGrab(Window window)
{
    Grab(window, 1);
}

void CacheSoftGrab(Window window)
{
    Grab(window, 0);
}

void CacheReleaseGrab()
{
    grabWindow = 0;
    grabExclusive = 0;
}

CacheDestination* CacheGetFocus()
{
    // Asked in the focus query's round trip: while a grab holds, whether its
    // window still exists; while the panel had the focus at the last event
    // (and so most likely still has), whether the list's head does.
    const Window headCheck = grabWindow == 0 && IsPanel(focusFound) && QRV_cache ? QRV_cache->window : 0;
    bool gone = false;
    Window focus = EventConnFocus(grabWindow != 0 ? grabWindow : headCheck, &gone);
    const bool grabGone = grabWindow != 0 && gone;
    focusFound = focus;
    if (focus != 0 && !IsPanel(focus))
        lastWindow = focus;
    destination = {focus};

    // A grab holds unless it is soft and a listed client has the focus.
    if (grabWindow != 0 && (!CacheFindWindow(focus) || grabExclusive == 1)) {
        CacheAddWindow(grabWindow);
        CacheUpdate(grabWindow);
        if (QRV_cache && QRV_cache->window == grabWindow && grabGone)
            QRV_cache->window = 0;
        else if (QRV_cache && QRV_cache->window != grabWindow)
            CacheWindowExists();  // the grab's window could not be listed
        if (QRV_cache && QRV_cache->window == grabWindow) {
            destination = {grabWindow};
            return &destination;
        }
        CacheReleaseGrab();  // its window is gone, or could not be listed
        DropZeroNodes();
    }

    if (IsPanel(focus)) {
        DropVanishedHeads(headCheck, gone);
        if (QRV_cache) {
            destination = {QRV_cache->window};
            return &destination;
        }
        if (lastWindow == 0)
            return nullptr;
        destination.window = lastWindow;
    } else {
        if (QRV_cache && CacheFindWindow(focus))
            CacheUpdate(focus);
        else if (!QRV_cache && udCtlData.sendToFocus == 0)
            destination.window = 0;  // the window under the pointer
    }
    if (IsPanel(destination.window))
        return nullptr;
    return &destination;
}

void CacheReset()
{
    while (QRV_cache)
        delete CacheRemoveWindow(QRV_cache->window);
    grabWindow = 0;
    grabExclusive = 0;
    lastWindow = 0;
    focusFound = 0;
}

Window CacheFocusFound()
{
    return focusFound;
}
