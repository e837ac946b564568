// SPDX-License-Identifier: MIT
#include "udframe.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "udcom.h"

// Undoes the line's escapes: "^Q", "^S", "^M" and "^^" stand for 0x11, 0x13, a carriage return and
// a caret, so packet data may hold those bytes. A caret as the last byte stays as it is. For
// example "A^M\r" decodes to 'A', 0x0D, '\r': three bytes out of four. out needs room for length
// bytes.
int UdDevDecodeEscapes(const unsigned char* packet, int length, unsigned char* out, bool* broken)
{
    int o = 0;
    if (broken)
        *broken = false;
    for (int i = 0; i < length;) {
        unsigned char c = packet[i++];
        if (c != '^' || i >= length) {
            out[o++] = c;
            continue;
        }
        switch (packet[i++]) {
        case 'Q': out[o++] = 0x11; break;
        case 'S': out[o++] = 0x13; break;
        case 'M': out[o++] = 0x0D; break;
        case '^': out[o++] = '^'; break;
        // Decoding goes on after a broken escape, writing from byte 1, so the result is the kind
        // byte and whatever follows.
        default:  // a broken escape: keep the kind byte only
            o = 1;
            if (broken)
                *broken = true;
            break;
        }
    }
    return o;
}

// An event with any non-zero axis is a motion event and is always reported. An all-zero one
// becomes a rest event, reported only the first time after motion, so a still device gives one
// rest and then nothing until it moves. zeroMotion carries that state between calls.
int UdDevMotionReported(UdDevModule* m, UdEvent* ev)
{
    bool zero = std::all_of(std::begin(ev->axes), std::end(ev->axes), [](int32_t a) { return a == 0; });
    if (!zero) {
        ev->kind = UD_EVENT_MOTION;
        m->zeroMotion = 0;
        return 1;
    }
    ev->kind = UD_EVENT_MOTION_REST;
    int reported = !m->zeroMotion;
    m->zeroMotion = 1;
    return reported;
}

// Motion packets decode to exactly 16 bytes ending in a carriage return. Byte 0 is the kind, bytes
// 1 and 2 a big-endian word whose upper 12 bits are the period, then six big-endian signed 16-bit
// axes. Bytes 0x01 0x40 give period 0x140 >> 4 = 20; axis bytes 0xFF 0xFE give -2.
bool UdDevDecodeMotion(const UdDevPacket& p, UdEvent* ev)
{
    if (p.decodedLength != 16 || p.bytes[15] != '\r')
        return false;
    const unsigned char* b = p.bytes;
    for (int i = 0; i < 6; i++)
        ev->axes[i] = static_cast<int16_t>((b[3 + 2 * i] << 8) | b[4 + 2 * i]);
    // Byte 1 is widened with its sign, so a period word of 0x8000 or more
    // gives a huge value that the families treat as they must.
    uint32_t word = static_cast<uint32_t>(static_cast<int8_t>(b[1])) << 8 | b[2];
    ev->period = static_cast<int32_t>(word >> 4);
    // A motion event carries no button fields.
    ev->value = ev->buttons = ev->pressed = ev->released = 0;
    return true;
}

