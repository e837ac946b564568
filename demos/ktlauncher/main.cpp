// SPDX-License-Identifier: MIT
// ktlauncher: lists the Kinetrope demos found in a directory as a column of
// buttons and starts the one clicked as a process of its own. With -gl, two
// mode buttons choose whether demos start for X11 rendering ("-x") or for
// OpenGL. Any key ends it, as does releasing "quit".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "demolist.h"
#include "font.h"
#include "launch.h"
#include "layout.h"
#include "qrvprogram.h"

using namespace ktlauncher;

namespace {

constexpr int kBorder = 4;
constexpr int kBevel = 2;
// Exit status for no demos, no display or no font; the memory and string failures in SetHints exit
// with 1 instead.
constexpr int kExitFailure = 20;

// Colours on the 16-bit scale.
struct Rgb {
    unsigned short r, g, b;
};
constexpr Rgb kFace = {32767, 36863, 61439};
constexpr Rgb kHighlight = {49151, 53247, 65535};
constexpr Rgb kShadow = {12287, 14335, 32767};

// The icon, a column of three buttons, at a quarter of its size: each
// character is a square of 4 x 4 pixels ('#' drawn, '.' masked in, ' ' out).
constexpr int kIconSide = 64, kIconScale = 4;
constexpr std::array<const char*, 16> kIconArt = {
    "                ",
    " ############## ",
    " #............# ",
    " #.##.###.##..# ",
    " ############## ",
    "                ",
    " ############## ",
    " #............# ",
    " #.###.##.###.# ",
    " ############## ",
    "                ",
    " ############## ",
    " #............# ",
    " #.##.####.##.# ",
    " ############## ",
    "                ",
};

// All of the launcher's X state; main keeps one static instance, and every drawing and event
// function takes it by reference.
struct Launcher {
    Display* d = nullptr;
    Window w = 0;
    GC gc = nullptr;
    XFontStruct* font = nullptr;
    Layout layout;
    unsigned long face = 0, black = 0, white = 0, highlight = 0, shadow = 0;
    int mode = 0;         // 0 OpenGL, 1 X11
    // -1 when none; Release reads it to find which button to raise, and a press on a mode button
    // or between buttons leaves it unchanged.
    int remembered = -1;  // the demo button held down
    // The launcher's file name without directories: ParseListing leaves it out of the demos, and
    // it prefixes error messages.
    std::string self;
};

struct Args {
    std::string pathname;
    bool tree = false, gl = false;
};

// Unknown arguments are skipped, and a final "-path" with no value is ignored, leaving the current
// directory.
Args Parse(int argc, char** argv)
{
    Args a;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "-path") && i + 1 < argc)
            a.pathname = argv[++i];
        else if (!strcmp(argv[i], "-tree"))
            a.tree = true;
        else if (!strcmp(argv[i], "-gl"))
            a.gl = true;
    }
    return a;
}

[[noreturn]] void Fail(const char* text, int status)
{
    // The text is written as given, so each caller supplies its own newline.
    fputs(text, stderr);
    exit(status);
}

// MakeDemoList: the demos in the directory, then "quit".
std::vector<LButton> MakeDemoList(const Args& a, const std::string& self)
{
    std::string listing;
    // A failed RunListing is not checked: the listing stays empty, ParseListing then yields only
    // "quit", and the size check below ends the program.
    RunListing(a.pathname, listing);
    const char* platform = getenv("QRVPLATFORM");
    // An unset QRVPLATFORM gives an empty platform, so with -tree a demo "ktx" is looked for at
    // "ktx/bin//ktx".
    auto demos = ParseListing(listing, {a.pathname, a.tree, platform ? platform : "", self});
    // Fewer than two buttons means only the "quit" that ParseListing always appends.
    if (demos.size() < 2)
        Fail("No Kinetrope demos found.\n", kExitFailure);
    return demos;
}

unsigned long Colour(Display* d, Rgb c, unsigned long fallback)
{
    XColor x{};
    x.red = c.r, x.green = c.g, x.blue = c.b;
    x.flags = DoRed | DoGreen | DoBlue;
    // When XAllocColor fails, the given fallback pixel is used, so drawing still has a usable
    // colour.
    return XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &x) ? x.pixel : fallback;
}

