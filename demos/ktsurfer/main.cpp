// SPDX-License-Identifier: MIT
// ktsurfer: a Bezier patch whose control points the Kinetrope moves.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <string>

#include "demowin.h"
#include "qrvinput.h"
#include "qrvprogram.h"
#include "surferdraw.h"

using namespace surfer;

namespace {

// The one surface that the event loop, TraceState and Device all read and change.
Surfer state;

void TraceState()
{
    if (!demowin::Tracing())
        return;
    // Row 3 of world_to_eye holds the view's translation; then each selected control point follows
    // as "row,column=x,y,z" with two decimals.
    std::string line = "state view " + std::to_string(state.world_to_eye[3][0]) + " " +
                       std::to_string(state.world_to_eye[3][1]) + " " + std::to_string(state.world_to_eye[3][2]) +
                       " selected";
    for (int i = 0; i < state.next_selection_set_element; i++) {
        const int r = state.row[i], c = state.column[i];
        char point[96];
        snprintf(point, sizeof point, " %d,%d=%.2f,%.2f,%.2f", r, c, state.geomx[r][c], state.geomy[r][c],
                 state.geomz[r][c]);
        line += point;
    }
    demowin::Trace("%s", line.c_str());
}

// kNothing stays silent; every other request beeps, and kBeepRezero also rezeroes the device.
void Ask(Display* d, demowin::Request r)
{
    if (r == demowin::kNothing)
        return;
    QRV_InputBeep(d, "cC");
    if (r == demowin::kBeepRezero)
        QRV_InputRezero(d);
}

// One device message, taken as it comes.
void Device(Display* d, QRV_InputRecord& record)
{
    // Kind 1 is motion with seven floats, copied first because Motion changes its array in place;
    // kinds 2 and 3 are button press and release; any other kind is ignored.
    if (record.kind == 1) {
        float m[7];
        std::copy(record.floatData, record.floatData + 7, m);
        Motion(state, m);
    } else if (record.kind == 2) {
        Ask(d, PressButton(state, record.button));
    } else if (record.kind == 3) {
        Ask(d, ReleaseButton(state, record.button));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "ktsurfer", std::string("Usage: ") + argv[0] + "\n");
    Display* d = demowin::OpenDisplay();
    if (!d) {
        fputs("Could not open X Display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(d);
    // The window is 200 pixels smaller than the screen each way and placed at (100, 100), which
    // centres it.
    const int width = DisplayWidth(d, screen) - 200, height = DisplayHeight(d, screen) - 200;
    const Window w = demowin::CreateWindow(
        d, {"ktsurfer", "KtSurfer", "KTsurfer", 100, 100, static_cast<unsigned>(width), static_cast<unsigned>(height),
            1, BlackPixel(d, screen), KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ExposureMask});
    // Without the device there is nothing to steer the patch, so the program ends with status 1.
    if (!QRV_InputCheckForKinetrope(d, w, "")) {
        fputs("Error: No Kinetrope found.\n", stdout);
        return 1;
    }
    SurferX x = MakeSurferX(d, w);
    Init(state, width, height);
    demowin::Trace("ready");

    bool redraw = true;
    XEvent ev;
    QRV_InputRecord record{};
    for (;;) {
        // Drawing waits until the queue is empty, so a burst of device events gives one picture
        // instead of one per event.
        if (!XPending(d) && redraw) {
            redraw = false;
            Redraw(x, state);
            TraceState();
        }
        XNextEvent(d, &ev);
        // Device events are taken before the X switch and skip it, each asking for a redraw.
        if (QRV_InputIsKinetropeEvent(d, &ev, &record)) {
            Device(d, record);
            redraw = true;
            continue;
        }
        switch (ev.type) {
        case KeyPress:
            PressKey(state, demowin::KeyOf(ev));
            redraw = true;
            break;
        case KeyRelease:
            // ReleaseKey returns true only on Escape, which ends the program.
            if (ReleaseKey(state, demowin::KeyOf(ev)))
                return 0;
            break;
        case ButtonPress:
            if (ev.xbutton.button == Button1) {
                state.mousex = ev.xbutton.x;
                state.mousey = ev.xbutton.y;
                state.picking_mode = 1;
                // Picked now as well: a quick click's release may come
                // before the next redraw, which would then pick nothing.
                Pick(state);
            }
            // Any button press asks for a redraw, though only Button1 picks.
            redraw = true;
            break;
        case ButtonRelease:
            // Any button release ends picking mode, whichever button it was.
            state.picking_mode = 0;
            redraw = true;
            break;
        case Expose: redraw = true; break;
        default: break;
        }
    }
}
