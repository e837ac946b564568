// SPDX-License-Identifier: MIT
// The Custom Functions screen (screen 3, and 10 on the LPFK side).
#pragma once

#include <X11/Intrinsic.h>

void UiKtCustConstruct(Widget form);
void UiKtCustUpdate();
