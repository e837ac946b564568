// SPDX-License-Identifier: MIT
#include "xcmrequest.h"

#include <cstdint>
#include <cstring>

XcmAction XcmClassify(std::string_view t)
{
    // In this order: the first match wins.
    if (t.starts_with("Z") || t.starts_with("RESET"))
        return XcmAction::Rezero;
    if (t.starts_with("B"))
        return XcmAction::Beep;
    if (t.starts_with("~~"))
        return XcmAction::Handshake;
    if (t.starts_with("~soft"))
        return XcmAction::SoftGrab;
    if (t.starts_with("~hard"))
        return XcmAction::HardGrab;
    if (t.starts_with("~relgrab"))
        return XcmAction::ReleaseGrab;
    if (t.starts_with("$J") || t.starts_with("$E"))
        return XcmAction::Ignore;
    if (t.starts_with("hv"))
        return XcmAction::Firmware;
    if (t.starts_with("\r$C") || t.starts_with("$D"))
        return XcmAction::RomCheck;
    // Only a lone carriage return is ignored; "\rX" goes out of band, while "\r$C..." was taken
    // above as a ROM check.
    if (t == "\r")
        return XcmAction::Ignore;
    // An empty text falls through every test and goes out of band.
    return XcmAction::OutOfBand;
}

XcmRequest XcmDecodeRequest(const char data[20])
{
    XcmRequest r{};
    // The text stops at the first zero or after 16 bytes, whichever comes first, and a zero ends
    // it in the 17-byte field.
    size_t n = strnlen(data, 16);
    std::memcpy(r.text, data, n);
    r.text[n] = '\0';
    // Each half is a 16-bit value in the sender's byte order.
    uint16_t high, low;
    std::memcpy(&high, data + 16, 2);
    std::memcpy(&low, data + 18, 2);
    // The high half comes first: halves 0x0040 and 0x0012 give window 0x00400012.
    r.window = (static_cast<Window>(high) << 16) | low;
    r.action = XcmClassify(std::string_view(r.text, n));
    return r;
}
