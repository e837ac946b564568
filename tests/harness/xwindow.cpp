// SPDX-License-Identifier: MIT
#include "xwindow.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstring>

namespace qrvtest {

namespace {

// Returning 0 drops the error; Xlib's default handler would end the program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Errors on the connection are ignored while it lives: the window looked at
// may go away at any moment.
struct IgnoreErrors {
    Display* d;
    int (*previous)(Display*, XErrorEvent*);
    explicit IgnoreErrors(Display* display) : d(display), previous(XSetErrorHandler(IgnoreError)) {}
    ~IgnoreErrors()
    {
        // XSync brings back errors from requests made in this scope while errors are still
        // ignored. Without it, they would reach the restored handler later.
        XSync(d, False);
        XSetErrorHandler(previous);
    }
};

bool HasResName(Display* d, Window w, const std::string& resName)
{
    // An empty name accepts any window.
    if (resName.empty())
        return true;
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint))
        return false;
    const bool same = hint.res_name && resName == hint.res_name;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return same;
}

}  // namespace

Window FindTopWindow(Display* d, const std::string& name, const std::string& resName)
{
    IgnoreErrors ignore(d);  // a window listed may be gone when its name is asked
    Window root, parent, *children = nullptr, found = 0;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    // XQueryTree lists children from bottom to top, so the lowest matching window is returned.
    for (unsigned i = 0; i < n && !found; i++) {
        char* title = nullptr;
        if (XFetchName(d, children[i], &title) && title) {
            if (name == title && HasResName(d, children[i], resName))
                found = children[i];
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

Window WaitForTopWindow(Display* d, const std::string& name, Millis timeout)
{
    Window w = 0;
    // resName is not passed on, so any window with this title can match.
    WaitFor([&] {
        w = FindTopWindow(d, name);
        IgnoreErrors ignore(d);
        XWindowAttributes a;
        // A window is accepted only once it is mapped and viewable, not merely created.
        return w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
    }, timeout);
    return w;
}

Picture Picture::rows(int from, int to) const
{
    // Pixels are stored row by row, so rows start at from * width. Width 10 with rows(2, 5) takes
    // pixels 20 to 49, giving a picture of height 3. Requires 0 <= from <= to <= height.
    Picture p{width, to - from, {}};
    p.pixels.assign(pixels.begin() + from * width, pixels.begin() + to * width);
    return p;
}

bool Picture::has(unsigned long colour) const
{
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}


Picture Capture(Display* d, Window w)
{
    IgnoreErrors ignore(d);
    XWindowAttributes a;
    // XGetImage fails on a window that is not viewable. An empty picture makes at() return kNone
    // everywhere.
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return {};
    Picture p{a.width, a.height, {}};
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return {};
    p.pixels.reserve(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            p.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return p;
}

void ClickAt(Display* d, Window w, int x, int y, Click what, unsigned button)
{
    int rx = 0, ry = 0;
    Window child;
    {
        IgnoreErrors ignore(d);
        // XTest motion takes root coordinates, so the window point is translated first. Only the
        // translation has errors ignored.
        XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    }
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    // Press alone or Release alone lets a test hold a button across a drag.
    if (what != Click::Release)
        XTestFakeButtonEvent(d, button, True, CurrentTime);
    if (what != Click::Press)
        XTestFakeButtonEvent(d, button, False, CurrentTime);
    // Makes the server handle the fake input before the call returns.
    XSync(d, False);
}

void TapKey(Display* d, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    // No modifier is pressed, so the key arrives with whatever modifiers are already down.
    XSync(d, False);
}

}  // namespace qrvtest
