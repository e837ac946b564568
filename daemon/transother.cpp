// The dial and LPFK translators: the routing may call them; they accept and
// drop every event.
#include "trans.h"

int UdTransInitLpfk(...) { return 0; }
int UdTransSendEventLpfk(...) { return 0; }
int UdTransInitDial(...) { return 0; }
int UdTransSendEventDial(...) { return 0; }
int UdTransIsValidHdlDial() { return 1; }
int UdTransGetInfoDial() { return 70; }
void UdTransTermDial(...) {}
void UdTransCloseHdlDial(...) {}
void UdTransServiceRequestDial(...) {}

// The dial module has no message slot in this daemon, so nothing is written.
void DeLogPrintf(const char*, ...) {}
