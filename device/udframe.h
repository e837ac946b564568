// SPDX-License-Identifier: MIT
// What both device families share: their module state, the receive framing
// of packets ending in a carriage return, the escape decoding, the
// zero-motion suppression and the operations that behave alike.
#pragma once

#include <algorithm>
#include <string_view>

#include "uddev.h"
#include "udcom.h"

inline constexpr int UD_RECV_SIZE = 1024;   // receive buffer of a family module
inline constexpr int UD_READ_CHUNK = 128;   // bytes taken from the line per parse call

// State of one family module.
struct UdDevModule {
    UdDevInfo devData;                     // follows what the device reports; fd -1 while closed
    unsigned char recv[UD_RECV_SIZE];      // bytes received and not yet framed
    int recvCount;
    int skipping;                          // dropping an over-long packet up to its carriage return
    unsigned char packet[UD_RECV_SIZE];    // the packet being handled, escapes decoded
    int zeroMotion;                        // the last motion packet was all zero
    UdCtlFuncs ctlFunc;                    // the daemon's services, copied at init
};

// One framed packet as a family's handler sees it.
struct UdDevPacket {
    const unsigned char* bytes;  // escapes decoded; bytes[0] selects the kind
    int decodedLength;
    const unsigned char* raw;    // as received
    int length;                  // undecoded length, carriage return included
    int next;                    // the byte after the packet in the receive buffer, or -1
};

// A family's packet handler: fills the event and returns 1 when the packet is
// reported, 0 when not. Setting *extra to 1 removes the byte after the packet too.
using UdDevPacketHandler = int (*)(UdDevModule* m, const UdDevPacket& p, UdEvent* ev, int* extra);

// The first part of each family's parse: reads what the line has, frames at
// most one packet and hands it to the handler. UD_EVENT_READY, UD_NO_EVENT,
// 0 when no whole packet has arrived, UD_DEVICE_ERROR when closed.
int UdDevReceive(UdDevModule* m, UdEvent* ev, UdDevPacketHandler handler);

// The same for bytes already read: appends them and frames at most one
// packet. Bytes that do not fit behind a whole packet are dropped; a buffer
// that fills without a carriage return is emptied, and framing takes up
// again after the next carriage return.
int UdDevFrame(UdDevModule* m, const unsigned char* in, int count, UdEvent* ev, UdDevPacketHandler handler);

// Decodes the escapes of a packet ("^Q" 0x11, "^S" 0x13, "^M" 0x0D, "^^" "^")
// into out, which holds at least length bytes; returns the decoded length.
// After "^" and any other byte decoding starts again at out[1], and *broken
// (when given) is set: such a packet is reported as unknown.
int UdDevDecodeEscapes(const unsigned char* packet, int length, unsigned char* out, bool* broken = nullptr);

// Zero-motion suppression: sets the kind of a motion event from its axes and
// returns 1 when it is to be reported (a rest packet only after motion).
int UdDevMotionReported(UdDevModule* m, UdEvent* ev);

// A "D" motion packet (16 bytes, the last a carriage return): fills the six
// axes and the period in milliseconds and clears the button fields.
// false when the length test fails.
bool UdDevDecodeMotion(const UdDevPacket& p, UdEvent* ev);

// A power-up ("@") packet: the whole packet becomes the event's device text;
// a 0x10 byte right after it in the buffer is removed with it.
void UdDevPowerUpText(const UdDevPacket& p, UdEvent* ev, int* extra);

// Copies length bytes as a NUL-terminated text into to (size bytes, cut to fit).
void UdDevCopyText(char* to, size_t size, const unsigned char* from, int length);

// Writes a diagnostic message through the message service, when there is one.
void UdDevLog(const UdDevModule* m, const char* format, ...) __attribute__((format(printf, 2, 3)));

// What a detection query has collected from the line.
struct UdDevReply {
    char bytes[4096];
    int count;
};

// Appends what one read of the line finds to the reply (starting over when
// it is full: a babbling line); the count read, or -1 when nothing was there.
int UdDevReadReply(UdDevModule* m, UdDevReply& reply);

// Sends a detection query; the time by which its reply must have come, for
// UdDevQueryCollect: `reads` x `intervalMs` milliseconds from now.
long long UdDevQuerySend(UdDevModule* m, std::string_view query, int reads, int intervalMs);

// Takes the reply of a query sent before, as it arrives, until `until`
// (UdComClock); found(position, count) is asked about every occurrence of
// `wanted` in the reply until it accepts one, first about what the reply
// already holds. true when it did: a device that answers is found as soon
// as its reply is whole, a silent one takes the whole time. The reply may be
// collected in several calls, with other work between them.
template <typename Found>
bool UdDevQueryCollect(UdDevModule* m, std::string_view wanted, long long until, int intervalMs, UdDevReply& reply,
                       Found found)
{
    auto accepted = [&] {
        std::string_view r(reply.bytes, static_cast<size_t>(reply.count));
        for (size_t at = r.find(wanted); at != std::string_view::npos; at = r.find(wanted, at + 1))
            if (found(static_cast<int>(at), reply.count))
                return true;
        return false;
    };
    if (accepted())
        return true;
    for (;;) {
        const long long left = until - UdComClock();
        if (left <= 0)
            return false;
        if (!UdComWaitInput(&m->devData, static_cast<int>(left)))
            continue;
        // The line is canonical: each read takes one line; take all that have come.
        bool arrived = false;
        for (int n; (n = UdDevReadReply(m, reply)) > 0;) {
            arrived = true;
            if (accepted())
                return true;
        }
        // Readable with nothing to read: a line that has hung up. Look again
        // an interval later instead of spinning.
        if (!arrived)
            UdSleep(static_cast<int>(std::min<long long>(intervalMs, left)));
    }
}

// Sends a detection query and takes its whole reply (UdDevQuerySend, then
// UdDevQueryCollect).
template <typename Found>
bool UdDevQuery(UdDevModule* m, std::string_view query, std::string_view wanted, int reads, int intervalMs,
                UdDevReply& reply, Found found)
{
    reply.count = 0;
    const long long until = UdDevQuerySend(m, query, reads, intervalMs);
    return UdDevQueryCollect(m, wanted, until, intervalMs, reply, found);
}

// Opening steps alike in both families: log nothing, clear the caller's
// firmware, take its path and open the port. 0, or UD_DEVICE_ERROR with the
// module closed.
int UdDevModuleOpenPort(UdDevModule* m, UdDevInfo* info);

// Closes the port after a failed detection.
void UdDevModuleOpenFailed(UdDevModule* m);

// Takes the identity found at open into the module's record and starts
// framing afresh.
void UdDevModuleTakeIdentity(UdDevModule* m, const UdDevInfo* info);

// Operations alike in both families.
void UdDevModuleInit(UdDevModule* m, const UdCtlFuncs* funcs);
int UdDevModuleClose(UdDevModule* m);
int UdDevModuleGetCurrentDeviceInfo(const UdDevModule* m, UdDevInfo* info);
int UdDevModuleOutOfBand(UdDevModule* m, const UdEvent* ev);
int UdDevModuleRezero(UdDevModule* m);
