// The translators that turn events into X traffic: client messages, typed
// keystrokes, and the dial and LPFK entry points.
#pragma once

#include "cache.h"
#include "uddev.h"
#include "udui.h"

// Client messages. Init returns the X connection's descriptor.
int UdTransInitXcm(const UdCtlFuncs* funcs, void* unused, UdArgs* args, UdUiInfo* info, int* word);
int UdTransSendEventXcm(CacheDestination* dest, UdEvent* ev);
// Takes the next X event (a ClientMessage) from the queue and answers it.
int UdTransServiceRequestXcm(UdUiInfo* info);

int UdTransInitKey(const UdCtlFuncs* funcs, void* unused1, void* unused2, UdUiInfo* info);
int UdTransSendEventKey(CacheDestination* dest, UdEvent* ev);

int UdTransInitLpfk(...);
int UdTransSendEventLpfk(...);
int UdTransInitDial(...);
int UdTransSendEventDial(...);
