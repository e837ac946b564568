// SPDX-License-Identifier: MIT
// ktvibes: a cantilever loaded by the Kinetrope, drawn as a wire frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "beam.h"
#include "demowin.h"
#include "qrvinput.h"
#include "qrvprogram.h"
#include "vibesdraw.h"

using namespace vibes;

namespace {

// The state is global because the dispatch callbacks ignore their user pointer and must reach it.
Vibes state;

void TraceLoad()
{
    demowin::Trace("load e %.7g theta %.7g shear_x %.7g shear_z %.7g released %d", state.e, state.theta,
                   state.shear_x, state.shear_z, state.ball_released);
}

void TraceSettings()
{
    demowin::Trace("settings trans %d rot %d filter %d sensitivity %g extents %d stop %d shift %d",
                   state.TransAllowed, state.RotAllowed, state.SingleAxisFilter, state.sensitivity,
                   state.draw_extents, state.stop_drawing, state.shift);
}

void Ask(Display* d, Request r)
{
    // Every request except kNothing beeps, and kBeepRezero also rezeros the device.
    if (r == demowin::kNothing)
        return;
    QRV_InputBeep(d, "cC");
    if (r == demowin::kBeepRezero)
        QRV_InputRezero(d);
}

int KtMotionEvent(Display*, float* m, void*)
{
    Motion(state, m);
    TraceLoad();
    return 0;
}

int KtButtonPressEvent(Display* d, int button, void*)
{
    // Buttons outside 1 to 9 are ignored, but the settings are traced for every press.
    if (button >= 1 && button <= 9)
        Ask(d, PressButton(state, button));
    TraceSettings();
    return 0;
}

int KtButtonReleaseEvent(Display* d, int button, void*)
{
    if (button >= 1 && button <= 9)
        Ask(d, ReleaseButton(state, button));
    return 0;
}

[[noreturn]] void DispatchLoop(Display* d, VibesX& x)
{
    XEvent ev;
    QRV_InputRecord record{};
    QRV_InputDispatchStruct dispatch;
    QRV_InputInitDispatchStruct(&dispatch);
    dispatch.display = d;
    dispatch.xEvent = &ev;
    dispatch.record = &record;
    dispatch.onMotion = KtMotionEvent;
    dispatch.onButtonPress = KtButtonPressEvent;
    dispatch.onButtonRelease = KtButtonReleaseEvent;

    // Frames run only while the X queue is empty and animation is on. After a last frame, the loop
    // blocks in XNextEvent. Only a Kinetrope event turns animation back on; key events do not.
    bool animating = true;
    state.TIME = 0;
    Clock clock;
    // Both clocks start at the current time, so the first ring-down step and the first clear are
    // measured from here.
    clock.t_prev = clock.t_clear = demowin::TimeOfDay();
    for (;;) {
        if (!XPending(d) && animating) {
            const FrameResult r = Frame(state, clock, demowin::TimeOfDay());
            if (r.lastFrame) {
                animating = false;
                demowin::Trace("rest e %.7g shear_x %.7g shear_z %.7g", state.e, state.shear_x, state.shear_z);
            } else if (state.ball_released) {
                demowin::Trace("ring e %.7g shear_x %.7g shear_z %.7g", state.e, state.shear_x, state.shear_z);
            }
            DrawFrame(x, state, r);
            continue;
        }
        XNextEvent(d, &ev);
        if (QRV_InputIsKinetropeEvent(d, &ev, &record)) {
            QRV_InputDispatch(&dispatch);
            animating = true;
        } else if (ev.type == KeyPress) {
            if (PressKey(state, demowin::KeyOf(ev)))
                exit(0);
            TraceSettings();
        } else if (ev.type == KeyRelease) {
            if (ReleaseKey(state, demowin::KeyOf(ev)))
                exit(0);
            TraceSettings();
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Every "-x" picks the X line renderer, the only one there is.
    qrv::AnswerHelpAndVersion(argc, argv, "ktvibes", std::string("Usage: ") + argv[0] + " [-x]\n");
    Display* d = demowin::OpenDisplay();
    if (!d) {
        fputs("Could not open X Display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(d);
    GC gc = DefaultGC(d, screen);
    XSetBackground(d, gc, BlackPixel(d, screen));
    XSetForeground(d, gc, WhitePixel(d, screen));
    // The window is 200 pixels smaller than the display in each direction and is placed at (100,
    // 100), which leaves a 100-pixel margin on each side.
    const unsigned width = static_cast<unsigned>(DisplayWidth(d, screen) - 200);
    const unsigned height = static_cast<unsigned>(DisplayHeight(d, screen) - 200);
    const Window w = demowin::CreateWindow(
        d, {"ktvibes", "Ktvibes", "KTvibes", 100, 100, width, height, 1, BlackPixel(d, screen),
            KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ExposureMask, true});
    // MakeVibesX reads the window's size once, here, and Draw uses that size for every later
    // picture.
    VibesX x = MakeVibesX(d, w);

    if (!QRV_InputCheckForKinetrope(d, w, "")) {
        fputs(" Error: No Kinetrope found\n", stdout);
        return 1;
    }
    // Init runs only after the device check has passed. DispatchLoop never returns, so leaving the
    // program goes through exit in the loop.
    Init(state);
    demowin::Trace("ready");
    DispatchLoop(d, x);
}
