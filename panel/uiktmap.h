// SPDX-License-Identifier: MIT
// The Button Mapping screen (screen 1): one option menu per device button,
// for the primary map and for the shifted map, offering every built-in and
// custom function and "None". The LPFK Button Mapping screen builds its
// panels with the same routines.
#pragma once

#include <X11/Intrinsic.h>

#include <array>
#include <string>
#include <vector>

inline constexpr int UI_MAP_ROWS = 12;     // buttons 1 to 9, A, B, C
inline constexpr int UI_MAP_ENTRIES = 24;  // the rows of both layers

// One mapping panel: the twelve buttons of one layer, in three columns
// (1 to 6, 7 to 9, A to C) with a separator and two headings.
struct UiKtMapPanel {
    Widget form;        // the form it is built in; the owner sets it
    int shifted;        // 1: the shifted layer (entries 13 to 24)
    int lpfk;           // 1: the LPFK variant (buttons 7 to 9 and B only)
    Widget header;      // "Primary Mapping" or "Shifted Mapping"
    Widget column[3];   // rows of 1 to 6 (none in the LPFK variant), 7 to 9, A to C
    Widget separator;
    Widget heading[2];  // under columns 1 and 2
    Widget menu[UI_MAP_ROWS];
};

void UiKtMapConstruct(Widget form);
// Refreshes the screen: rebuilds its menus when the function lists or maps
// changed since they were built, then sets the rows' sensitivity and the
// arrangement for the hand.
void UiKtMapUpdate();

// Rebuilds the menus of both panels at once from the function lists in
// force. A screen that adds, renames or removes a function (the Custom
// Functions screen) needs only advance syncCounter (UdUi_UpdateSyncFlag):
// this screen then rebuilds on its next update. Call this to have every
// menu offer the new list at once.
void UiKtMap_MakePulldowns();

// The 24 menu callbacks in order: row n of the primary panel calls entry n,
// row n of the shifted panel entry 12 + n (UiKtMap_ButtonRemap).
extern const std::array<XtCallbackProc, UI_MAP_ENTRIES> UiKtMap_RemapCallbacks;

// Builds a panel in panel->form with its menus offering `items`, each row
// showing the function its map entry carries and calling its entry of
// `callbacks`. Arranged for the left hand.
void UiKtMap_CreateMappingPanel(UiKtMapPanel* panel, int shifted, const XtCallbackProc* callbacks,
                                const std::vector<std::string>& items, int lpfk);
// Removes what UiKtMap_CreateMappingPanel built, keeping panel->form.
void UiKtMap_DestroyMappingPanel(UiKtMapPanel* panel);
// Arrangement for the hand: columns, row order, header and headings.
void UiKtMap_SetPanelLeft(UiKtMapPanel* panel, int lpfk);
void UiKtMap_SetPanelRight(UiKtMapPanel* panel, int lpfk);
// Rows of buttons without the shift function in the primary map: enable 0
// makes them insensitive and grey; 1 usable, all of them (mode 0) or all but
// A and C (mode 1).
void UiKtMap_SetMappingPanelSensitivity(UiKtMapPanel* panel, int enable, int mode);

// The screen's two panels (0 primary, 1 shifted).
const UiKtMapPanel* UiKtMap_Panel(int shifted);
