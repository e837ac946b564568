// SPDX-License-Identifier: MIT
// The X front end of the cube puzzle: the drawing pixmap, the colours and
// one picture.
#pragma once

#include <X11/Xlib.h>

#include "puzzle.h"

namespace puzzle {

struct PuzzleX {
    Display* d = nullptr;
    Window w = 0;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    unsigned long white = 0, black = 0;
    unsigned long shade[kPieces][kShades] = {};
};

// The pixmap of the window's size and the colours: from the default
// colormap, or from a colormap of the window's own when that is full.
// false when neither has room.
bool MakePuzzleX(Display* d, Window w, int size, PuzzleX& x);
// Renders the puzzle into the pixmap and copies it to the window.
void Draw(PuzzleX& x, Puzzle& p);

}  // namespace puzzle
