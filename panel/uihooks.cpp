// The panel's windows are not built yet: the hooks change nothing on screen.
#include "uihooks.h"

void UdUi_UpdateActiveScreen() {}
void UiHookTooltip(const char*) {}
void UiHookSetMode(int) {}
void UiHookRaise() {}
void UiHookConfirmRestore() {}
void UiHookMoreLess() {}
void UiHookSaveDialog() {}
void UiHookModeSwitch() {}
void UiHookMessage(int) {}
void UiLpfk_ButtonToLpfk(int, int) {}
void UiLpfk_SetLights() {}
