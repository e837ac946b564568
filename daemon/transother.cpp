// SPDX-License-Identifier: MIT
// The dial and LPFK translators: the routing may call them; they accept and
// drop every event.
#include "trans.h"

int UdTransInitLpfk() { return 0; }
int UdTransSendEventLpfk(CacheDestination*, UdEvent*) { return 0; }
int UdTransInitDial() { return 0; }
int UdTransSendEventDial(CacheDestination*, UdEvent*) { return 0; }
