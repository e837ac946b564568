// SPDX-License-Identifier: MIT
// Turning motion into changes of the scene's view, an entity's placement
// or the eye point, and the resets.
#include "frame.h"
#include "winhooks.h"

namespace {

// m becomes m × T; with points as row vectors, the shift happens after everything m already does.
void Translate(QRV_Matrix m, const float t[3])
{
    QRV_Matrix tm;
    QRV_MakeTranslationMatrix(tm, t);
    QRV_Mult44x44(m, m, tm);
}

bool WholeScene()
{
    // A selection at or above the entity count means the whole scene; callers make sure Gscene is
    // set first.
    return Gflags.selectedObject >= Gscene->numEntities();
}

}  // namespace

int Motion_KeepInClipVolume(float p[3], float fov, float aspect, float zNear, float zFar)
{
    return QRV_KeepInClipVolume(p, fov, aspect, zNear, zFar);
}

void MotionObject(const float t[3], const float r[3], QRV_Matrix M, const float c[3], const QRV_Matrix V)
{
    QRV_Matrix Vi;
    QRV_InvertMatrix(Vi, V);
    QRV_Vector tm, rm;  // the motion in M's output axes
    // Points map as eye = p × V, so multiplying eye-axis vectors by the 3 × 3 part of V's inverse
    // gives them in M's output axes, without translation.
    QRV_Mult13x33(tm, t, Vi);
    QRV_Mult13x33(rm, r, Vi);
    Translate(M, tm);

    // The centre is taken through M and V to eye space and pushed into the view volume; the
    // difference, mapped back to M's output axes, becomes a further shift so the centre ends where
    // the clamp put it.
    if (Gflags.keepInView == 1) {
        QRV_Vector world, eye;
        QRV_Mult14x44(world, c, M);
        QRV_Mult14x44(eye, world, V);
        QRV_Vector kept = {eye[0], eye[1], eye[2]};
        const float aspect = static_cast<float>(Gflags.width) / static_cast<float>(Gflags.height);
        if (Motion_KeepInClipVolume(kept, Gflags.fov, aspect, Gflags.zNear, Gflags.zFar)) {
            QRV_Vector back = {kept[0] - eye[0], kept[1] - eye[1], kept[2] - eye[2]}, d;
            QRV_Mult13x33(d, back, Vi);
            Translate(M, d);
        }
    }

    // Turn about the object's centre where it now is.
    QRV_Vector q, minusQ;
    // q is the centre after all shifts, so M × T(-q) × R × T(q) moves it to the origin, turns, and
    // moves it back: the object spins where it now stands.
    QRV_Mult14x44(q, c, M);
    minusQ[0] = -q[0], minusQ[1] = -q[1], minusQ[2] = -q[2];
    QRV_Matrix turn;
    QRV_ArbitraryAxisToMatrix(turn, rm, 1.0f);
    Translate(M, minusQ);
    QRV_Mult44x44(M, M, turn);
    Translate(M, q);
}

void MotionEyepoint(const float t[3], const float r[3], QRV_Matrix E, const QRV_Matrix P)
{
    QRV_Matrix Pi, turn;
    // t and r come in P's output axes and are mapped back through P's inverse.
    QRV_InvertMatrix(Pi, P);
    QRV_Vector tp, rp;
    QRV_Mult13x33(tp, t, Pi);
    QRV_Mult13x33(rp, r, Pi);
    QRV_ArbitraryAxisToMatrix(turn, rp, 1.0f);
    // The turn is about the origin of E's output space and also turns E's translation row; this
    // step's shift is then added to row 3 unturned.
    QRV_Mult44x44(E, E, turn);
    E[3][0] += tp[0], E[3][1] += tp[1], E[3][2] += tp[2];
}

void Motion(const float t[3], const float r[3])
{
    if (!Gscene)
        return;
    grScene& s = *Gscene;
    if (Gflags.motionMode == 0) {
        // A negative selection counts as the whole scene and is stored as the entity count.
        if (Gflags.selectedObject < 0)
            Gflags.selectedObject = s.numEntities();
        if (WholeScene()) {
            // The whole scene moves relative to the camera, while an entity moves relative to the
            // view.
            MotionObject(t, r, s.view, s.center.data(), s.camera);
            // Each inverse is recomputed right after its matrix changes, so the pair stays in step
            // for the code that reads them.
            QRV_InvertMatrix(s.viewInverse, s.view);
        } else {
            grEntity& e = s.entities[static_cast<size_t>(Gflags.selectedObject)];
            MotionObject(t, r, e.matrix, e.center.data(), s.view);
            QRV_InvertMatrix(e.inverse, e.matrix);
        }
    } else {
        // Eye mode negates the motion, since moving the eye one way makes the scene appear to move
        // the other.
        const float mt[3] = {-t[0], -t[1], -t[2]}, mr[3] = {-r[0], -r[1], -r[2]};
        MotionEyepoint(mt, mr, s.view, s.camera);
        QRV_InvertMatrix(s.viewInverse, s.view);
    }
    WinRedraw();
}

void MotionResetView()
{
    if (!Gscene)
        return;
    grScene& s = *Gscene;
    // Only object mode with an entity selected restores that entity; eye mode or a whole-scene
    // selection restores the view.
    if (Gflags.motionMode == 0 && Gflags.selectedObject >= 0 && !WholeScene()) {
        grEntity& e = s.entities[static_cast<size_t>(Gflags.selectedObject)];
        QRV_CopyMatrix(e.matrix, e.initialMatrix);
        QRV_InvertMatrix(e.inverse, e.matrix);
    } else {
        QRV_CopyMatrix(s.view, s.initialView);
        QRV_InvertMatrix(s.viewInverse, s.view);
    }
    WinBeep();
    WinRedraw();
}

void ResetEverything()
{
    if (!Gscene)
        return;
    grScene& s = *Gscene;
    for (grEntity& e : s.entities) {
        QRV_CopyMatrix(e.matrix, e.initialMatrix);
        QRV_InvertMatrix(e.inverse, e.matrix);
    }
    grComputeExtents(&s);
    // The view is framed again with last argument 1, as WinCbDrawInit does, rather than the 0 that
    // WinCbResize passes.
    grComputeInitialView(&s, Gflags.width, Gflags.height, Gflags.fov, &Gflags.zNear, &Gflags.zFar, 1);
    WinBeep();
    WinRedraw();
}
