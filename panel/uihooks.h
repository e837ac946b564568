// What the motion and button processing asks of the panel's windows. Each
// does nothing while there is no panel to show it.
#pragma once

// Redraws the screen in view after a change of state (UdUi_UpdateActiveScreen).
void UdUi_UpdateActiveScreen();
// Shows a text in the panel's tooltip lines.
void UiHookTooltip(const char* text);
// Iconifies (mode 0) or shows (mode -1) the panel; UdUiSetMode's window work.
void UiHookSetMode(int mode);
// Raises the panel's shell window (keep on top).
void UiHookRaise();
// The More / Less button of the panel in view; the save dialog; the mode switch.
void UiHookMoreLess();
void UiHookSaveDialog();
void UiHookModeSwitch();
// The LPFK panel: a device button handed over, and its lights.
void UiLpfk_ButtonToLpfk(int button, int press);
void UiLpfk_SetLights();
