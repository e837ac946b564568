// SPDX-License-Identifier: MIT
// ktdemo's figures, printed:
// - frames per second for a generated scene of 100,000 triangles (ten
//   tori, one DXF layer each, in bands of colour) in an 800 x 600 window
//   under Mesa on a private Xvfb, with the display lists the viewer builds,
//   the scene turning a little every frame; and the time per frame split into
//   the scene traversal (the frame's motion and the matrices it changes) and
//   GL, itself split into the display-list calls (where Mesa transforms the
//   vertices) and the rest until the picture is finished and swapped;
// - the load speed of a generated 10 MB DXF file through ReadDxf, parsing
//   and building the scene (goal: at least 20 MB/s).
#include <GL/glx.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame.h"
#include "glxwindow.h"
#include "harness.h"
#include "loaders.h"
#include "winhooks.h"

using Clock = std::chrono::steady_clock;

void WinShowHelp() {}
void WinRedraw() {}
void WinExit()
{
    Gdone = 1;
}
void WinLogMessage(const char*) {}
void WinBeep() {}

namespace {

constexpr double kLoadGoalMBs = 20.0;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Point(std::string& out, int k, float x, float y, float z)
{
    char s[96];
    snprintf(s, sizeof s, "%d\n%.6f\n%d\n%.6f\n%d\n%.6f\n", 10 + k, static_cast<double>(x), 20 + k,
             static_cast<double>(y), 30 + k, static_cast<double>(z));
    out += s;
}

// A torus of rings x segments quads, each two three-cornered faces, on its
// own layer, coloured in bands; placed at (cx, 0, cz).
void Torus(std::string& out, int layer, int rings, int segments, float cx, float cz)
{
    auto at = [&](int i, int j, float& x, float& y, float& z) {
        const float u = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(rings);
        const float v = 2 * 3.14159265f * static_cast<float>(j) / static_cast<float>(segments);
        x = cx + (10 + 3 * std::cos(v)) * std::cos(u);
        y = 3 * std::sin(v);
        z = cz + (10 + 3 * std::cos(v)) * std::sin(u);
    };
    const std::string head = "0\n3DFACE\n8\nT" + std::to_string(layer) + "\n62\n";
    for (int i = 0; i < rings; i++)
        for (int j = 0; j < segments; j++) {
            float p[4][3];
            at(i, j, p[0][0], p[0][1], p[0][2]);
            at(i + 1, j, p[1][0], p[1][1], p[1][2]);
            at(i + 1, j + 1, p[2][0], p[2][1], p[2][2]);
            at(i, j + 1, p[3][0], p[3][1], p[3][2]);
            const std::string colour = std::to_string(10 + 10 * (i * 24 / rings));
            for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                out += head + colour + "\n";
                for (int k = 0; k < 4; k++)
                    Point(out, k, p[tri[std::min(k, 2)]][0], p[tri[std::min(k, 2)]][1], p[tri[std::min(k, 2)]][2]);
            }
        }
}

// A DXF file of tori until it holds the given number of triangles.
std::string Scene(int triangles, int perTorus)
{
    std::string s = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    const int tori = (triangles + perTorus - 1) / perTorus;
    for (int t = 0; t < tori; t++)
        s += "0\nLAYER\n2\nT" + std::to_string(t) + "\n62\n" + std::to_string(1 + t % 7) + "\n";
    s += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const int side = static_cast<int>(std::ceil(std::sqrt(tori)));
    for (int t = 0; t < tori; t++) {
        const int rings = perTorus / 2 / 50;
        Torus(s, t, rings, 50, static_cast<float>(30 * (t % side)), static_cast<float>(30 * (t / side)));
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

void FrameRate(const std::string& path, int frames)
{
    qrvtest::Xvfb x;
    Display* d = XOpenDisplay(x.display().c_str());
    if (!d) {
        fprintf(stderr, "cannot open %s\n", x.display().c_str());
        exit(1);
    }
    Gflags = DefaultSettings();
    Gflags.width = 800;
    Gflags.height = 600;
    Gflags.fileType = FILE_DXF;
    snprintf(Gflags.fileName, sizeof Gflags.fileName, "%s", path.c_str());
    WinCbInit();
    GlWindow w;
    if (const char* failure = CreateOpenGLWindow(w, d, 800, 600)) {
        fputs(failure, stderr);
        exit(1);
    }
    XMapWindow(d, w.window);
    XSync(d, False);
    const auto loadStart = Clock::now();
    WinCbDrawInit();
    const double compile = Seconds(Clock::now() - loadStart);
    WinCbResize(800, 600);
    size_t triangles = 0;
    for (const grEntity& e : Gscene->entities)
        for (const grPrimitive& p : e.primitives)
            triangles += p.type == GR_TRIANGLES ? p.points.size() / 3 : 0;

    WinCbKtMotion(0, 0, 0, 5, 20, 0);  // the scene turns a little every frame
    double traversal = 0, calls = 0, finish = 0;
    auto frame = [&] {
        const auto t0 = Clock::now();
        WinCbGetInput();
        const auto t1 = Clock::now();
        FrameDraw();
        const auto t2 = Clock::now();
        glFinish();
        glXSwapBuffers(d, w.window);
        glFinish();
        const auto t3 = Clock::now();
        traversal += Seconds(t1 - t0);
        calls += Seconds(t2 - t1);
        finish += Seconds(t3 - t2);
    };
    for (int i = 0; i < 5; i++)
        frame();
    traversal = calls = finish = 0;
    for (int i = 0; i < frames; i++)
        frame();
    const double total = traversal + calls + finish;
    printf("scene: %zu triangles in %d entities, 800 x 600, %s\n", triangles, Gscene->numEntities(),
           reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    printf("  loading and compiling the display lists: %.2f s\n", compile);
    printf("  %.1f frames per second over %d frames: %.2f ms a frame\n", frames / total, frames, 1000 * total / frames);
    printf("    scene traversal (motion and matrices):       %.3f ms\n", 1000 * traversal / frames);
    printf("    GL: %.2f ms, of which\n", 1000 * (calls + finish) / frames);
    printf("      display-list calls (vertex work):          %.2f ms\n", 1000 * calls / frames);
    printf("      rasterising until finished, and the swap:  %.2f ms\n", 1000 * finish / frames);
    WinCbTerm();
}

void LoadSpeed(const std::string& path, size_t bytes)
{
    double best = 1e9;
    size_t primitives = 0;
    for (int i = 0; i < 5; i++) {
        const auto t0 = Clock::now();
        grScenePtr s = ReadDxf(path.c_str(), 0, 0, 0);
        best = std::min(best, Seconds(Clock::now() - t0));
        primitives = 0;
        for (const grEntity& e : s->entities)
            primitives += e.primitives.size();
    }
    const double mbs = static_cast<double>(bytes) / 1e6 / best;
    printf("DXF load: %.1f MB, %zu primitives in %.3f s: %.1f MB/s (goal: at least %.0f MB/s) %s\n",
           static_cast<double>(bytes) / 1e6, primitives, best, mbs, kLoadGoalMBs, mbs >= kLoadGoalMBs ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : 100;
    qrvtest::TempDir dir;

    const std::string scene = dir / "triangles.dxf";
    qrvtest::WriteFile(scene, Scene(100000, 10000));
    FrameRate(scene, frames);

    std::string big = Scene(60000, 6000);
    qrvtest::WriteFile(dir / "big.dxf", big);
    LoadSpeed(dir / "big.dxf", big.size());
    return 0;
}
