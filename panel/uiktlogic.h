// The panel's rules that change the configuration in force: group and axis
// switches, the built-in default configuration, restoring defaults.
#pragma once

#include "tlconfig.h"

// Group switches: 0 translations, 1 rotations, 2 dominant axis, 3 rotate
// about line segment. Never leaves both translations and rotations off; 1.
int UiKtFilt_CheckSetFilter(int which, int on);
// One axis on or off; 0 when turning it off would leave no axis on.
int UiKtFilt_CheckSetAxis(int axis, int on);

// The 24 built-in functions on buttons 1 to 12 and, shifted, 13 to 24.
void UiKtMap_DefaultButtonMap(TlConfig* config);
// The shifted layer: functions from index `first` (room for 12 must be
// there) on buttons 13 to 24, of one device's map in force, or of every
// device's maps (device < 0). Returns 12.
int UiKtMap_DefaultShiftedButtonMap(TlConfig* config, int first, int device = -1);
// 1 when a button of the device kind is mapped to the number function.
int UiKtMap_CheckForMappedNum(const TlConfig* config, int device, int number);
// The built-in default configuration: "Any Application" with the default maps.
void InitDefaultConfig(TlConfig* config);
// Copies the shipped defaults onto the settings in force.
void UiKtRestoreDefs();
// Confirms first when the configuration in force was modified.
void UiKt_RestoreDefsCB();
