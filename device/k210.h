// SPDX-License-Identifier: MIT
// Family A (K210 and K310) device module.
#pragma once

#include "uddev.h"

int UdDevGetInfoK210(UdDevFamilyInfo* info);
int UdDevOpenK210(UdDevInfo* info);
int UdDevCloseK210();
int UdDevParseK210(UdEvent* ev);
int UdDevResetK210();
int UdDevBeepK210(const char* pattern);
int UdDevRezeroK210();
int UdDevOutOfBandK210(const UdEvent* ev);
int UdDevInitK210(const UdCtlFuncs* funcs, void* unused, const UdDevOptions* options);
int UdDevTermK210();
int UdDevGetCurrentDeviceInfoK210(UdDevInfo* info);

// The family's operations in the front's table order.
extern const UdDevFuncs udDevFuncsK210;
