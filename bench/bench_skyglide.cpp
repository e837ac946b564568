// SPDX-License-Identifier: MIT
// Frame time of skyglide's drawing at its window size on a private Xvfb
// (1024 x 768, so a window of 614 x 614): clearing, both line lists through
// the projection, the status lines, and a round trip so that the server has
// drawn everything. Goal: under 16 ms a frame, so that motion at the
// device's full rate (60 packets a second) is shown without lag.
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "harness.h"
#include "window.h"

using namespace skyglide;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 16.0;

struct View {
    const char* name;
    float eye[3];      // where the eye is
    float turnDegrees;  // about the vertical, from looking along -z
};

constexpr View kViews[] = {
    {"start view, over the edge of the city", {0, 100, 800}, 0},
    {"street level inside the city", {0, 20, 300}, 0},
    {"low over the corner, looking across", {-480, 5, 480}, -45},
};

void Place(Flight& f, const View& v)
{
    QRV_Matrix eye;
    QRV_MakeYRotationMatrix(eye, v.turnDegrees * 3.14159265f / 180);
    QRV_SetTranslationPartOfMatrix(eye, v.eye);
    QRV_InvertMatrix(f.worldToEye, eye);
}

// The segments a picture of the view draws.
int CountSegments(Glider& g)
{
    QRV_Matrix screen;
    ScreenMatrix(screen, g.persp, g.size);
    g.segments.count = 0;
    ProjectObject(g.city.bldg.data(), g.city.buniq, kBldgRecords, g.flight.worldToEye, screen, g.segments);
    ProjectObject(g.city.land.data(), g.city.luniq, kLandRecords, g.flight.worldToEye, screen, g.segments);
    return g.segments.count;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : 300;
    qrvtest::Xvfb x;
    Display* d = XOpenDisplay(x.display().c_str());
    if (!d) {
        fprintf(stderr, "bench_skyglide: no display\n");
        return 1;
    }
    auto g = std::make_unique<Glider>();
    OpenGlider(*g, d);
    XSync(d, False);
    printf("skyglide frame time, %d frames a case, window %d x %d:\n", frames, g->size, g->size);
    bool met = true;
    for (const View& v : kViews)
        for (int doubled : {0, 1}) {
            Place(g->flight, v);
            g->flight.settings.doubleBuffer = doubled;
            const int segments = CountSegments(*g);
            std::vector<double> ms;
            for (int i = -20; i < frames; i++) {
                auto t0 = Clock::now();
                UpdateScreen(*g);
                XSync(d, False);
                if (i >= 0)
                    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            std::sort(ms.begin(), ms.end());
            double mean = 0;
            for (double m : ms)
                mean += m / static_cast<double>(ms.size());
            const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
            // The median: a shared machine's scheduling shows in the tail, not the drawing.
            met = met && ms[ms.size() / 2] < kGoalMs;
            printf("  %-40s %-7s mean %.2f ms, median %.2f ms, 99th percentile %.2f ms (%d segments)\n", v.name,
                   doubled ? "double" : "single", mean, ms[ms.size() / 2], p99, segments);
        }
    printf("  goal: under %.0f ms a frame (median, every case): %s\n", kGoalMs, met ? "met" : "NOT met");
    CloseGlider(*g);
    XCloseDisplay(d);
    return 0;
}
