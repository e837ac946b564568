// SPDX-License-Identifier: MIT
// Any client on the display can send the daemon a request: arbitrary 20-byte
// data areas, decoded and classified as the daemon does.
#include <cstdlib>
#include <cstring>

#include "xcmrequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + 20 <= size || at == 0; at += 20) {
        char area[20] = {};
        std::memcpy(area, data + at, size - at < 20 ? size - at : 20);
        XcmRequest r = XcmDecodeRequest(area);
        if (strnlen(r.text, sizeof r.text) > 16)
            abort();
        XcmClassify(r.text);
        if (size < 20)
            break;
    }
    return 0;
}
