// SPDX-License-Identifier: MIT
#include "udctl.h"

#include "cache.h"
#include "cmdline.h"
#include "evdevout.h"
#include "trans.h"

UdCtlData udCtlData = [] {
    UdCtlData d{};
    d.cacheEnabled = 1;
    d.cacheChangeable = 1;
    return d;
}();

UdDevInfo devInfo{};

int UdCtlInit(UdArgs* args, UdCtlFuncs* funcs)
{
    ParseCmdLine(args);
    *funcs = UdCtlFuncs{
        UdCtlBeep,      UdCtlGetDeviceInfo, UdCtlGrabDevice, UdCtlOutOfBand, UdCtlReleaseDevice,
        UdCtlRezero,    UdCtlLogMessage,    UdCtlSendEvent,  UdCtlShutdown,  UdCtlSetFlags,
    };
    return 0;
}

int UdCtlBeep(const char* pattern)
{
    UdDevBeep(pattern);
    return 0;
}

int UdCtlGetDeviceInfo(UdDevInfo* info)
{
    *info = devInfo;
    return 0;
}

int UdCtlGrabDevice(unsigned long* window, int mode)
{
    if (mode == 1)
        CacheHardGrab(*window);
    else
        CacheSoftGrab(*window);
    return 0;
}

int UdCtlOutOfBand(const UdEvent* ev)
{
    UdDevOutOfBand(ev);
    return 0;
}

int UdCtlReleaseDevice(void*)
{
    CacheReleaseGrab();
    return 0;
}

int UdCtlRezero()
{
    UdDevRezero();
    return 0;
}

int UdCtlShutdown()
{
    return UdDevClose();
}

int UdCtlSetFlags(const int flags[2])
{
    if (udCtlData.sendToFocusLocked != 1)
        udCtlData.sendToFocus = flags[0];
    if (udCtlData.cacheChangeable == 1)
        udCtlData.cacheEnabled = flags[1];
    return 0;
}

// 0 when the event was delivered, 1 when it had no destination or no
// translator takes its kind.
int UdCtlSendEvent(UdEvent* ev)
{
    // The evdev road takes the shaped event whether or not an X application
    // is there to receive it; the dial translator's events are not shaped.
    if (udCtlData.dialMode != 1)
        EvdevSend(ev);
    CacheDestination* dest = CacheGetFocus();
    if (!dest)
        return 1;
    if (udCtlData.dialMode == 1) {
        switch (ev->kind) {
        case UD_EVENT_BUTTON:
        case UD_EVENT_MOTION:
        case UD_EVENT_MOTION_REST:
            return UdTransSendEventDial(dest, ev);
        default:
            return 1;
        }
    }
    switch (ev->kind) {
    case UD_EVENT_BUTTON:
    case UD_EVENT_MOTION:
    case UD_EVENT_MOTION_REST:
    case UD_EVENT_OUT_OF_BAND:
        return UdTransSendEventXcm(dest, ev);
    case UD_EVENT_KEY:
        return UdTransSendEventKey(dest, ev);
    case UD_EVENT_LPFK:
        return UdTransSendEventLpfk(dest, ev);
    default:
        return 1;
    }
}
