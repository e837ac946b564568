// The Button Mapping screen (screen 1).
#pragma once

#include <X11/Intrinsic.h>

void UiKtMapConstruct(Widget form);
void UiKtMapUpdate();
