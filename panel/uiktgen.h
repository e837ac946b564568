// The General screen (screen 0): the device's buttons with their functions,
// the motion switches, the overall sensitivity and the tooltip line.
#pragma once

#include <X11/Intrinsic.h>

void UiKtGenConstruct(Widget form);
void UiKtGenUpdate();
// Shows a text in the screen's tooltip line.
void UiKtGen_ShowTooltip(const char* text);
