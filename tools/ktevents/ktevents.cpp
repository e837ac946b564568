// SPDX-License-Identifier: MIT
// ktevents: shows the Kinetrope's events as an application receives them.
// It opens a window, handshakes with the daemon, and prints one line for
// every motion and button message; the window draws the axes and buttons.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qrvinput.h"
#include "qrvprogram.h"

namespace {

// The defaults mean no grab, raw output, no focus change and no limit on messages.
struct Options {
    int grab = -1;  // -1 none, 0 soft, 1 hard
    bool merge = false;
    bool focus = false;
    long count = -1;  // messages to show before ending; -1 forever
};

std::string UsageText(const char* program)
{
    return std::string("Usage: ") + program + " [--grab soft|hard] [--merge] [--focus] [--count N]\n";
}

[[noreturn]] void Usage(const char* program, int status)
{
    // The usage text goes to stdout for status 0 and to stderr otherwise, and the program always
    // exits.
    fputs(UsageText(program).c_str(), status ? stderr : stdout);
    exit(status);
}

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // "--grab" or "--count" with no following value falls to the unknown-option branch and
        // exits with status 2.
        if (a == "--grab" && i + 1 < argc) {
            std::string mode = argv[++i];
            if (mode != "soft" && mode != "hard")
                Usage(argv[0], 2);
            // Stored as 1 for hard and 0 for soft, the value later passed to QRV_GrabDevice.
            o.grab = mode == "hard";
        } else if (a == "--merge") {
            o.merge = true;
        } else if (a == "--focus") {
            o.focus = true;
        } else if (a == "--count" && i + 1 < argc) {
            // atol gives 0 for a non-number. With 0, the first message already reaches the count,
            // because Shown increments before it compares; a negative count runs forever.
            o.count = atol(argv[++i]);
        } else {
            fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            Usage(argv[0], 2);
        }
    }
    return o;
}

struct View {
    Display* d;
    Window w;
    GC gc;
    // The last six axis values, drawn as bars clamped to plus or minus 500.
    float axes[6] = {};
    int period = 0;
    unsigned buttons = 0;  // bit n-1 for button n
    // The number of messages printed, compared with count in Shown.
    long shown = 0;
    long count = -1;
};

constexpr int kWidth = 480, kHeight = 300;

void Draw(View& v)
{
    static const char* names[6] = {"Tx", "Ty", "Tz", "Rx", "Ry", "Rz"};
    XClearWindow(v.d, v.w);
    const char* title = "Kinetrope events";
    XDrawString(v.d, v.w, v.gc, 12, 20, title, static_cast<int>(strlen(title)));
    const int mid = kWidth / 2 + 20;
    for (int i = 0; i < 6; i++) {
        int y = 45 + i * 30;
        char label[48];
        snprintf(label, sizeof label, "%s %7.1f", names[i], static_cast<double>(v.axes[i]));
        XDrawString(v.d, v.w, v.gc, 12, y + 12, label, static_cast<int>(strlen(label)));
        int length = static_cast<int>(std::clamp(v.axes[i], -500.0f, 500.0f) * 180 / 500);
        XDrawLine(v.d, v.w, v.gc, mid, y - 2, mid, y + 16);
        // A negative length starts the rectangle at mid plus length, so the width passed stays
        // positive.
        if (length > 0)
            XFillRectangle(v.d, v.w, v.gc, mid, y + 2, static_cast<unsigned>(length), 10);
        else if (length < 0)
            XFillRectangle(v.d, v.w, v.gc, mid + length, y + 2, static_cast<unsigned>(-length), 10);
    }
    // Twelve boxes sit 38 pixels apart; box b is filled when bit b, which is button b+1, is set.
    for (int b = 0; b < 12; b++) {
        int x = 12 + b * 38, y = 240;
        XDrawRectangle(v.d, v.w, v.gc, x, y, 30, 24);
        if (v.buttons & (1u << b))
            XFillRectangle(v.d, v.w, v.gc, x + 3, y + 3, 25, 19);
        char n[4];
        snprintf(n, sizeof n, "%d", b + 1);
        XDrawString(v.d, v.w, v.gc, x + 10, y + 40, n, static_cast<int>(strlen(n)));
    }
    // Flushed so the drawing shows at once, even when no further event arrives.
    XFlush(v.d);
}

// Set in main before any callback runs; the dispatch callbacks receive no View, so they reach it
// through this pointer.
View* view;

