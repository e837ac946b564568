// SPDX-License-Identifier: MIT
// ktdemo: shows a 3D scene with OpenGL and moves it with the Kinetrope, the
// mouse and the keyboard. The X front end: window and GL set-up, the event
// loop and the hooks the frame calls.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <poll.h>

#include "frame.h"
#include "glxwindow.h"
#include "publish.h"
#include "qrvinput.h"
#include "qrvprogram.h"
#include "winhooks.h"

namespace {

Display* g_display = nullptr;
bool g_redraw = true;

constexpr float kTranslationScale = 250.0f;
constexpr float kRotationScale = 1000.0f;

int QrvMotionEvent(Display*, float* m, void*)
{
    WinCbKtMotion(m[0] * kTranslationScale, m[1] * kTranslationScale, m[2] * kTranslationScale,
                  m[3] * kRotationScale, m[4] * kRotationScale, m[5] * kRotationScale);
    return 0;
}

int QrvButtonPressEvent(Display*, int button, void*)
{
    WinCbKtButtonPress(button);
    return 0;
}

int QrvButtonReleaseEvent(Display*, int button, void*)
{
    WinCbKtButtonRelease(button);
    return 0;
}

void SwapBuffers(const GlWindow& w)
{
    if (w.doubleBuffered)
        glXSwapBuffers(w.display, w.window);
}

// One X event that is not a device message.
void Handle(XEvent& ev, const GlWindow& w)
{
    switch (ev.type) {
    case KeyPress:
        if (int code = FrameKeyCode(&ev.xkey); code >= 0)
            WinCbKeyPress(code);
        break;
    case KeyRelease:
        if (int code = FrameKeyCode(&ev.xkey); code >= 0)
            WinCbKeyRelease(code);
        break;
    case ButtonPress: WinCbMousePress(static_cast<int>(ev.xbutton.button)); break;
    case ButtonRelease: WinCbMouseRelease(static_cast<int>(ev.xbutton.button)); break;
    case MotionNotify: WinCbMouseMove(ev.xmotion.x, ev.xmotion.y); break;
    case Expose:
        WinCbUpdate();
        SwapBuffers(w);
        break;
    case ConfigureNotify:
        WinCbResize(ev.xconfigure.width, ev.xconfigure.height);
        g_redraw = true;
        break;
    case MappingNotify: XRefreshKeyboardMapping(&ev.xmapping); break;
    default: break;
    }
}

}  // namespace

void WinShowHelp() {}
void WinRedraw()
{
    g_redraw = true;
}
void WinExit()
{
    Gdone = 1;
}
void WinLogMessage(const char*) {}
void WinBeep()
{
    if (Gflags.beep == 1 && g_display)
        QRV_InputBeep(g_display, "CcC");
}

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "ktdemo", UsageText(argv[0]));
    Gflags = DefaultSettings();
    ParseCommandLine(argc, argv);
    if (!WinCbInit()) {
        fputs("Initialization failed.\n", stderr);
        return 1;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fputs("Unable to open display.\n", stderr);
        return 1;
    }
    int status = 0;
    {
        GlWindow w;
        if (const char* failure = CreateOpenGLWindow(w, d, Gflags.width, Gflags.height)) {
            fputs(failure, stderr);
            status = 1;
        } else {
            XSetStandardProperties(d, w.window, Gflags.name, Gflags.name, None, argv, argc, nullptr);
            XMapWindow(d, w.window);
            g_display = d;
            QRV_InputCheckForKinetrope(d, w.window, Gflags.name);

            XEvent ev;
            QRV_InputRecord record{};
            QRV_InputDispatchStruct dispatch;
            QRV_InputInitDispatchStruct(&dispatch);
            dispatch.display = d;
            dispatch.xEvent = &ev;
            dispatch.record = &record;
            dispatch.waitMicroseconds = 1;
            dispatch.onMotion = QrvMotionEvent;
            dispatch.onButtonPress = QrvButtonPressEvent;
            dispatch.onButtonRelease = QrvButtonReleaseEvent;

            WinCbDrawInit();
            WinCbResize(Gflags.width, Gflags.height);
            StatePublisher state(d, w.window);
            while (!Gdone) {
                while (!Gdone && XPending(d)) {
                    XNextEvent(d, &ev);
                    if (QRV_InputIsKinetropeEvent(d, &ev, &record))
                        QRV_InputDispatch(&dispatch);
                    else
                        Handle(ev, w);
                }
                if (Gdone)
                    break;
                // Frames follow one another while something moves or changed;
                // a still scene waits for the next event.
                if (g_redraw || FrameMoving()) {
                    WinCbGetInput();
                    g_redraw = false;
                    WinCbUpdate();
                    SwapBuffers(w);
                    state.Update();
                } else {
                    state.Update();
                    pollfd p{ConnectionNumber(d), POLLIN, 0};
                    if (!XPending(d))
                        poll(&p, 1, -1);
                }
            }
            WinCbTerm();
            g_display = nullptr;
        }
    }
    // The connection ends with the process. Closing it here would unload the
    // GL driver before exit, and leak checkers could no longer name what the
    // driver keeps to the end.
    return status;
}
