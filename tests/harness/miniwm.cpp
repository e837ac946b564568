// SPDX-License-Identifier: MIT
// qrvtest_wm: the least window manager the panel's tests need. It maps what
// asks to be mapped (a first map that asks to start iconic stays iconic),
// grants every configure request, iconifies on request by unmapping, gives
// the keyboard to each window it maps, and keeps WM_STATE. No frames, no
// placement: windows stay where their clients put them.
//
// Prints "ready" once it manages the root window; exits when the server goes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <set>

namespace {

Display* d;
Atom wmState, wmChangeState;
std::set<Window> known;  // windows mapped (or kept iconic) once

void SetState(Window w, long state)
{
    long data[2] = {state, None};
    XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
}

bool StartsIconic(Window w)
{
    XWMHints* hints = XGetWMHints(d, w);
    const bool iconic = hints && (hints->flags & StateHint) && hints->initial_state == IconicState;
    XFree(hints);
    return iconic;
}

void Map(Window w)
{
    const bool first = known.insert(w).second;
    if (first && StartsIconic(w)) {
        SetState(w, IconicState);
        return;
    }
    XMapWindow(d, w);
    SetState(w, NormalState);
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
}

void Configure(const XConfigureRequestEvent& e)
{
    XWindowChanges c{e.x, e.y, e.width, e.height, e.border_width, e.above, e.detail};
    XConfigureWindow(d, e.window, static_cast<unsigned>(e.value_mask), &c);
}

bool failed = false;
int OnError(Display*, XErrorEvent* e)
{
    // Another manager owns the root; later errors (a window gone) are normal.
    if (e->request_code == 2 /* ChangeWindowAttributes */)
        failed = true;
    return 0;
}

}  // namespace

int main()
{
    d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    XSetErrorHandler(OnError);
    wmState = XInternAtom(d, "WM_STATE", False);
    wmChangeState = XInternAtom(d, "WM_CHANGE_STATE", False);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (failed)
        return 2;
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case MapRequest: Map(e.xmaprequest.window); break;
        case ConfigureRequest: Configure(e.xconfigurerequest); break;
        case ClientMessage:
            if (e.xclient.message_type == wmChangeState && e.xclient.data.l[0] == IconicState) {
                XUnmapWindow(d, e.xclient.window);
                SetState(e.xclient.window, IconicState);
            }
            break;
        case DestroyNotify: known.erase(e.xdestroywindow.window); break;
        default: break;
        }
        XFlush(d);
    }
}
