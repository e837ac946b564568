// SPDX-License-Identifier: MIT
#include "xchecks.h"

#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "context.h"
#include "udctl.h"

namespace {

struct XFreeDeleter {
    void operator()(void* p) const { XFree(p); }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

// Another client's window may go away between the query of the tree and
// the look at its name; it was no daemon's then, and Xlib's own handler
// would end the daemon for it. Other errors go to the handler in place.
XErrorHandler scanPrevious;
int IgnoreVanishedWindow(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return scanPrevious ? scanPrevious(display, error) : 0;
}

bool NamedDaemonWindow(Display* display, Window w)
{
    char* name = nullptr;
    if (!XFetchName(display, w, &name) || !name)
        return false;
    XPtr<char> owned(name);
    return std::strcmp(name, "ktroped_XCM") == 0;
}

}  // namespace

void CheckDaemon()
{
    Display* display = udCtlData.display;
    Window root = RootWindow(display, DefaultScreen(display));
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return;
    XPtr<Window> owned(children);
    scanPrevious = XSetErrorHandler(IgnoreVanishedWindow);
    unsigned found = 0;
    for (unsigned i = 0; i < count; i++)
        found += NamedDaemonWindow(display, children[i]);
    XSync(display, False);  // the scan's errors are in before the handler goes back
    XSetErrorHandler(scanPrevious);
    for (unsigned i = 0; i < found; i++) {
        if (!daemonContext.options.multiDaemon)
            UdCtlFatal(-1, nullptr, "There is another Qorvane daemon running");
        UdCtlErrorMessage("There is another Qorvane daemon running");
    }
}

int WindowManagerIsRunning(Display* display)
{
    int count = 0;
    XPtr<Atom> atoms(XListProperties(display, RootWindow(display, DefaultScreen(display)), &count));
    bool motif = false;
    for (int i = 0; i < count; i++) {
        XPtr<char> name(XGetAtomName(display, atoms.get()[i]));
        if (!name)
            continue;
        std::string_view n = name.get();
        if (n == "_SGI_SESSION_PROPERTY")
            return WM_SGI;
        if (n == "DTWM_IS_RUNNING")
            return WM_DT;
        if (n == "_VUE_SM_WINDOW_INFO")
            return WM_VUE;
        if (n == "_SUN_WM_PROTOCOLS")
            return WM_SUN;
        if (n == "_MOTIF_WM_INFO")
            motif = true;
    }
    return motif ? WM_MOTIF : WM_NONE;
}
