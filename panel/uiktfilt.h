// The Sensitivity and Filters screen (screen 2, and 8 on the LPFK side).
#pragma once

#include <X11/Intrinsic.h>

void UiKtFiltConstruct(Widget form);
void UiKtFiltUpdate();
