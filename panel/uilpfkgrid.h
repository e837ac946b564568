// SPDX-License-Identifier: MIT
// The grid of the 32 LPFK keys in six rows of 4, 6, 6, 6, 6 and 4, which
// every LPFK screen shows.
#pragma once

#include <X11/Intrinsic.h>

inline constexpr int LPFK_ROWS = 6;
inline constexpr int LPFK_GRID_KEYS = 32;

struct UiLpfkGrid {
    Widget form;
    Widget rows[LPFK_ROWS];
    Widget keys[LPFK_GRID_KEYS];
    Widget numbers[LPFK_ROWS];  // the row numbers, null when not shown
    int highlighted;            // the highlighted row, -1 for none
};

// What the keys do besides calling the key callback.
enum UiLpfkGridMode {
    UI_LPFK_GRID_PLAIN,  // nothing more
    UI_LPFK_GRID_TIPS,   // pointing at a key shows its label in the tooltip lines
};

// Builds the grid as a form named `name` under the parent (placed by the
// caller). Activating key k (0 to 31) calls the callback with k.
void UiLpfkGrid_Construct(UiLpfkGrid* grid, Widget parent, const char* name, XtCallbackProc keyCallback,
                          int showRowNumbers, int mode);
// Highlights row 0 to 5; -1 removes the highlight.
void UiLpfkGrid_SetHighlight(UiLpfkGrid* grid, int row);
// Each key's label of the configuration in force on its face.
void UiLpfkGrid_ShowLabels(UiLpfkGrid* grid);

// The first key (0 to 31) of a row.
int UiLpfk_RowStart(int row);
