// SPDX-License-Identifier: MIT
// Loading a configuration into the record in force: at start-up, from the
// application pulldown, on Reload and after a failed read; making sure the
// attached device has button maps; converting a format 5.0 configuration.
#pragma once

#include "tlconfig.h"

// Loads list entry `index` and makes it current; an entry that cannot be
// read gives way to the first usable one (message 121), and when none can
// be read to the built-in default.
void UiKtChangeApp(int index);
// The configuration in force at start-up; returns its list index.
int UiKtLoadStartupConfig();
// Gives the attached device kind button maps when the configuration has no
// section for it, taken from the first section it has.
void UiKtValidateButtonMap(TlConfig* config);
// Brings a format 5.0 configuration up to date: all axes on when some were
// off, and, unless a shift function exists, shift on button 11, the menu
// toggle on button 12 and the shifted layer on buttons 13 to 24.
void UiKtUpdateConfig(TlConfig* config);
