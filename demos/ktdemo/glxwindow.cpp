// SPDX-License-Identifier: MIT
#include "glxwindow.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>

#include "frame.h"

namespace {

// Depth-buffer sizes, tried from largest to smallest.
constexpr int kDepths[4] = {32, 16, 8, 4};

XVisualInfo* ChooseVisual(Display* d, bool& doubleBuffered)
{
    // All four depths of one kind are tried before the next kind, so an RGBA double-buffered
    // visual with a 4-bit depth buffer wins over a single-buffered one with 32.
    for (int kind = 0; kind < 3; kind++)  // RGBA double, RGBA single, colour index
        for (int depth : kDepths) {
            // At most five entries are used: GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, the depth
            // and the None terminator.
            int attributes[8], n = 0;
            if (kind < 2)
                attributes[n++] = GLX_RGBA;
            if (kind == 0)
                attributes[n++] = GLX_DOUBLEBUFFER;
            attributes[n++] = GLX_DEPTH_SIZE;
            attributes[n++] = depth;
            attributes[n] = None;
            if (XVisualInfo* vi = glXChooseVisual(d, DefaultScreen(d), attributes)) {
                // Only the first kind is double buffered, and main swaps buffers only when this is
                // true.
                doubleBuffered = kind == 0;
                return vi;
            }
        }
    return nullptr;
}

}  // namespace

GlWindow::~GlWindow()
{
    // A null display means creation stopped before anything was made, so there is nothing to free.
    if (!display)
        return;
    // The context is released from the current thread before it is destroyed, and both happen
    // before its window goes.
    if (context) {
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, context);
    }
    if (window)
        XDestroyWindow(display, window);
    if (colormap)
        XFreeColormap(display, colormap);
}

const char* CreateOpenGLWindow(GlWindow& w, Display* d, int width, int height)
{
    int errorBase, eventBase;
    if (!glXQueryExtension(d, &errorBase, &eventBase))
        return "GLX extension not supported.\n";
    XVisualInfo* vi = ChooseVisual(d, w.doubleBuffered);
    if (!vi)
        return "Unable to find a suitable visual.\n";
    // Stored before the context is created so that the destructor can free whatever gets made from
    // here on.
    w.display = d;
    w.context = glXCreateContext(d, vi, nullptr, True);
    if (!w.context) {
        XFree(vi);
        return "Unable to find a suitable visual.\n";
    }
    const Window root = RootWindow(d, vi->screen);
    // A colormap made for the chosen visual, which may differ from the root's default, lets the
    // window be created with that visual.
    w.colormap = XCreateColormap(d, root, vi->visual, AllocNone);
    XSetWindowAttributes a{};
    a.colormap = w.colormap;
    a.border_pixel = 0;
    a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                   ExposureMask | StructureNotifyMask;
    // X refuses windows without area; a size given as 0 or less becomes 1.
    w.window = XCreateWindow(d, root, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                             static_cast<unsigned>(std::max(height, 1)), 0, vi->depth, InputOutput, vi->visual,
                             CWBorderPixel | CWColormap | CWEventMask, &a);
    // vi is freed only after its visual and depth have gone into the window.
    XFree(vi);
    glXMakeCurrent(d, w.window, w.context);
    return nullptr;
}

int FrameKeyCode(XKeyEvent* event)
{
    char text[8];
    KeySym sym;
    const int n = XLookupString(event, text, sizeof text, &sym, nullptr);
    // Escape is checked by keysym first, since XLookupString also gives it a one-byte character
    // that would otherwise land in the 256-plus range.
    if (sym == XK_Escape)
        return kKeyEscape;
    if (n != 1)
        return -1;
    const char c = text[0];
    // XLookupString applies Shift, so a shifted a arrives here as A and gets code 37, not 11.
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return FrameKey(c);
    // Kept apart from the codes above, so that no other character acts as a letter.
    return 256 + static_cast<unsigned char>(c);
}
