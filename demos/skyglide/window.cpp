#include "window.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace skyglide {

namespace {

constexpr int kIconSide = 64;
using IconBits = std::array<unsigned char, kIconSide * kIconSide / 8>;

void SetBit(IconBits& bits, int x, int y)
{
    if (x >= 0 && x < kIconSide && y >= 0 && y < kIconSide)
        bits[static_cast<size_t>(y * (kIconSide / 8) + x / 8)] |= static_cast<unsigned char>(1u << (x % 8));
}

// The icon: a row of wire-frame towers on a ground line; the mask is the
// towers' outlines filled.
void MakeIcon(IconBits& icon, IconBits& mask)
{
    struct Tower {
        int x, w, h;
    };
    constexpr Tower towers[] = {{4, 10, 26}, {16, 8, 44}, {26, 12, 34}, {40, 8, 52}, {50, 10, 20}};
    constexpr int ground = 58;
    icon.fill(0);
    mask.fill(0);
    for (int x = 0; x < kIconSide; x++)
        for (int y = ground; y < ground + 2; y++)
            SetBit(icon, x, y), SetBit(mask, x, y);
    for (const Tower& t : towers) {
        const int top = ground - t.h;
        for (int y = top; y < ground; y++)
            for (int x = t.x; x < t.x + t.w; x++) {
                SetBit(mask, x, y);
                bool edge = x == t.x || x == t.x + t.w - 1 || y == top;
                bool window = (y - top) % 6 == 3 && (x - t.x) % 3 == 1;
                if (edge || window)
                    SetBit(icon, x, y);
            }
    }
}

unsigned long Colour(Display* d, unsigned short r, unsigned short g, unsigned short b, unsigned long fallback)
{
    XColor c{};
    c.red = r, c.green = g, c.blue = b;
    c.flags = DoRed | DoGreen | DoBlue;
    return XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &c) ? c.pixel : fallback;
}

[[noreturn]] void Fail(const char* text)
{
    fputs(text, stderr);
    exit(1);
}

// The window-manager properties: events, size, icon, names and class.
void setWindowHints(Glider& g, int argc, char** argv)
{
    Display* d = g.display;
    XSelectInput(d, g.window, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ExposureMask);

    XSizeHints* size = XAllocSizeHints();
    XWMHints* wm = XAllocWMHints();
    XClassHint* cls = XAllocClassHint();
    if (!size || !wm || !cls)
        Fail("Not enough memory\n");
    size->flags = PPosition | PSize | PBaseSize;
    size->x = kWindowX, size->y = kWindowY;
    size->width = size->base_width = g.size;
    size->height = size->base_height = g.size;

    IconBits iconBits, maskBits;
    MakeIcon(iconBits, maskBits);
    auto bitmap = [&](const IconBits& bits) {
        return XCreateBitmapFromData(d, DefaultRootWindow(d), reinterpret_cast<const char*>(bits.data()), kIconSide,
                                     kIconSide);
    };
    wm->flags = InputHint | StateHint | IconPixmapHint | IconMaskHint;
    wm->input = True;
    wm->initial_state = NormalState;
    wm->icon_pixmap = bitmap(iconBits);
    wm->icon_mask = bitmap(maskBits);

    char name[] = "skyglide";
    char* names[] = {name};
    XTextProperty windowName, iconName;
    if (!XStringListToTextProperty(names, 1, &windowName) || !XStringListToTextProperty(names, 1, &iconName))
        Fail("Couldn't create string\n");
    cls->res_name = name;
    cls->res_class = name;
    XSetWMProperties(d, g.window, &windowName, &iconName, argv, argc, size, wm, cls);
    XFree(windowName.value);
    XFree(iconName.value);
    XFree(size);
    XFree(wm);
    XFree(cls);
}

}  // namespace

void OpenGlider(Glider& g, Display* d, int argc, char** argv)
{
    g.display = d;
    const int screen = DefaultScreen(d);
    g.black = BlackPixel(d, screen);
    g.white = WhitePixel(d, screen);
    const int smaller = std::min(DisplayWidth(d, screen), DisplayHeight(d, screen));
    g.size = static_cast<int>(kWindowShare * static_cast<float>(smaller));
    const auto side = static_cast<unsigned>(g.size);
    g.window = XCreateSimpleWindow(d, RootWindow(d, screen), kWindowX, kWindowY, side, side, kBorder, g.white, g.black);
    XGCValues values{};
    values.foreground = g.white;
    values.background = g.black;
    g.gc = XCreateGC(d, g.window, GCForeground | GCBackground, &values);
    g.buffer = XCreatePixmap(d, g.window, side, side, static_cast<unsigned>(DefaultDepth(d, screen)));
    g.white = Colour(d, 65535, 65535, 65535, g.white);
    g.black = Colour(d, 0, 0, 0, g.black);
    g.grey = Colour(d, 65535, 65535, 65535, g.white);
    g.green = Colour(d, 0, 65535, 0, g.white);
    XStoreName(d, g.window, argv[0]);
    setWindowHints(g, argc, argv);
    MakePerspective(g.persp);
    BuildCity(g.city);
}

void CloseGlider(Glider& g)
{
    XFreePixmap(g.display, g.buffer);
    XFreeGC(g.display, g.gc);
    XDestroyWindow(g.display, g.window);
}

namespace {

// Draws a line list into the drawable with one request.
void DrawObject(Glider& g, Drawable target, const LinePoint* records, std::vector<UniqPoint>& uniq, int n,
                const QRV_Matrix screen)
{
    g.segments.count = 0;
    ProjectObject(records, uniq, n, g.flight.worldToEye, screen, g.segments);
    XDrawSegments(g.display, target, g.gc, g.segments.seg.data(), g.segments.count);
}

// The status lines, on the window in the GC's current colour.
void QrvUpdateButtons(Glider& g)
{
    const auto lines = StatusLines(g.flight.settings);
    for (size_t i = 0; i < lines.size(); i++)
        XDrawString(g.display, g.window, g.gc, kStatusX, kStatusY + kStatusStep * static_cast<int>(i),
                    lines[i].c_str(), static_cast<int>(lines[i].size()));
}

}  // namespace

void UpdateScreen(Glider& g)
{
    Display* d = g.display;
    const bool doubled = g.flight.settings.doubleBuffer;
    const auto side = static_cast<unsigned>(g.size);
    Drawable target = doubled ? g.buffer : g.window;
    if (doubled) {
        XSetForeground(d, g.gc, g.black);
        XFillRectangle(d, g.buffer, g.gc, 0, 0, side, side);
    } else {
        XClearWindow(d, g.window);
    }
    QRV_Matrix screen;
    ScreenMatrix(screen, g.persp, g.size);
    XSetForeground(d, g.gc, g.grey);
    DrawObject(g, target, g.city.bldg.data(), g.city.buniq, kBldgRecords, screen);
    XSetForeground(d, g.gc, g.green);
    DrawObject(g, target, g.city.land.data(), g.city.luniq, kLandRecords, screen);
    if (doubled)
        XCopyArea(d, g.buffer, g.window, g.gc, 0, 0, side, side, 0, 0);
    QrvUpdateButtons(g);
    XFlush(d);
}

}  // namespace skyglide
