// SPDX-License-Identifier: MIT
// The viewer's toggles. Called with change 1, a toggle changes its setting
// (beeping when the new state is on, unless said otherwise); with 0 it only
// applies the setting. Each reports its state through the log hook and
// requests a redraw (beeping excepted).
#pragma once

void ToggleDepthFunction(int change);
void ToggleSmoothShading(int change);
void ToggleLighting(int change);
void ToggleKeepInView(int change);
void ToggleBeeping(int change);
void ToggleMotionMode(int change);
void ToggleObject(int change);
void ToggleBackface(int change);
void ToggleWireframe(int change);
void ToggleAntialias(int change);
