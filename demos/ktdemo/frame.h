// SPDX-License-Identifier: MIT
// ktdemo's window-system-neutral frame: the scene in use, the reaction to
// keys, mouse, device motion and buttons, and the navigation that turns
// motion into changes of the scene's matrices. The front end calls the
// WinCb functions; the frame calls back through winhooks.h.
#pragma once

#include "scene.h"
#include "settings.h"

extern grScenePtr Gscene;
extern int Gdone;

// Motion in effect, frame after frame, until the next pointer event or
// device message replaces it.
struct FrameInput {
    int mouseState = 0;  // 0 no drag, 1 pan, 2 rotate, 3 depth
    int lastX = 0, lastY = 0, lastDrag = 0;
    float mouseTrans[3] = {0, 0, 0}, mouseRot[3] = {0, 0, 0};
    float ktTrans[3] = {0, 0, 0}, ktRot[3] = {0, 0, 0};
};
extern FrameInput Ginput;

// Key codes the front end passes: Escape 0, "1".."9" 1..9, "0" 10,
// "a".."z" 11..36, "A".."Z" 37..62.
constexpr int kKeyEscape = 0;
constexpr int FrameKey(char c)
{
    return c >= '1' && c <= '9' ? c - '0' : c == '0' ? 10 : c >= 'a' && c <= 'z' ? 11 + (c - 'a') : 37 + (c - 'A');
}

int WinCbInit();
// Reads the scene (falling back to ktgldemo.dxf, ktgldemo.dat and the
// pyramid), frames it, compiles it and applies every setting once.
void WinCbDrawInit();
void WinCbResize(int width, int height);
// Draws a frame and waits until GL has finished it.
void WinCbUpdate();
// Issues a frame's drawing without waiting.
void FrameDraw();
void WinCbTerm();

void WinCbKeyPress(int code);
void WinCbKeyRelease(int code);
void WinCbMousePress(int button);
void WinCbMouseRelease(int button);
void WinCbMouseMove(int x, int y);
void WinCbKtMotion(float tx, float ty, float tz, float rx, float ry, float rz);
void WinCbKtButtonPress(int button);
void WinCbKtButtonRelease(int button);
// Applies the motion in effect, once per frame.
void WinCbGetInput();
// True while some motion is in effect.
bool FrameMoving();

// ---- navigation ----
void Motion(const float t[3], const float r[3]);
// Moves placement M by t and turns it by r about the point c (in M's own
// coordinates); V follows M on the way to the eye, and t and r are in eye axes.
void MotionObject(const float t[3], const float r[3], QRV_Matrix M, const float c[3], const QRV_Matrix V);
void MotionEyepoint(const float t[3], const float r[3], QRV_Matrix E, const QRV_Matrix P);
// Moves an eye-space point into the view volume; 1 when a far or side plane moved it.
int Motion_KeepInClipVolume(float p[3], float fov, float aspect, float zNear, float zFar);
void MotionResetView();
void ResetEverything();