// Copies at most size - 1 bytes and always terminates; a negative length copies nothing.
void UdDevCopyText(char* to, size_t size, const unsigned char* from, int length)
{
    size_t n = std::min(static_cast<size_t>(std::max(length, 0)), size - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// The text comes from the raw, undecoded packet, its carriage return included. A 0x10 right after
// the packet sets extra, so FrameOne consumes that byte too.
void UdDevPowerUpText(const UdDevPacket& p, UdEvent* ev, int* extra)
{
    ev->kind = UD_EVENT_DEVICE_TEXT;
    UdDevCopyText(UdEventText(ev), UD_EVENT_TEXT_MAX + 1, p.raw, p.length);
    *extra = p.next == 0x10;
}

void UdDevLog(const UdDevModule* m, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    UdCtlVLogTo(&m->ctlFunc, format, ap);
    va_end(ap);
}

namespace {

// "UdDev: Unknown packet" and friends: a title, the start of the receive
// buffer as it stands, and a line break.
void LogBufferStart(const UdDevModule* m, const char* title, int bytes)
{
    // Without a message service there is nothing to build.
    if (!m->ctlFunc.logMessage)
        return;
    char text[64];
    size_t n = strlen(title);
    // The buffer is logged as it stands: raw bytes, escapes and any later packets included, cut at
    // bytes.
    size_t k = static_cast<size_t>(std::min(bytes, m->recvCount));
    std::memcpy(text, title, n);
    std::memcpy(text + n, m->recv, k);
    text[n + k] = '\n';
    text[n + k + 1] = '\0';
    m->ctlFunc.logMessage(text);
}

void LogPacket(const UdDevModule* m, int reported, int kind)
{
    if (!reported) {
        LogBufferStart(m, "UdDev: Unknown packet", 20);
        return;
    }
    // Reported button, motion, rest and handedness events pass without a log; power-up texts log
    // one line; any other reported kind logs the buffer start as a bad packet.
    switch (kind) {
    case UD_EVENT_BUTTON:
    case UD_EVENT_MOTION:
    case UD_EVENT_MOTION_REST:
    case UD_EVENT_HANDEDNESS:
        return;
    case UD_EVENT_DEVICE_TEXT:
        UdDevLog(m, "UdDev: Got a power up packet\n");
        return;
    default:
        LogBufferStart(m, "UdDev: Bad packet", 10);
    }
}

// Takes the buffer's first packet, up to and including its first carriage return, decodes it into
// m->packet and hands it to the handler. The packet leaves the buffer whatever the handler
// returned. 0 when no carriage return is held yet.
int FrameOne(UdDevModule* m, UdEvent* ev, UdDevPacketHandler handler)
{
    auto* end = static_cast<unsigned char*>(std::memchr(m->recv, '\r', static_cast<size_t>(m->recvCount)));
    if (!end)
        return 0;
    int length = static_cast<int>(end - m->recv) + 1;

    UdDevPacket p{};
    bool broken = false;
    p.bytes = m->packet;
    p.decodedLength = UdDevDecodeEscapes(m->recv, length, m->packet, &broken);
    p.raw = m->recv;
    p.length = length;
    // The first byte after the packet, or -1 when the buffer holds no more, for handlers that look
    // ahead.
    p.next = length < m->recvCount ? m->recv[length] : -1;

    // A packet with a broken escape decodes shorter than it came, and the
    // rest could pass for another packet's bytes: it is unknown.
    int extra = 0;
    int reported = broken ? 0 : handler(m, p, ev, &extra);
    LogPacket(m, reported, ev->kind);

    // The extra byte is consumed only if it is already in the buffer.
    int consumed = std::min(length + (extra ? 1 : 0), m->recvCount);
    std::memmove(m->recv, m->recv + consumed, static_cast<size_t>(m->recvCount - consumed));
    m->recvCount -= consumed;
    return reported ? UD_EVENT_READY : UD_NO_EVENT;
}

}  // namespace

// While skipping after an overlong run, input up to and including the next carriage return is
// thrown away; without one in this input everything goes and 0 returns. At most one packet is
// framed per call.
int UdDevFrame(UdDevModule* m, const unsigned char* in, int count, UdEvent* ev, UdDevPacketHandler handler)
{
    count = std::max(count, 0);
    if (m->skipping) {
        auto* end = static_cast<const unsigned char*>(std::memchr(in, '\r', static_cast<size_t>(count)));
        if (!end)
            return 0;
        m->skipping = 0;
        count -= static_cast<int>(end + 1 - in);
        in = end + 1;
    }
    // Only what fits is taken; the rest is handed on only in the overlong case below.
    int take = std::min(count, UD_RECV_SIZE - m->recvCount);
    if (take > 0) {
        std::memcpy(m->recv + m->recvCount, in, static_cast<size_t>(take));
        m->recvCount += take;
    }
    if (m->recvCount == UD_RECV_SIZE && !std::memchr(m->recv, '\r', UD_RECV_SIZE)) {
        // No packet is this long: noise, or a device at the wrong speed.
        // Without this the buffer would stay full and no packet end again.
        UdDevLog(m, "UdDev: Packet too long, skipping to the next one\n");
        m->recvCount = 0;
        m->skipping = 1;
        // The recursion skips the rest of this input up to its next carriage return; what follows
        // goes into the emptied buffer.
        return UdDevFrame(m, in + take, count - take, ev, handler);
    }
    return FrameOne(m, ev, handler);
}

namespace {

// The module whose line was read last: only one device is open at a time.
const UdDevModule* receiving = nullptr;

bool WholePacketHeld(const UdDevModule* m)
{
    return m->devData.fd != -1 && std::memchr(m->recv, '\r', static_cast<size_t>(m->recvCount)) != nullptr;
}

}  // namespace

// A read that finds nothing still frames with no new bytes, which returns 0 since no whole packet
// is held. A closed module gives UD_DEVICE_ERROR.
int UdDevReceive(UdDevModule* m, UdEvent* ev, UdDevPacketHandler handler)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    receiving = m;
    // A packet already held is framed without reading the line: a read would
    // find nothing more, or only the start of the next packet.
    if (WholePacketHeld(m))
        return FrameOne(m, ev, handler);
    unsigned char chunk[UD_READ_CHUNK];
    int n = UdComRead(&m->devData, chunk, sizeof chunk);
    return UdDevFrame(m, chunk, n > 0 ? n : 0, ev, handler);
}

int UdDevPacketWaiting()
{
    // Only the module read last is asked; before any receive there is never a packet waiting.
    return receiving && WholePacketHeld(receiving);
}

// Returns the clock time by which the reply is due: 10 reads of 50 ms give now + 500. The write's
// result is not looked at.
long long UdDevQuerySend(UdDevModule* m, std::string_view query, int reads, int intervalMs)
{
    UdComWrite(&m->devData, query.data(), static_cast<int>(query.size()));
    return UdComClock() + static_cast<long long>(reads) * intervalMs;
}

int UdDevReadReply(UdDevModule* m, UdDevReply& reply)
{
    // A full reply buffer starts over at 0, so the newest bytes are kept.
    if (reply.count == static_cast<int>(sizeof reply.bytes))
        reply.count = 0;
    int n = UdComRead(&m->devData, reply.bytes + reply.count, static_cast<int>(sizeof reply.bytes) - reply.count);
    if (n > 0)
        reply.count += n;
    return n;
}

void UdDevModuleInit(UdDevModule* m, const UdCtlFuncs* funcs)
{
    // A null table becomes an empty one, so every service slot reads as empty; fd -1 is the closed
    // state every check below tests.
    m->ctlFunc = funcs ? *funcs : UdCtlFuncs{};
    m->devData.fd = -1;
}

int UdDevModuleOpenPort(UdDevModule* m, UdDevInfo* info)
{
    // Cleared first, so a failed detection leaves no firmware text behind.
    info->firmware[0] = '\0';
    std::memcpy(m->devData.devicePath, info->devicePath, sizeof info->devicePath);
    // The copy is terminated even when info's path was not.
    m->devData.devicePath[UD_NAME_SIZE - 1] = '\0';
    if (UdComOpen(&m->devData) != 0) {
        m->devData.fd = -1;
        return UD_DEVICE_ERROR;
    }
    info->fd = m->devData.fd;
    return 0;
}

void UdDevModuleOpenFailed(UdDevModule* m)
{
    UdComClose(&m->devData);
    m->devData.fd = -1;
}

void UdDevModuleTakeIdentity(UdDevModule* m, const UdDevInfo* info)
{
    UdDevInfo& d = m->devData;
    std::memcpy(d.firmware, info->firmware, sizeof d.firmware);
    d.type = info->type;
    d.firmwareMajor = info->firmwareMajor;
    d.firmwareMinor = info->firmwareMinor;
    std::memcpy(d.model, info->model, sizeof d.model);
    d.numAxes = info->numAxes;
    d.numButtons = info->numButtons;
    d.present = info->present;
    d.rightHanded = info->rightHanded;
    // Framing starts afresh on a new device, and its first rest event is reported.
    m->recvCount = 0;
    m->skipping = 0;
    m->zeroMotion = 0;
}

int UdDevModuleClose(UdDevModule* m)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Closing %s on serial port %s\n", m->devData.model, m->devData.devicePath);
    int rc = UdComClose(&m->devData);
    // The module counts as closed even when the close failed.
    m->devData.fd = -1;
    return rc == 0 ? 0 : UD_DEVICE_ERROR;
}

