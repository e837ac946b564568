// SPDX-License-Identifier: MIT
// The panel's side of the configuration model (configmodel.h): it asks the
// model to change, save or remove a configuration and shows what comes of
// it: the message, the question, the application pulldown, the screens and
// the panel's own options of the configuration now in force.
#pragma once

#include "configmodel.h"

// Shows what an operation of the model asks for: its message, the
// application pulldown when the list was read again, and, when another
// configuration came into force, the panel's options from its COMMAND_LINE
// and every screen redrawn.
void UiKtTakeResult(const ConfigResult& result);
// Loads list entry `index` (ConfigChange) and shows it.
void UiKtChangeApp(int index);
// Saves under the name (ConfigSave); a name already listed, without
// `overwrite`, asks first (question 114): Yes saves the save dialog's name
// over it, No offers the dialog again.
void UiKt_SaveFile(const char* name, int overwrite);
// The save dialog with the name of the configuration in force, saving
// (UiKt_SaveFile) the name its user gives.
void UiKtOfferSave();
// Copies the shipped defaults onto the settings in force
// (ConfigRestoreDefaults), the LPFK labels too in CATIA mode, and redraws.
void UiKtRestoreDefs();
// Confirms first when the configuration in force was modified.
void UiKt_RestoreDefsCB();
