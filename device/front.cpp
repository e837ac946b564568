// SPDX-License-Identifier: MIT
// The device front: detects the family on open and forwards every later call
// to the selected family's operations.
#include "uddev.h"

#include "k210.h"
#include "udcom.h"
#include "k520.h"

namespace {

// Empty until a device has been opened; a later open overwrites it.
UdDevFuncs devLibInfo{};

}  // namespace

int UdDevInit(const UdCtlFuncs* funcs, void* unused, const UdDevOptions* options)
{
    // Both families are initialised up front, because which one answers is only found out in
    // UdDevOpen.
    UdDevInitK520(funcs, unused, options);
    UdDevInitK210(funcs, unused, options);
    return 0;
}

int UdDevOpen(UdDevInfo* info)
{
    // The K520 family is tried first; family A is tried only when the caller set tryFamilyA to 1.
    if (UdDevOpenK520(info) == 0) {
        // From here on every forwarder below calls the opened family's operations.
        devLibInfo = udDevFuncsK520;
        return 0;
    }
    if (info->tryFamilyA != 1)
        return UD_DEVICE_ERROR;
    if (UdDevOpenK210(info) == 0) {
        devLibInfo = udDevFuncsK210;
        return 0;
    }
    return UD_DEVICE_ERROR;
}

int UdDevOpenBegin(UdDevInfo* info)
{
    // Only the K520 family has a split open, whose query UdDevOpen later collects.
    return UdDevOpenBeginK520(info);
}

int UdDevAnsweringFamily()
{
    // Gives UD_TYPE_K520 only while a query from UdDevOpenBegin is pending and its identification
    // has arrived; otherwise 0.
    return UdDevAnsweringK520() ? UD_TYPE_K520 : 0;
}

// Before any successful open every entry is null, so each forwarder returns UD_DEVICE_ERROR.
int UdDevParse(UdEvent* ev) { return devLibInfo.parse ? devLibInfo.parse(ev) : UD_DEVICE_ERROR; }
int UdDevBeep(const char* pattern) { return devLibInfo.beep ? devLibInfo.beep(pattern) : UD_DEVICE_ERROR; }
int UdDevReset() { return devLibInfo.reset ? devLibInfo.reset() : UD_DEVICE_ERROR; }
int UdDevRezero() { return devLibInfo.rezero ? devLibInfo.rezero() : UD_DEVICE_ERROR; }
int UdDevOutOfBand(const UdEvent* ev) { return devLibInfo.outOfBand ? devLibInfo.outOfBand(ev) : UD_DEVICE_ERROR; }
int UdDevClose() { return devLibInfo.close ? devLibInfo.close() : UD_DEVICE_ERROR; }
int UdDevTerm() { return devLibInfo.close ? devLibInfo.close() : UD_DEVICE_ERROR; }

int UdDevGetCurrentDeviceInfo(UdDevInfo* info)
{
    return devLibInfo.getCurrentDeviceInfo ? devLibInfo.getCurrentDeviceInfo(info) : UD_DEVICE_ERROR;
}

int UdDevGetInfo(void*)
{
    // Does nothing and reports success.
    return 0;
}

int UdDevLineLost()
{
    // Goes straight to the serial layer, whichever family is open.
    return UdComLineLost();
}
