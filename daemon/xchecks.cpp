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
    for (unsigned i = 0; i < count; i++) {
        if (!NamedDaemonWindow(display, children[i]))
            continue;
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
