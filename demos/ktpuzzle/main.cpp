// SPDX-License-Identifier: MIT
// ktpuzzle: a cube puzzle of seven pieces, picked with the mouse and moved
// with the Kinetrope.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "demowin.h"
#include "puzzledraw.h"
#include "qrvinput.h"
#include "qrvprogram.h"

using namespace puzzle;

namespace {

constexpr double kAnimationSeconds = 0.5;  // the spin and the scatter
constexpr int kWaitMicroseconds = 2000;

// The input callbacks ignore their last argument and reach the game and the window through these
// globals.
Puzzle game;
PuzzleX screen;

void TraceState()
{
    if (!demowin::Tracing())
        return;
    // One trace line per redraw: the selected piece (-1 for none), then each piece's translation
    // row.
    std::string line = "state selected " + std::to_string(Selected(game));
    for (int i = 0; i < kPieces; i++) {
        char piece[80];
        snprintf(piece, sizeof piece, " %.2f,%.2f,%.2f", game.obj_to_world[i][3][0], game.obj_to_world[i][3][1],
                 game.obj_to_world[i][3][2]);
        line += piece;
    }
    demowin::Trace("%s", line.c_str());
}

void Ask(Display* d, demowin::Request r)
{
    if (r == demowin::kNothing)
        return;
    // Every request other than kNothing beeps; kBeepRezero also rezeroes the device.
    QRV_InputBeep(d, "cC");
    if (r == demowin::kBeepRezero)
        QRV_InputRezero(d);
}

int QrvMotionEvent(Display*, float* m, void*)
{
    // m holds the device's values, which Motion may zero and scale in place.
    Motion(game, m);
    return 0;
}

int QrvButtonPressEvent(Display* d, int button, void*)
{
    Ask(d, PressButton(game, button));
    // Traced after every press, whatever the button, so changes to the settings can be followed.
    demowin::Trace("settings trans %d rot %d filter %d keep %d sensitivity %g", game.Qrv_TransAllowed,
                   game.Qrv_RotAllowed, game.Qrv_SingleAxisFilter, game.Qrv_KeepInClip, game.Qrv_Sensitivity);
    return 0;
}

int QrvButtonReleaseEvent(Display* d, int button, void*)
{
    Ask(d, ReleaseButton(game, button));
    return 0;
}

// Events that end a dispatch are those the game itself handles.
int KtHandleOtherEvent(Display*, XEvent* ev, void*)
{
    switch (ev->type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case Expose:
    case DestroyNotify: return 0;
    default: return 1;
    }
}

void Show()
{
    Draw(screen, game);
    XSync(screen.d, False);
}

// Runs one frame after another for the animation's time.
template <typename Step>
void Animate(Step step)
{
    // Each step gets the time since the previous frame; the first step gets 0, because previous
    // starts equal to start.
    const double start = demowin::TimeOfDay();
    double previous = start;
    // At least one frame always runs, since now starts at start, and frames follow one another as
    // fast as they can be drawn.
    for (double now = start; now - start < kAnimationSeconds; now = demowin::TimeOfDay()) {
        step(now - previous);
        previous = now;
        Show();
    }
}

void Dance()
{
    SpinBegin(game);
    // SpinStep ignores the time, so how far the cube turns depends on how many frames fit into
    // kAnimationSeconds.
    Animate([](double) { SpinStep(game); });
    // The view is put back after the spin, so play always starts from the unturned view.
    ResetView(game);
}

void StartGame()
{
    // The scatter moves by elapsed time, so slow frames take bigger steps; ScatterEnd then sets
    // every piece exactly on its target.
    Animate([](double dt) { ScatterStep(game, dt); });
    ScatterEnd(game);
}

// Every piece in turn goes home, a second apart.
void ShowSolution()
{
    for (int i = 0; i < kPieces; i++) {
        ShowHome(game, i);
        Show();
        const timespec second{1, 0};
        // The pause blocks the event loop, so any input during the solution waits until all pieces
        // are home.
        nanosleep(&second, nullptr);
    }
}

// A key or mouse event; true when the picture changed.
bool HandleEvent(XEvent& ev)
{
    switch (ev.type) {
    case KeyPress: {
        const KeySym key = demowin::KeyOf(ev);
        // The solution leaves every piece home, so the Solved check in PlayGame then ends the game
        // as won.
        if (key == XK_s || key == XK_S) {
            ShowSolution();
            return true;
        }
        // ShiftKey counts the shift keys held down; the release below never lets it fall under
        // zero, even after a release whose press was not seen.
        if (key == XK_Shift_L || key == XK_Shift_R)
            game.ShiftKey++;
        return false;
    }
    case KeyRelease: {
        const KeySym key = demowin::KeyOf(ev);
        if (key == XK_Escape)
            exit(0);
        if (key == XK_Shift_L || key == XK_Shift_R)
            game.ShiftKey = std::max(0, game.ShiftKey - 1);
        return false;
    }
    case ButtonRelease:
        // Only the left button picks, and it does so on release.
        if (ev.xbutton.button != Button1)
            return false;
        Pick(game, ev.xbutton.x, ev.xbutton.y);
        return true;
    case Expose: return true;
    case DestroyNotify:
        // Closing the window ends both this game and the replay loop in main.
        game.done = 1;
        game.PlayAgain = 0;
        return false;
    default: return false;
    }
}

void PlayGame(QRV_InputDispatchStruct& dispatch, QRV_InputRecord& record)
{
    XEvent& ev = *dispatch.xEvent;
    bool changed = true;
    demowin::Trace("play");
    while (!game.done) {
        // The picture is redrawn only when the queue is empty, so a burst of events gives a single
        // frame.
        if (!XPending(screen.d) && changed) {
            Draw(screen, game);
            XFlush(screen.d);
            TraceState();
            changed = false;
        }
        XNextEvent(screen.d, &ev);
        // Kinetrope events go through the dispatch callbacks and the rest go to HandleEvent; the
        // "|| changed" keeps an undrawn change pending across events that change nothing.
        if (QRV_InputIsKinetropeEvent(screen.d, &ev, &record))
            changed = QRV_InputDispatch(&dispatch) || changed;
        else
            changed = HandleEvent(ev) || changed;
        // A win ends play, and main then plays the spin once more.
        if (!game.done && Solved(game)) {
            game.Winner = 1;
            game.done = 1;
            demowin::Trace("solved");
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // "-l" and a number are accepted and change nothing.
    qrv::AnswerHelpAndVersion(argc, argv, "ktpuzzle", std::string("Usage: ") + argv[0] + " [-l <n>]\n");
    Display* d = demowin::OpenDisplay();
    if (!d) {
        fprintf(stderr, "%s: Could not open X Display\n", argv[0]);
        return 1;
    }
    const int s = DefaultScreen(d);
    // The window is a square 0.8 times the screen's shorter side, placed a quarter of that side
    // from the corner.
    const int side = static_cast<int>(0.8 * std::min(DisplayWidth(d, s), DisplayHeight(d, s)));
    const Window w = demowin::CreateWindow(
        d, {"ktpuzzle", "KtPuzzle", "KTpuzzle", side / 4, side / 4, static_cast<unsigned>(side),
            static_cast<unsigned>(side), 1, BlackPixel(d, s),
            KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask});
    if (!MakePuzzleX(d, w, side, screen)) {
        fputs("Can't allocate colors, exiting\n", stderr);
        exit(-1);
    }
    if (!QRV_InputCheckForKinetrope(d, w, "ktpuzzle")) {
        fputs("Fatal Error: No kinetrope present!\n", stdout);
        return 1;
    }

    XEvent ev;
    // ev and record belong to main, and the dispatch reaches them by pointer for as long as games
    // run.
    QRV_InputRecord record{};
    QRV_InputDispatchStruct dispatch;
    QRV_InputInitDispatchStruct(&dispatch);
    dispatch.display = d;
    dispatch.xEvent = &ev;
    dispatch.record = &record;
    dispatch.waitMicroseconds = kWaitMicroseconds;
    dispatch.onMotion = QrvMotionEvent;
    dispatch.onButtonPress = QrvButtonPressEvent;
    dispatch.onButtonRelease = QrvButtonReleaseEvent;
    dispatch.onOtherEvent = KtHandleOtherEvent;

    Init(game, side, side);
    // DestroyNotify clears PlayAgain; button 9 only sets done, so after it a new game begins.
    while (game.PlayAgain) {
        Reset(game);
        Dance();
        StartGame();
        PlayGame(dispatch, record);
        if (game.Winner)
            Dance();
    }
    XCloseDisplay(d);
    return 0;
}
