// SPDX-License-Identifier: MIT
// The Debug screen (screen 4, only with -debug): a log the panel writes to.
#pragma once

#include <X11/Intrinsic.h>

void UiDebugConstruct(Widget form);
// Appends the text and a line break to the log; nothing without -debug.
void UiDebugLogError(const char* text);
// The log's text widget; null without -debug.
Widget UiDebugText();
