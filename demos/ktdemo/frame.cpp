// SPDX-License-Identifier: MIT
// The viewer's life: loading and framing the scene, the projection, and
// drawing a frame.
#include <GL/gl.h>
#include <GL/glu.h>

#include "frame.h"
#include "loaders.h"
#include "render.h"
#include "scenelog.h"
#include "toggles.h"
#include "winhooks.h"

// Null until WinCbDrawInit loads a scene and again after WinCbTerm; the input and navigation code
// check it before use.
grScenePtr Gscene;
// Set by WinExit; the front end's event loop stops as soon as it is nonzero.
int Gdone = 0;

namespace {

constexpr const char* kFallbackDxf = "ktgldemo.dxf";
constexpr const char* kFallbackJnD = "ktgldemo.dat";

grScenePtr ReadScene()
{
    const Settings& f = Gflags;
    switch (f.fileType) {
    // Only DXF reading takes the normal and order flags; an unknown type logs and returns nullptr,
    // which LoadScene treats like a missing file.
    case FILE_DXF: return ReadDxf(f.fileName, f.invertNormals, f.smoothNormals, f.reverseOrder);
    case FILE_JNDV1: return ReadJnDv1(f.fileName);
    case FILE_JNDV2: return ReadJnDv2(f.fileName);
    default: WinLogMessage("Uknown file type requested.\n"); return nullptr;
    }
}

// The file asked for, else the demo scenes in the working directory, else
// the pyramid.
grScenePtr LoadScene()
{
    grScenePtr scene = ReadScene();
    if (!scene)
        scene = ReadDxf(kFallbackDxf, Gflags.invertNormals, Gflags.smoothNormals, Gflags.reverseOrder);
    if (!scene)
        scene = ReadJnDv2(kFallbackJnD);
    if (!scene) {
        scene = CreatePyramid();
        // The pyramid comes with its own near and far planes of 1 and 10.
        Gflags.zNear = 1.0f;
        Gflags.zFar = 10.0f;
    }
    return scene;
}

// Converts to the 16-float layout glLoadMatrixf takes and loads it into the current matrix stack,
// which WinCbResize leaves at GL_MODELVIEW.
void LoadMatrix(const QRV_Matrix m)
{
    float gl[16];
    QRV_MatrixConvertToGL(gl, m);
    glLoadMatrixf(gl);
}

}  // namespace

int WinCbInit()
{
    grLog = WinLogMessage;
    Gdone = 0;
    // Clears every stored motion so the scene starts still; the function always returns 1.
    Ginput = FrameInput{};
    return 1;
}

void WinCbDrawInit()
{
    grLogf("Invert Normals: %s\n", Gflags.invertNormals ? "on" : "off");
    grLogf("Smooth Normals: %s\n", Gflags.smoothNormals ? "on" : "off");
    grLogf("Reverse Order: %s\n", Gflags.reverseOrder ? "on" : "off");
    Gscene = LoadScene();
    if (!Gscene) {
        WinLogMessage("Unable to find a scene, exiting.\n");
        WinExit();
        return;
    }
    const int count = Gscene->numEntities();
    // The valid range is 0 to count, count standing for the whole scene; with 3 entities a stored
    // 7 or -1 becomes 3.
    if (Gflags.selectedObject < 0 || Gflags.selectedObject > count)
        Gflags.selectedObject = count;
    grComputeExtents(Gscene.get());
    grComputeInitialView(Gscene.get(), Gflags.width, Gflags.height, Gflags.fov, &Gflags.zNear, &Gflags.zFar, 1);
    // When display lists cannot be built, the settings are not applied and the scene stays loaded.
    if (!grCreateDisplayLists(Gscene.get()))
        return;
    // Called with 0 here, as against 1 from the key and button handling in input.cpp; the scene
    // and its display lists exist by this point.
    ToggleDepthFunction(0);
    ToggleSmoothShading(0);
    ToggleKeepInView(0);
    ToggleBeeping(0);
    ToggleBackface(0);
    ToggleWireframe(0);
    ToggleLighting(0);
    ToggleAntialias(0);
    ToggleMotionMode(0);
    ToggleObject(0);
}

void WinCbResize(int width, int height)
{
    Gflags.width = width;
    Gflags.height = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect is taken in double, so 800 by 600 gives 1.333; the projection uses the planes
    // already in Gflags before grComputeInitialView is handed their addresses.
    gluPerspective(Gflags.fov, static_cast<double>(width) / height, Gflags.zNear, Gflags.zFar);
    grComputeInitialView(Gscene.get(), width, height, Gflags.fov, &Gflags.zNear, &Gflags.zFar, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void WinCbUpdate()
{
    FrameDraw();
    glFinish();
}

void FrameDraw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Gscene) {
        grScene& s = *Gscene;
        QRV_Matrix eye, m;
        // Points are row vectors, so each entity's matrix applies first, then the view, then the
        // camera.
        QRV_Mult44x44(eye, s.view, s.camera);
        const bool objectControl = Gflags.motionMode == 0;
        for (int i = 0; i < s.numEntities(); i++) {
            grEntity& e = s.entities[static_cast<size_t>(i)];
            QRV_Mult44x44(m, e.matrix, eye);
            LoadMatrix(m);
            glCallList(static_cast<GLuint>(e.displayList));
            // Selection outlines show only in object mode (motionMode 0), the mode in which moves
            // go to the selected entity.
            if (objectControl && Gflags.selectedObject == i)
                glCallList(static_cast<GLuint>(e.selectionList));
        }
        // A selection equal to the entity count stands for the whole scene, whose outline is drawn
        // with the eye matrix alone.
        if (objectControl && Gflags.selectedObject == s.numEntities()) {
            LoadMatrix(eye);
            glCallList(static_cast<GLuint>(s.selectionList));
        }
    }
}

void WinCbTerm()
{
    // After this, Motion, the resets and device buttons find no scene and do nothing.
    Gscene.reset();
}
