// SPDX-License-Identifier: MIT
// The logo on the large panel's "eye" button.
#pragma once

#include <X11/Intrinsic.h>

// Makes the logo a pixmap of the button's depth and shows it on the button.
void SetWidgetPixmap(Widget button);