void DrawBevel(Launcher& l, const LButton& b)
{
    // A pressed button swaps highlight and shadow, so its top and left edges go dark and it looks
    // sunk in.
    const unsigned long light = b.pressed ? l.shadow : l.highlight, dark = b.pressed ? l.highlight : l.shadow;
    for (int i = 0; i < kBevel; i++) {
        // Each pass draws one ring, one pixel further in; x1 and y1 are the last pixels inside the
        // button, which is why 1 is subtracted.
        const int x0 = b.x + i, y0 = b.y + i, x1 = b.x + b.width - 1 - i, y1 = b.y + b.height - 1 - i;
        XSetForeground(l.d, l.gc, light);
        XDrawLine(l.d, l.w, l.gc, x0, y0, x1, y0);
        XDrawLine(l.d, l.w, l.gc, x0, y0, x0, y1);
        XSetForeground(l.d, l.gc, dark);
        XDrawLine(l.d, l.w, l.gc, x0, y1, x1, y1);
        XDrawLine(l.d, l.w, l.gc, x1, y0, x1, y1);
    }
}

void DrawButton(Launcher& l, const LButton& b)
{
    XSetForeground(l.d, l.gc, l.face);
    XFillRectangle(l.d, l.w, l.gc, b.x, b.y, static_cast<unsigned>(b.width), static_cast<unsigned>(b.height));
    DrawBevel(l, b);
    XSetForeground(l.d, l.gc, l.white);
    // The baseline lies one font ascent below the inset, so the top of the text sits kLabelInset
    // below the button's top edge.
    XDrawString(l.d, l.w, l.gc, b.x + kLabelInset, b.y + kLabelInset + b.ascent, b.name.c_str(),
                static_cast<int>(b.name.size()));
}

void DrawAll(Launcher& l)
{
    if (l.layout.modes) {
        DrawButton(l, l.layout.x11);
        DrawButton(l, l.layout.gl);
        // A pressed copy is drawn so the divider shows as a groove without changing the stored
        // layout.
        LButton divider = l.layout.divider;
        divider.pressed = true;
        DrawBevel(l, divider);
    }
    for (const LButton& b : l.layout.demos)
        DrawButton(l, b);
}

void SetMode(Launcher& l, int mode)
{
    l.mode = mode;
    l.layout.x11.pressed = mode == 1;
    l.layout.gl.pressed = mode == 0;
    DrawButton(l, l.layout.x11);
    DrawButton(l, l.layout.gl);
}

void Press(Launcher& l, int x, int y)
{
    // The mode buttons act as a pair of radio buttons: a press selects one at once, and nothing is
    // remembered for the release.
    if (l.layout.modes && Inside(l.layout.x11, x, y))
        return SetMode(l, 1);
    if (l.layout.modes && Inside(l.layout.gl, x, y))
        return SetMode(l, 0);
    const int i = DemoAt(l.layout, x, y);
    if (i < 0)
        return;
    // A demo starts on the press, not on the release; the button stays drawn down until the
    // release.
    LButton& b = l.layout.demos[static_cast<size_t>(i)];
    b.pressed = true;
    DrawButton(l, b);
    // Flushing sends the sunk look to the server before the demo is started.
    XFlush(l.d);
    l.remembered = i;
    // The last button is always "quit", since ParseListing appends it after the demos.
    const bool quit = i == static_cast<int>(l.layout.demos.size()) - 1;
    if (!quit && StartDemo(b, l.mode == 1) < 0)
        fprintf(stderr, "%s: cannot start %s: %s\n", l.self.c_str(), b.path.c_str(), strerror(errno));
}

void Release(Launcher& l)
{
    // A release with no remembered press, such as one after a mode button, does nothing.
    if (l.remembered < 0)
        return;
    LButton& b = l.layout.demos[static_cast<size_t>(l.remembered)];
    b.pressed = false;
    DrawButton(l, b);
    // "quit" ends the launcher only when released, after the button has been redrawn raised.
    if (l.remembered == static_cast<int>(l.layout.demos.size()) - 1) {
        XCloseDisplay(l.d);
        exit(0);
    }
    l.remembered = -1;
}

[[noreturn]] void Dispatch(Launcher& l)
{
    for (;;) {
        XEvent ev;
        XNextEvent(l.d, &ev);
        switch (ev.type) {
        // Any key ends the launcher, on its release.
        case KeyRelease:
            XCloseDisplay(l.d);
            exit(0);
        case ButtonPress:
            Press(l, ev.xbutton.x, ev.xbutton.y);
            break;
        case ButtonRelease:
            Release(l);
            break;
        case Expose:
            // Only the last Expose event of a series repaints, and it repaints the whole window
            // rather than the exposed area.
            if (ev.xexpose.count == 0)
                DrawAll(l);
            break;
        }
    }
}

