// SPDX-License-Identifier: MIT
// skyglide: a fly-through of a wire-frame city, steered by the Kinetrope.
// Translations move the eye, rotations turn it about itself, and the eye
// stays above the ground; the device buttons change the settings shown in
// the window's corner. Keys: Escape ends, "d" toggles double buffering.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdio>
#include <memory>

#include "demowin.h"
#include "qrvinput.h"
#include "qrvprogram.h"
#include "window.h"

using namespace skyglide;

namespace {

// The beep pattern passed to the device for every button acknowledgement.
constexpr const char* kBeep = "cC";
constexpr int kBurstWaitMicroseconds = 1;

struct App {
    Glider glider;
    bool quit = false;
};

// data is the App that DispatchLoop stores in motionData; the motion only updates the view and
// sets the redraw flag.
int QrvMotionEvent(Display*, float* motion, void* data)
{
    Steer(static_cast<App*>(data)->glider.flight, motion);
    return 0;
}

int QrvButtonPressEvent(Display* d, int button, void* data)
{
    Glider& g = static_cast<App*>(data)->glider;
    const ButtonEffect effect = PressButton(g.flight, button);
    // Beeps go out before any rezero, and the screen is redrawn at once rather than through the
    // redraw flag, so the status lines show the new settings immediately.
    for (int i = 0; i < effect.beeps; i++)
        QRV_InputBeep(d, kBeep);
    if (effect.rezero)
        QRV_InputRezero(d);
    UpdateScreen(g);
    return 0;
}

int QrvButtonReleaseEvent(Display* d, int button, void* data)
{
    Glider& g = static_cast<App*>(data)->glider;
    // Only when the release acted (button 9) is the restored start view drawn, then acknowledged
    // with a beep.
    if (ReleaseButton(g.flight, button)) {
        UpdateScreen(g);
        QRV_InputBeep(d, kBeep);
    }
    return 0;
}

// Keys and exposures; 1 when the window must be redrawn.
int HandleEvent(App& app, XEvent& ev)
{
    switch (ev.type) {
    case KeyRelease:
        // Only key releases act; key presses are ignored.
        switch (demowin::KeyOf(ev)) {
        case XK_Escape:
            app.quit = true;
            break;
        case XK_d:
            // Toggling double buffering asks for no redraw; the next picture drawn uses the new
            // mode.
            app.glider.flight.settings.doubleBuffer = !app.glider.flight.settings.doubleBuffer;
            break;
        }
        return 0;
    case Expose:
        return 1;
    default:
        return 0;
    }
}

void DispatchLoop(App& app)
{
    Display* d = app.glider.display;
    XEvent ev;
    QRV_InputRecord record{};
    QRV_InputDispatchStruct dispatch;
    QRV_InputInitDispatchStruct(&dispatch);
    dispatch.display = d;
    dispatch.xEvent = &ev;
    dispatch.record = &record;
    dispatch.waitMicroseconds = kBurstWaitMicroseconds;
    dispatch.onMotion = QrvMotionEvent;
    dispatch.onButtonPress = QrvButtonPressEvent;
    dispatch.onButtonRelease = QrvButtonReleaseEvent;
    // Both callback groups get the same App, which carries the glider and the quit flag.
    dispatch.motionData = dispatch.buttonData = &app;
    Flight& flight = app.glider.flight;
    while (!app.quit) {
        // Drawing waits until no X events are queued, so pending motions are all applied before
        // one picture is made.
        if (!XPending(d) && flight.redraw) {
            flight.redraw = 0;
            UpdateScreen(app.glider);
        }
        // XNextEvent blocks, so a redraw requested by the last queued event is made on the next
        // pass once the queue is empty.
        XNextEvent(d, &ev);
        // Device events go to the callbacks; everything else goes to HandleEvent, whose result is
        // OR-ed in so an earlier redraw request is not lost.
        if (QRV_InputIsKinetropeEvent(d, &ev, &record))
            QRV_InputDispatch(&dispatch);
        else
            flight.redraw |= HandleEvent(app, ev);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* program = argv[0];
    qrv::AnswerHelpAndVersion(argc, argv, "skyglide", std::string("Usage: ") + program + "\n");
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "%s: Could not open X Display\n", program);
        return 1;
    }
    // The App lives on the heap; its Glider carries the city and a fixed array of kMaxSegments
    // XSegments.
    auto app = std::make_unique<App>();
    OpenGlider(app->glider, d);
    if (!QRV_InputCheckForKinetrope(d, app->glider.window, "skyglide")) {
        fputs("Sorry, no Kinetrope found!\n", stderr);
        return 1;
    }
    DispatchLoop(*app);
    CloseGlider(app->glider);
    XCloseDisplay(d);
    return 0;
}
