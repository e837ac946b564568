// SPDX-License-Identifier: MIT
// Scene files ktdemo reads: a DXF drawing, a JnDv1 or JnDv2 polygon file,
// or, when no file can be read, the built-in pyramid. Each reader returns a
// new scene or none; its status and failure texts go to grLog.
#pragma once

#include "scene.h"

grScenePtr ReadDxf(const char* fileName, int invertNormals, int smoothNormals, int reverseOrder);
grScenePtr ReadJnDv1(const char* fileName);
grScenePtr ReadJnDv2(const char* fileName);
grScenePtr CreatePyramid();

// The DXF colour-index materials 0 to 256 (256: by layer, white).
constexpr int kDxfMaterials = 257;
void CreateMaterials(grMaterial* materials);
