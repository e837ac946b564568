// SPDX-License-Identifier: MIT
// Reading the requests applications send to the daemon: the text, the
// requesting window, and which request it is. No X calls here.
#pragma once

#include <X11/Xlib.h>
#include <string_view>

enum class XcmAction {
    Rezero,      // "Z", "RESET"
    Beep,        // "B" + pattern
    Handshake,   // "~~"
    SoftGrab,    // "~soft"
    HardGrab,    // "~hard"
    ReleaseGrab, // "~relgrab"
    Ignore,      // "$J", "$E", a lone carriage return
    Firmware,    // "hv"
    RomCheck,    // "\r$C", "$D"
    OutOfBand,   // anything else goes to the device
};

struct XcmRequest {
    char text[17];  // at most 16 characters, ended by a zero
    Window window;  // the requesting window
    XcmAction action;
};

// Decodes the 20-byte data area of a request message.
XcmRequest XcmDecodeRequest(const char data[20]);

// Which request a text is, matched by its beginning.
XcmAction XcmClassify(std::string_view text);
