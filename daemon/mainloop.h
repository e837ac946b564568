// The daemon's only loop: wait on the serial line and the X connection, pass
// device events through the filter to routing, and serve the X queue.
#pragma once

#include <cstdint>

#include "udui.h"

// The K520 reports its buttons 11 and 12 in bits 30 and 31; a word that is
// exactly one of them becomes bit 11 or 12, after buttons 1 to 10.
int32_t K520ButtonWord(int32_t buttons);

[[noreturn]] void RunMainLoop(UdUiInfo* ui, int xfd);