void Shown()
{
    fflush(stdout);
    // Counts the message just printed and exits with status 0 once the count is reached.
    if (view->count >= 0 && ++view->shown >= view->count)
        exit(0);
}

int OnMotion(Display*, float* m, void*)
{
    // m holds the six axes followed by the period in m[6]; only the axes are kept for drawing.
    printf("motion %.3f %.3f %.3f %.3f %.3f %.3f period %.0f\n", m[0], m[1], m[2], m[3], m[4], m[5], m[6]);
    std::copy(m, m + 6, view->axes);
    Draw(*view);
    Shown();
    return 0;
}

void Button(int button, bool down)
{
    printf("%s %d\n", down ? "press" : "release", button);
    // Buttons outside 1 to 12 are printed but leave the drawn state alone, which also keeps the
    // shift inside 32 bits.
    if (button >= 1 && button <= 12)
        view->buttons = down ? view->buttons | (1u << (button - 1)) : view->buttons & ~(1u << (button - 1));
    Draw(*view);
    Shown();
}

int OnPress(Display*, int button, void*) { Button(button, true); return 0; }
int OnRelease(Display*, int button, void*) { Button(button, false); return 0; }

// One line per message, as it came.
void ShowRaw(View& v, const XEvent& ev, const QRV_InputRecord& r)
{
    // Kind 1 is motion; every other kind is taken as a button, which counts as pressed only for
    // kind 2.
    if (r.kind == 1) {
        const short* s = r.shortData;
        // The raw shorts are printed. The period is cast to unsigned so values above 32767 do not
        // show as negative, and the sequence number is the tenth short of the client message.
        printf("motion %d %d %d %d %d %d period %d seq %d\n", s[0], s[1], s[2], s[3], s[4], s[5],
               static_cast<unsigned short>(s[6]), ev.xclient.data.s[9]);
        for (int i = 0; i < 6; i++)
            v.axes[i] = r.floatData[i];
        Draw(v);
        Shown();
    } else {
        Button(r.button, r.kind == 2);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "ktevents", UsageText(argv[0]));
    Options o = Parse(argc, argv);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "%s: cannot open display %s\n", argv[0], XDisplayName(nullptr));
        return 1;
    }
    int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kWidth, kHeight, 1, BlackPixel(d, screen),
                                   WhitePixel(d, screen));
    XStoreName(d, w, "ktevents");
    XSelectInput(d, w, ExposureMask | StructureNotifyMask);
    XMapWindow(d, w);
    XEvent ev;
    // Waits for MapNotify, because focus cannot be given to a window that is not yet viewable.
    do
        XNextEvent(d, &ev);
    while (ev.type != MapNotify);
    if (o.focus)
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
    GC gc = XCreateGC(d, w, 0, nullptr);
    XSetForeground(d, gc, BlackPixel(d, screen));
    // Sets display, window and GC; the other fields keep their defaults, and count is set next.
    View v{d, w, gc};
    v.count = o.count;
    view = &v;

    // Checked before the grab and the loop; without a daemon the program exits with status 1.
    if (!QRV_InputCheckForKinetrope(d, w, "ktevents")) {
        fprintf(stderr, "%s: no Kinetrope daemon on display %s\n", argv[0], XDisplayName(nullptr));
        return 1;
    }
    if (o.grab >= 0)
        QRV_GrabDevice(d, w, o.grab);
    printf("ready\n");
    fflush(stdout);

    // The dispatch struct points at ev and record, which the loop refills on each round, so
    // QRV_InputDispatch always sees the current message.
    QRV_InputRecord record{};
    QRV_InputDispatchStruct dispatch;
    QRV_InputInitDispatchStruct(&dispatch);
    dispatch.display = d;
    dispatch.xEvent = &ev;
    dispatch.record = &record;
    dispatch.waitMicroseconds = 1000;
    dispatch.onMotion = OnMotion;
    dispatch.onButtonPress = OnPress;
    dispatch.onButtonRelease = OnRelease;
    Draw(v);
    for (;;) {
        XNextEvent(d, &ev);
        if (QRV_InputIsKinetropeEvent(d, &ev, &record)) {
            // With --merge, messages go through the library's dispatch to the three callbacks;
            // otherwise ShowRaw prints each message as it came.
            if (o.merge)
                QRV_InputDispatch(&dispatch);
            else
                ShowRaw(v, ev, record);
        } else if (ev.type == Expose && ev.xexpose.count == 0) {
            Draw(v);
        }
    }
}
