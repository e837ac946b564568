// SPDX-License-Identifier: MIT
#include "toggles.h"

#include <GL/gl.h>
#include <algorithm>

#include "frame.h"
#include "render.h"
#include "winhooks.h"

namespace {

// Each Toggle function advances its Gflags setting when change is non-zero, then applies the
// current value to the OpenGL state where it has one. Most of them log the value and ask for a
// redraw. With change zero a function only reapplies and reports, which brings the GL state in
// line with Gflags. Settings that cycle wrap around, and the multi-valued ones reset a value out
// of range before any table is indexed with it.
constexpr GLenum kDepthFunctions[4] = {GL_LESS, GL_LEQUAL, GL_GEQUAL, GL_GREATER};
constexpr const char* kDepthTexts[4] = {"Depth Function: LESS\n", "Depth Function: LEQUAL\n",
                                        "Depth Function: GEQUAL\n", "Depth Function: GREATER\n"};
constexpr GLenum kSmoothing[3] = {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH};
constexpr GLenum kSmoothingHints[3] = {GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT};

// Turns an on/off setting over, beeping when it comes on.
void Flip(int& setting)
{
    setting = setting ? 0 : 1;
    if (setting)
        WinBeep();
}

void Enable(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

int EntityCount()
{
    return Gscene ? Gscene->numEntities() : 0;
}

}  // namespace

void ToggleDepthFunction(int change)
{
    int& v = Gflags.depthFunction;
    if (change) {
        // Cycles 0, 1, 2, 3, 0; a value outside 0 to 3 turns the depth test off, reports None and
        // is reset to 0 for the next call.
        v = v >= 3 ? 0 : v + 1;
        WinBeep();
    }
    if (v >= 0 && v <= 3) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(kDepthFunctions[v]);
        WinLogMessage(kDepthTexts[v]);
    } else {
        glDisable(GL_DEPTH_TEST);
        v = 0;
        WinLogMessage("Depth Function: None\n");
    }
    WinRedraw();
}

void ToggleSmoothShading(int change)
{
    if (change)
        Flip(Gflags.smoothShading);
    glShadeModel(Gflags.smoothShading ? GL_SMOOTH : GL_FLAT);
    if (Gflags.smoothShading)
        WinLogMessage("Shading: Smooth\n");
    WinRedraw();
}

void ToggleLighting(int change)
{
    if (change)
        Flip(Gflags.lighting);
    // At most three lights are enabled, GL_LIGHT0 to GL_LIGHT2; turning lighting off disables only
    // GL_LIGHTING, not the single lights.
    const size_t lights = Gscene ? std::min<size_t>(Gscene->lights.size(), 3) : 0;
    Enable(GL_LIGHTING, Gflags.lighting && lights > 0);
    for (size_t i = 0; Gflags.lighting && i < lights; i++)
        glEnable(GL_LIGHT0 + static_cast<GLenum>(i));
    WinLogMessage(Gflags.lighting ? "Lighting: On\n" : "Lighting: Off\n");
    WinRedraw();
}

void ToggleKeepInView(int change)
{
    if (change)
        Flip(Gflags.keepInView);
    WinLogMessage(Gflags.keepInView ? "Keep In View: on\n" : "Keep In View: off\n");
    WinRedraw();
}

void ToggleBeeping(int change)
{
    if (change)
        Flip(Gflags.beep);
    WinLogMessage(Gflags.beep ? "Beeping: on\n" : "Beeping: off\n");
}

void ToggleMotionMode(int change)
{
    int& v = Gflags.motionMode;
    if (change) {
        v = v == 0 ? 1 : 0;
        WinBeep();
    }
    if (v != 0 && v != 1)
        v = 0;
    WinLogMessage(v ? "Eyepoint Control\n" : "Object Control\n");
    WinRedraw();
}

void ToggleObject(int change)
{
    int& v = Gflags.selectedObject;
    const int count = EntityCount();
    if (change) {
        // The values 0 to count - 1 pick an entity and count picks the whole scene; for example,
        // with three entities 3 wraps to 0, and an unchosen -1 becomes 0.
        v = (v + 1) % (count + 1);
        WinBeep();
    }
    // Without a change, a negative or too large value selects the whole scene.
    if (v < 0 || v > count)
        v = count;
    if (v == count && Gscene) {
        // The whole scene: its extents follow the entities' placements.
        grComputeExtents(Gscene.get());
        // The last argument 0 keeps the current view; only initialView and the depth range are
        // updated.
        grComputeInitialView(Gscene.get(), Gflags.width, Gflags.height, Gflags.fov, &Gflags.zNear, &Gflags.zFar, 0);
        if (Gscene->selectionList)
            grCreateSelection(Gscene->selectionList, Gscene->minCorner, Gscene->maxCorner, 0.1f * Gscene->size);
    }
    WinRedraw();
}

void ToggleBackface(int change)
{
    if (change)
        Flip(Gflags.cullBackFaces);
    Enable(GL_CULL_FACE, Gflags.cullBackFaces);
    if (Gflags.cullBackFaces)
        glCullFace(GL_BACK);
    WinLogMessage(Gflags.cullBackFaces ? "Back Face Culling: On\n" : "Back Face Culling: Off\n");
    WinRedraw();
}

void ToggleWireframe(int change)
{
    if (change)
        Flip(Gflags.wireframe);
    glPolygonMode(GL_FRONT_AND_BACK, Gflags.wireframe ? GL_LINE : GL_FILL);
    WinLogMessage(Gflags.wireframe ? "Wireframe: On\n" : "Wireframe: Off (Fill)\n");
    WinRedraw();
}

void ToggleAntialias(int change)
{
    int& v = Gflags.antialias;
    if (change) {
        v = v >= 2 ? 0 : v + 1;
        // Turning antialiasing off does not beep, unlike the other cycles.
        if (v)
            WinBeep();
    }
    // Clamping before the loop keeps kTexts[v] in range.
    if (v != 1 && v != 2)
        v = 0;
    for (size_t i = 0; i < 3; i++) {
        Enable(kSmoothing[i], v != 0);
        if (v)
            glHint(kSmoothingHints[i], v == 1 ? GL_FASTEST : GL_NICEST);
    }
    static constexpr const char* kTexts[3] = {"Antialiasing: Off\n", "Antialiasing: Fast\n", "Antialiasing: Nice\n"};
    WinLogMessage(kTexts[v]);
    WinRedraw();
}
