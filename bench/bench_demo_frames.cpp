// SPDX-License-Identifier: MIT
// Frame time of the drawing of ktpuzzle, ktvibes and ktsurfer at their
// default window sizes on a private Xvfb of 1024x768: each frame is drawn
// by the demo's own X front end and waited for with XSync, so the figure
// includes the server's work. Goal: under 16 ms a frame, so that motion at
// the device's full rate (60 packets a second) is shown without lag.
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "demowin.h"
#include "harness.h"
#include "puzzledraw.h"
#include "surferdraw.h"
#include "vibesdraw.h"

namespace {

constexpr double kGoalMs = 16.0;

Window MakeWindow(Display* d, int x, int y, int w, int h)
{
    const int s = DefaultScreen(d);
    const Window win = XCreateSimpleWindow(d, RootWindow(d, s), x, y, static_cast<unsigned>(w),
                                           static_cast<unsigned>(h), 1, BlackPixel(d, s), BlackPixel(d, s));
    XSelectInput(d, win, StructureNotifyMask);
    XMapWindow(d, win);
    XEvent ev;
    do
        XNextEvent(d, &ev);
    while (ev.type != MapNotify);
    return win;
}

// Milliseconds per frame over `frames` frames after a few to warm up.
double FrameMs(Display* d, int frames, const std::function<void(int)>& frame)
{
    for (int i = 0; i < 10; i++)
        frame(i);
    XSync(d, False);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++) {
        frame(i);
        XSync(d, False);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void Report(const char* name, int w, int h, double ms)
{
    printf("%-9s %4dx%-4d %7.3f ms per frame (goal: under %.0f ms) %s\n", name, w, h, ms, kGoalMs,
           ms < kGoalMs ? "ok" : "TOO SLOW");
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : 300;
    qrvtest::Xvfb x;
    Display* d = XOpenDisplay(x.display().c_str());
    if (!d) {
        fprintf(stderr, "cannot open %s\n", x.display().c_str());
        return 1;
    }
    const int s = DefaultScreen(d);
    const int rootW = DisplayWidth(d, s), rootH = DisplayHeight(d, s);

    {  // ktpuzzle: the scattered pieces while the cube spins
        const int side = static_cast<int>(0.8 * std::min(rootW, rootH));
        const Window w = MakeWindow(d, side / 4, side / 4, side, side);
        puzzle::Puzzle p;
        puzzle::Init(p, side, side);
        puzzle::ScatterEnd(p);
        puzzle::PuzzleX px;
        if (!puzzle::MakePuzzleX(d, w, side, px))
            return 1;
        Report("ktpuzzle", side, side, FrameMs(d, frames, [&](int) {
                   puzzle::SpinStep(p);
                   puzzle::Draw(px, p);
               }));
        XDestroyWindow(d, w);
    }
    {  // ktvibes: a loaded beam with its outlines, the window cleared each frame
        const int w = rootW - 200, h = rootH - 200;
        const Window win = MakeWindow(d, 100, 100, w, h);
        vibes::Vibes v;
        vibes::Init(v);
        vibes::VibesX vx = vibes::MakeVibesX(d, win);
        Report("ktvibes", w, h, FrameMs(d, frames, [&](int i) {
                   float m[7] = {300.0f * static_cast<float>(i % 7 - 3), 4000, 0, 0, 20000, 0, 16};
                   vibes::Motion(v, m);
                   vibes::Clock clock{0, 0};
                   vibes::FrameResult r = vibes::Frame(v, clock, 1.0);
                   r.clear = r.draw = true;
                   vibes::DrawFrame(vx, v, r);
               }));
        XDestroyWindow(d, win);
    }
    {  // ktsurfer: the patch and its mesh, a point moving each frame
        const int w = rootW - 200, h = rootH - 200;
        const Window win = MakeWindow(d, 100, 100, w, h);
        surfer::Surfer sf;
        surfer::Init(sf, w, h);
        surfer::SurferX sx = surfer::MakeSurferX(d, win);
        Report("ktsurfer", w, h, FrameMs(d, frames, [&](int i) {
                   float m[7] = {0, static_cast<float>(i % 2 ? 5 : -5), 0, 0, 0, 0, 16};
                   surfer::Motion(sf, m);
                   surfer::Redraw(sx, sf);
               }));
        XDestroyWindow(d, win);
    }
    XCloseDisplay(d);
    return 0;
}
