// SPDX-License-Identifier: MIT
#include "demowin.h"

#include <X11/Xutil.h>
#include <array>
#include <cstdarg>
#include <cstdlib>
#include <sys/time.h>

namespace demowin {

namespace {

// Each 64-pixel row packs into 8 bytes, so the whole bitmap is 8 × 64 = 512 bytes.
constexpr int kRowBytes = kIconSize / 8;
using Bits = std::array<unsigned char, kRowBytes * kIconSize>;

// Pixels go least significant bit first within a byte, the order XCreateBitmapFromData reads X
// bitmap data in; Set(bits, 10, 2) sets bit 2 of byte 2 × 8 + 1 = 17.
void Set(Bits& bits, int x, int y)
{
    bits[static_cast<size_t>(y * kRowBytes + x / 8)] |= static_cast<unsigned char>(1u << (x % 8));
}

// The ball (a disc with a highlight left open) above a bar of buttons; the
// mask is the ball's disc and the bar.
Bits Draw(bool mask)
{
    Bits bits{};
    for (int y = 0; y < kIconSize; y++)
        for (int x = 0; x < kIconSize; x++) {
            const int dx = x - 32, dy = y - 26;
            const int r2 = dx * dx + dy * dy;
            // The disc is centred on (32, 26) with radius 22, and the highlight is a spot of
            // radius 5 centred on (24, 18).
            const bool disc = r2 <= 22 * 22;
            const bool highlight = (x - 24) * (x - 24) + (y - 18) * (y - 18) <= 25;
            const bool bar = y >= 52 && y <= 60 && x >= 6 && x <= 57;
            const bool key = bar && y >= 54 && y <= 58 && (x - 8) % 10 < 7;
            // The mask covers the whole disc and bar, while the image leaves the highlight, a
            // centre spot of radius under 2 and the keys at 0, so those pixels stay inside the
            // mask but unset.
            if (mask ? disc || bar : (disc && !highlight && r2 >= 2 * 2) || (bar && !key))
                Set(bits, x, y);
        }
    return bits;
}

// Both bitmaps are built once during static initialisation and live as long as the program, so the
// pointers IconBits and IconMaskBits hand out stay valid.
const Bits kIcon = Draw(false);
const Bits kMask = Draw(true);

[[noreturn]] void Fail(const char* text)
{
    fputs(text, stderr);
    exit(1);
}

}  // namespace

const unsigned char* IconBits() { return kIcon.data(); }
const unsigned char* IconMaskBits() { return kMask.data(); }

Display* OpenDisplay()
{
    // An empty DISPLAY is treated like an unset one and also falls back to ":0".
    const char* name = getenv("DISPLAY");
    return XOpenDisplay(name && *name ? name : ":0");
}

Window CreateWindow(Display* d, const WindowLayout& layout)
{
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const Window w = XCreateSimpleWindow(d, root, layout.x, layout.y, layout.width, layout.height, layout.border,
                                         BlackPixel(d, screen), layout.background);
    XSelectInput(d, w, layout.events);
    // Backing store asks the server to keep the window's contents while it is covered, so fewer
    // exposures need a redraw.
    if (layout.backingStore) {
        XSetWindowAttributes a{};
        a.backing_store = Always;
        XChangeWindowAttributes(d, w, CWBackingStore, &a);
    }

    XSizeHints* size = XAllocSizeHints();
    XWMHints* wm = XAllocWMHints();
    XClassHint* cls = XAllocClassHint();
    // Fail exits at once, so any hint record already allocated is not freed.
    if (!size || !wm || !cls)
        Fail("Not enough memory\n");
    // The layout's width and height serve as both the requested size and the base size.
    size->flags = PSize | PBaseSize;
    size->width = size->base_width = static_cast<int>(layout.width);
    size->height = size->base_height = static_cast<int>(layout.height);

    const char* bits = reinterpret_cast<const char*>(IconBits());
    const char* maskBits = reinterpret_cast<const char*>(IconMaskBits());
    wm->flags = InputHint | StateHint | IconPixmapHint | IconMaskHint;
    wm->input = True;
    wm->initial_state = NormalState;
    wm->icon_pixmap = XCreateBitmapFromData(d, w, bits, kIconSize, kIconSize);
    wm->icon_mask = XCreateBitmapFromData(d, w, maskBits, kIconSize, kIconSize);

    cls->res_name = const_cast<char*>(layout.resName);
    cls->res_class = const_cast<char*>(layout.resClass);

    XTextProperty windowName, iconName;
    char* name = const_cast<char*>(layout.name);
    // The one name is converted twice, becoming both the window name and the icon name.
    if (!XStringListToTextProperty(&name, 1, &windowName) || !XStringListToTextProperty(&name, 1, &iconName))
        Fail("Couldn't create string\n");
    XSetWMProperties(d, w, &windowName, &iconName, nullptr, 0, size, wm, cls);
    // XSetWMProperties has written everything to the server by now, so the converted text and the
    // hint records can be freed at once.
    XFree(windowName.value);
    XFree(iconName.value);
    XFree(size);
    XFree(wm);
    XFree(cls);
    XStoreName(d, w, layout.name);
    XMapWindow(d, w);
    return w;
}

unsigned long AllocColour(Display* d, Colormap map, unsigned short r, unsigned short g, unsigned short b,
                          unsigned long fallback)
{
    XColor c{};
    c.red = r;
    c.green = g;
    c.blue = b;
    c.flags = DoRed | DoGreen | DoBlue;
    // XAllocColor may give the nearest colour the colormap supports and writes its pixel into c;
    // only a failed allocation yields fallback.
    return XAllocColor(d, map, &c) ? c.pixel : fallback;
}

KeySym KeyOf(XEvent& ev)
{
    // Index 0 is the keysym without Shift, so a shifted letter reports the same keysym as the
    // plain one.
    return XLookupKeysym(&ev.xkey, 0);
}

double TimeOfDay()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    // Example: 12 seconds and 250000 microseconds give 12.25.
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

bool Tracing()
{
    // The environment is read on the first call only, so setting or clearing the variable later
    // changes nothing.
    static const bool on = getenv("QRV_DEMO_TRACE") != nullptr;
    return on;
}

void Trace(const char* format, ...)
{
    if (!Tracing())
        return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    // Each line gets its newline and is flushed at once, so a test reading a pipe sees it without
    // waiting for the buffer to fill.
    putchar('\n');
    fflush(stdout);
}

}  // namespace demowin
