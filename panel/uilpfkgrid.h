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

// Builds the grid as a form named `name` under the parent (placed by the
// caller). Activating key k (0 to 31) calls the callback with k; the
// pointer entering and leaving key k calls `pointed` with k, when given
// (UiLpfk_ButtonEH: the key's label in the tooltip lines).
void UiLpfkGrid_Construct(UiLpfkGrid* grid, Widget parent, const char* name, XtCallbackProc keyCallback,
                          int showRowNumbers, XtEventHandler pointed);
// Highlights row 0 to 5; -1 removes the highlight.
void UiLpfkGrid_SetHighlight(UiLpfkGrid* grid, int row);
// Each key's label of the configuration in force on its face.
void UiLpfkGrid_ShowLabels(UiLpfkGrid* grid);

// The first key (0 to 31) of a row.
int UiLpfk_RowStart(int row);
