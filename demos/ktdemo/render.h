// SPDX-License-Identifier: MIT
// Drawing a scene with OpenGL: lights, one display list per entity, and the
// corner-mark boxes that show the selection. Needs a current GL context.
#pragma once

#include "scene.h"

// Issues the GL calls of the entity's geometry (sorting it first if need be).
void grDrawEntity(grEntity& entity);
// Sets up the lights and compiles every display list; asks the viewer to
// exit and returns 0 when no display list ids can be had.
int grCreateDisplayLists(grScene* scene);
// Compiles the corner-mark box of min..max into the display list.
void grCreateSelection(int list, const grVec4& min, const grVec4& max, float len);