Pixmap IconBitmap(Display* d, char drawn)
{
    // One bit per pixel, eight pixels to a byte; 64 is a multiple of 8, so rows pack with no
    // padding.
    std::array<unsigned char, kIconSide * kIconSide / 8> bits{};
    for (int y = 0; y < kIconSide; y++)
        for (int x = 0; x < kIconSide; x++) {
            const char c = kIconArt[static_cast<size_t>(y / kIconScale)][x / kIconScale];
            // The mask ('.') takes both '.' and '#' cells, so every drawn pixel also lies inside
            // the mask, while the pixmap ('#') takes only '#'. Pixel x goes in bit x % 8, so the
            // leftmost pixel of each byte is its lowest bit, as X bitmap data expects.
            if (c == drawn || (drawn == '.' && c == '#'))
                bits[static_cast<size_t>(y * kIconSide / 8 + x / 8)] |= static_cast<unsigned char>(1u << (x % 8));
        }
    return XCreateBitmapFromData(d, DefaultRootWindow(d), reinterpret_cast<const char*>(bits.data()), kIconSide,
                                 kIconSide);
}

void SetHints(Launcher& l, int argc, char** argv)
{
    XSizeHints* size = XAllocSizeHints();
    XWMHints* wm = XAllocWMHints();
    XClassHint* cls = XAllocClassHint();
    if (!size || !wm || !cls)
        Fail("Not enough memory\n", 1);
    // Equal size, minimum and maximum hints ask the window manager for a window of fixed size.
    size->flags = PSize | PMinSize | PMaxSize | PBaseSize;
    size->width = size->min_width = size->max_width = size->base_width = l.layout.width;
    size->height = size->min_height = size->max_height = size->base_height = l.layout.height;
    wm->flags = InputHint | StateHint | IconPixmapHint | IconMaskHint;
    wm->input = True;
    wm->initial_state = NormalState;
    wm->icon_pixmap = IconBitmap(l.d, '#');
    wm->icon_mask = IconBitmap(l.d, '.');
    // Writable local arrays, because XClassHint and XStringListToTextProperty take non-const char
    // pointers.
    char resName[] = "KtLauncher", resClass[] = "KTlauncher", title[] = "ktlauncher";
    cls->res_name = resName;
    cls->res_class = resClass;
    char* names[] = {title};
    XTextProperty windowName, iconName;
    if (!XStringListToTextProperty(names, 1, &windowName) || !XStringListToTextProperty(names, 1, &iconName))
        Fail("Couldn't create string\n", 1);
    XSetWMProperties(l.d, l.w, &windowName, &iconName, argv, argc, size, wm, cls);
    // The text values and the three hint structures are freed once XSetWMProperties has used them.
    XFree(windowName.value);
    XFree(iconName.value);
    XFree(size);
    XFree(wm);
    XFree(cls);
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "ktlauncher",
                              std::string("Usage: ") + argv[0] + " [-path <directory>] [-tree] [-gl]\n");
    static Launcher l;
    const Args args = Parse(argc, argv);
    const char* slash = strrchr(argv[0], '/');
    l.self = slash ? slash + 1 : argv[0];
    l.layout.demos = MakeDemoList(args, l.self);
    l.layout.modes = args.gl;
    // The launcher starts in OpenGL mode (mode 0), so the "GL" button is drawn down from the
    // start.
    l.layout.gl.pressed = true;

    l.d = XOpenDisplay(nullptr);
    if (!l.d)
        Fail("Cannot open display!\n", kExitFailure);
    fcntl(ConnectionNumber(l.d), F_SETFD, FD_CLOEXEC);  // the demos open their own
    l.font = LoadFont(l.d);
    if (!l.font)
        Fail("Could not load a usable font!\n", kExitFailure);
    // The layout is computed before the window is created, because the window's size comes from
    // it.
    SetWidthHeight(l.layout, FontMetrics(l.font));

    const int screen = DefaultScreen(l.d);
    l.black = Colour(l.d, {0, 0, 0}, BlackPixel(l.d, screen));
    // White is taken as is and never allocated; it is the fallback for the face and highlight
    // colours.
    l.white = WhitePixel(l.d, screen);
    l.face = Colour(l.d, kFace, l.white);
    l.highlight = Colour(l.d, kHighlight, l.white);
    l.shadow = Colour(l.d, kShadow, l.black);
    // Background and border are both black, so the gaps between buttons show black.
    l.w = XCreateSimpleWindow(l.d, RootWindow(l.d, screen), 0, 0, static_cast<unsigned>(l.layout.width),
                              static_cast<unsigned>(l.layout.height), kBorder, l.black, l.black);
    XGCValues values{};
    values.font = l.font->fid;
    l.gc = XCreateGC(l.d, l.w, GCFont, &values);
    // PointerMotionMask events reach Dispatch, but Dispatch has no case for them.
    XSelectInput(l.d, l.w, ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyReleaseMask);
    SetHints(l, argc, argv);

    // Set only after MakeDemoList, so RunListing's waitpid still finds the "ls" child; StartDemo
    // puts the default back in each demo.
    signal(SIGCHLD, SIG_IGN);  // started demos are not waited for
    XMapRaised(l.d, l.w);
    Dispatch(l);
}
