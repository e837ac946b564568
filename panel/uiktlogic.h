// SPDX-License-Identifier: MIT
// The panel's rules that change the configuration in force: the button
// maps as the mapping menus edit them. The built-in default, the default
// maps and restoring the defaults are the configuration model's
// (configdefault.h).
#pragma once

#include <string>
#include <vector>

#include "configdefault.h"
#include "shaping.h"
#include "tlconfig.h"

// The group and axis switch rules (UiKtFilt_CheckSetFilter,
// UiKtFilt_CheckSetAxis) are the shaping record's (shaping.h).

// Finds the first of the device's entries 1 to 24 (1 to 12 when
// primaryOnly) mapped to a built-in function with this function code: 1,
// with the entry's zero-based number and the function's index when asked
// for, else 0.
int UiKtMap_CheckForMappedNum(const TlConfig* config, int device, int number, int* button = nullptr,
                              int* function = nullptr, bool primaryOnly = false);
// Finds the first of the device's entries 1 to 24 mapped to the custom
// function labelled exactly so: 1, with the entry's zero-based number and
// the custom function's index when asked for, else 0.
int UiKtMap_CheckForMappedChar(const TlConfig* config, int device, const char* label, int* button = nullptr,
                               int* custom = nullptr);

// The map entry carries the shift function (a built-in function of code 28).
bool UiKtMap_IsShift(const TlConfig* config, const TlButtonMap& entry);

// What every button mapping menu offers, in this order: the labels of the
// built-in functions, then of the custom functions, each cut to 24
// characters, then "None". Item i is what UdUi_RemapButton calls position i.
std::vector<std::string> UiKtMap_MakeButtonList(const TlConfig* config);
// Menu item `item` chosen for entry `entry` (0 to 23: buttons 1 to 12, then
// shifted) of the device's map in force. Keeps the shift function
// consistent: a button carrying it carries it in both layers, and without
// any, shiftState becomes 3. The caller redraws the screen in view.
void UiKtMap_ButtonRemap(int item, int entry);
