// SPDX-License-Identifier: MIT
// The panel's shell window as the screens and the button functions treat it.
#pragma once

// Raises the panel's window above the others (keep on top); nothing before
// the window exists.
void UiRaisePanel();
