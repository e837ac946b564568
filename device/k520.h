// SPDX-License-Identifier: MIT
// Family B (K520 XTR) device module.
#pragma once

#include <cstdint>

#include "uddev.h"

int UdDevGetInfoK520(UdDevFamilyInfo* info);
int UdDevOpenK520(UdDevInfo* info);
// Opens the port and sends the first identification query; UdDevOpenK520
// takes its reply. 0, or UD_DEVICE_ERROR (silently) when the port fails.
int UdDevOpenBeginK520(UdDevInfo* info);
// Waits, within that query's time, for the identification line: true when
// a K520 is answering (the rest of its reply still on the way).
bool UdDevAnsweringK520();
int UdDevCloseK520();
int UdDevParseK520(UdEvent* ev);
int UdDevResetK520();
int UdDevBeepK520(const char* pattern);
int UdDevRezeroK520();
int UdDevOutOfBandK520(const UdEvent* ev);
int UdDevInitK520(const UdCtlFuncs* funcs, void* unused, const UdDevOptions* options);
int UdDevTermK520();
int UdDevGetCurrentDeviceInfoK520(UdDevInfo* info);

// The K520 reports its buttons 11 and 12 in bits 30 and 31; a word that is
// exactly one of them becomes bit 11 or 12, after buttons 1 to 10, as the
// daemon hands button events on.
int32_t K520ButtonWord(int32_t buttons);

// The family's operations in the front's table order.
extern const UdDevFuncs udDevFuncsK520;
