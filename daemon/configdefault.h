// SPDX-License-Identifier: MIT
// The configuration model's rules for a configuration's contents: the
// built-in default, the default button maps, maps for the attached device,
// the conversion of format 5.0, and the shipped defaults restored. Texts
// (function labels, the default's name) are the panel's texts table as
// uiHooks.text gives it, so a configuration made here carries what the
// panel shows.
#pragma once

#include "tlconfig.h"

// The 24 built-in functions on buttons 1 to 12 and, shifted, 13 to 24.
void UiKtMap_DefaultButtonMap(TlConfig* config);
// The shifted layer: functions from index `first` (room for 12 must be
// there) on buttons 13 to 24, of one device's map in force, or of every
// device's maps (device < 0). Returns 12.
int UiKtMap_DefaultShiftedButtonMap(TlConfig* config, int first, int device = -1);
// The built-in default configuration: "Any Application" with the default maps.
void InitDefaultConfig(TlConfig* config);

// Gives the attached device kind (shaping.deviceClass) button maps when the
// configuration has no section for it, taken from the first section it has.
void UiKtValidateButtonMap(TlConfig* config);
// Brings a format 5.0 configuration up to date: all axes on when some were
// off, and, unless a shift function exists, shift on button 11, the menu
// toggle on button 12 and the shifted layer on buttons 13 to 24.
void UiKtUpdateConfig(TlConfig* config);

// Copies the shipped defaults of the attached device onto the settings in
// force (the button map, the sensitivity, the filters) and marks the
// configuration modified.
void ConfigRestoreDefaults();
