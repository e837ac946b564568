// SPDX-License-Identifier: MIT
// The daemon's only loop: wait on the serial line and the X connection, pass
// device events through the filter to routing, and serve the X queue.
#pragma once

#include "uihooks.h"

[[noreturn]] void RunMainLoop(UdUiInfo* ui, int xfd);
