// SPDX-License-Identifier: MIT
// Arbitrary bytes from the line, in arbitrary read sizes, through the
// receive framing and through both device families from detection on.
#include <cstdlib>
#include <cstring>

#include "fake_line.h"
#include "uddev.h"
#include "udframe.h"

namespace {

const char* IgnoreLog(const char* text)
{
    // The volatile length forces a read up to the terminator, so an unterminated message reads
    // past its buffer under the fuzzer's memory checks.
    volatile size_t n = strlen(text);  // the message must be a terminated text
    (void)n;
    return text;
}

int Check(UdDevModule* m, const UdDevPacket& p, UdEvent* ev, int*)
{
    // Framing rules: the decoded packet is never longer than the raw one, and neither a packet nor
    // the buffer's count exceeds UD_RECV_SIZE.
    if (p.decodedLength > p.length || p.length > UD_RECV_SIZE || m->recvCount > UD_RECV_SIZE)
        abort();
    // The kind and the reported flag come from low bits of the first decoded byte, so both
    // outcomes occur.
    ev->kind = p.bytes[0] & 7;
    return p.bytes[0] & 1;
}

void ThroughFraming(const uint8_t* data, size_t size)
{
    static UdDevModule m;
    UdCtlFuncs funcs{};
    funcs.logMessage = IgnoreLog;
    // The module is static, so it is zeroed on each run to keep one input's framing state out of
    // the next.
    std::memset(&m, 0, sizeof m);
    UdDevModuleInit(&m, &funcs);
    UdEvent ev{};
    FakeLineLoad(data, size);
    // Any fd other than -1 counts as open; with -1 UdDevReceive would only return UD_DEVICE_ERROR.
    m.devData.fd = 3;
    for (int calls = 0; calls < 4096 && !(FakeLineEmpty() && m.recvCount == 0); calls++) {
        int before = m.recvCount;
        int rc = UdDevReceive(&m, &ev, Check);
        if (m.recvCount > UD_RECV_SIZE)
            abort();
        // Stop once a call framed nothing, read nothing new and the line is drained.
        if (rc == 0 && FakeLineEmpty() && m.recvCount == before)
            break;  // no whole packet left
    }
}

void ThroughFamilies(const uint8_t* data, size_t size)
{
    UdCtlFuncs funcs{};
    funcs.logMessage = IgnoreLog;
    UdDevInit(&funcs, nullptr, nullptr);

    FakeLineLoad(data, size);
    UdDevInfo info{};
    info.fd = -1;
    // Detection also tries family A, so both families see the bytes.
    info.tryFamilyA = 1;
    std::strcpy(info.devicePath, "/dev/fuzz");
    if (UdDevOpen(&info) != 0)
        return;
    UdEvent ev{};
    for (int calls = 0; calls < 4096; calls++) {
        int rc = UdDevParse(&ev);
        // Device text must end within 1024 bytes; strnlen with 1025 catches a longer or
        // unterminated text.
        if (rc == UD_EVENT_READY && ev.kind == UD_EVENT_DEVICE_TEXT && strnlen(UdEventText(&ev), 1025) > 1024)
            abort();
        if (rc == 0 && FakeLineEmpty())
            break;
    }
    UdDevInfo current{};
    UdDevGetCurrentDeviceInfo(&current);
    // Both identity fields must still hold their terminating NUL within their arrays.
    if (strnlen(current.firmware, sizeof current.firmware) == sizeof current.firmware ||
        strnlen(current.model, sizeof current.model) == sizeof current.model)
        abort();
    UdDevClose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ThroughFraming(data, size);
    ThroughFamilies(data, size);
    return 0;
}