int UdDevModuleGetCurrentDeviceInfo(const UdDevModule* m, UdDevInfo* info)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    const UdDevInfo& d = m->devData;
    std::memcpy(info->firmware, d.firmware, sizeof info->firmware);
    std::memcpy(info->devicePath, d.devicePath, sizeof info->devicePath);
    info->fd = d.fd;
    info->type = d.type;
    info->firmwareMajor = d.firmwareMajor;
    info->firmwareMinor = d.firmwareMinor;
    info->numButtons = d.numButtons;
    std::memcpy(info->model, d.model, sizeof info->model);
    info->numAxes = d.numAxes;
    info->present = d.present;
    info->rightHanded = d.rightHanded;
    return 0;
}

int UdDevModuleOutOfBand(UdDevModule* m, const UdEvent* ev)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Sending out of band message\n");
    const char* text = UdEventOobText(ev);
    char command[UD_EVENT_TEXT_MAX + 1];
    // Texts longer than UD_EVENT_TEXT_MAX are cut; the carriage return then ends the command. 0
    // returns whatever the write did.
    size_t n = strnlen(text, UD_EVENT_TEXT_MAX);
    std::memcpy(command, text, n);
    command[n] = '\r';
    UdComWrite(&m->devData, command, static_cast<int>(n + 1));
    return 0;
}

int UdDevModuleRezero(UdDevModule* m)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Rezeroing the device\n");
    UdComWrite(&m->devData, "Z\r", 2);
    return 0;
}
