// SPDX-License-Identifier: MIT
#include "k520.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "udcom.h"
#include "udframe.h"

namespace {

constexpr std::string_view kIdent = "1 Kinetrope K520 XTR";
// The identification is kept as 81 bytes, so the firmware text must hold 82 and the offsets read
// later (29 and 60) fall within it.
constexpr int kIdentTail = 81;  // bytes of the reply kept from the identification's start
constexpr int kChunkSize = UD_EVENT_TEXT_MAX;  // an identification line as received

UdDevModule devData_{};
// Both switches are set from the options by UdDevInitK520 and read by SendInitialisation.
int rezeroSwitch = 1;
int cubicCurveSwitch = 1;
// The latest text of each of the four identification lines, indexed by line number minus one; a
// line keeps its old text until a new one arrives.
char firmwareChunk[4][kChunkSize + 1];

UdDevModule* const m = &devData_;

void SendInitialisation()
{
    // The first and last commands are always sent; the middle two depend on the switches.
    UdComWrite(&m->devData, "M\r", 2);
    if (cubicCurveSwitch == 1)
        UdComWrite(&m->devData, "YC\r", 3);
    if (rezeroSwitch == 0)
        UdComWrite(&m->devData, "AD\r", 3);
    // The last command is the same query that identification uses, so the device's answer comes
    // back as '"' packets.
    UdComWrite(&m->devData, "\"\r", 2);
}

constexpr int kQueryReads = 10, kQueryIntervalMs = 100;  // each identification query's time

// An identification query sent by UdDevOpenBeginK520 whose reply is still
// being collected.
struct PendingQuery {
    bool active;
    // Deadline returned by UdDevQuerySend, used by every collection of this query.
    long long until;
    UdDevReply reply;
};
PendingQuery pending{};

// Identification: the first line with more than 80 bytes of reply after it.
auto IdentificationFound(UdDevInfo* info, const UdDevReply& reply)
{
    // The lambda keeps a reference to the reply, so the reply must stay alive through the query or
    // collection that calls it.
    return [info, &reply](int at, int count) {
        if (count - at < kIdentTail)
            return false;
        std::memcpy(info->firmware, reply.bytes + at, kIdentTail);
        info->firmware[kIdentTail] = '\0';
        return true;
    };
}

bool QueryIdentification(UdDevInfo* info)
{
    UdDevReply reply{};
    return UdDevQuery(m, "\"\r", kIdent, kQueryReads, kQueryIntervalMs, reply, IdentificationFound(info, reply));
}

// The first round's query, when it went out before the open.
bool CollectPendingIdentification(UdDevInfo* info)
{
    // The first open round reuses the reply that UdDevOpenBeginK520 started collecting.
    return UdDevQueryCollect(m, kIdent, pending.until, kQueryIntervalMs, pending.reply,
                             IdentificationFound(info, pending.reply));
}

// Motion, laid out as in family A; a period above 5000 ms is taken as 60.
int HandleMotion(const UdDevPacket& p, UdEvent* ev)
{
    if (!UdDevDecodeMotion(p, ev))
        return 0;
    if (ev->period > 5000)
        ev->period = 60;
    return UdDevMotionReported(m, ev);
}

int HandleButtons(const UdDevPacket& p, UdEvent* ev)
{
    if (p.decodedLength != 4 || p.bytes[3] != '\r')
        return 0;
    unsigned b1 = p.bytes[1], b2 = p.bytes[2];
    // Bit 0x20 of the first byte gives the hand the device reports.
    bool handBit = b1 & 0x20;
    *ev = UdEvent{};
    // A change of hand is reported alone: the stored handedness is updated and this packet yields
    // no button event.
    if (handBit != (m->devData.rightHanded != 0)) {
        ev->kind = UD_EVENT_HANDEDNESS;
        ev->value = handBit ? 1 : 0;
        m->devData.rightHanded = ev->value;
        return 1;
    }
    ev->kind = UD_EVENT_BUTTON;
    // Byte 1 bits 3–4 go to bits 30–31, byte 1 bits 0–2 to bits 8–10, byte 2 bits 0–5 to bits 1–6,
    // and byte 2 bit 7 stays at bit 7; e.g. byte 1 = 0x08 alone gives 0x40000000, which
    // K520ButtonWord turns into 0x800.
    ev->buttons = static_cast<int32_t>(((b1 & 0x18u) << 27) | ((b1 & 7u) << 8) | ((b2 & 0x3Fu) << 1) | (b2 & 0x80u));
    return 1;
}

void HandleIdentificationLine(const UdDevPacket& p)
{
    int line = p.bytes[1] - '0';
    if (line < 1 || line > 4)
        return;
    if (line == 2)
        m->devData.rightHanded = (p.decodedLength > 8 && p.bytes[8] == 'L') ? 0 : 1;
    if (line == 3 && p.decodedLength > 4) {
        char text[UD_RECV_SIZE + 1];
        UdDevCopyText(text, sizeof text, p.bytes + 4, p.decodedLength - 4);
        sscanf(text, "%d.%d", &m->devData.firmwareMajor, &m->devData.firmwareMinor);
    }
    UdDevCopyText(firmwareChunk[line - 1], sizeof firmwareChunk[0], p.raw, p.length);
    // The firmware text is the four stores joined, cut to fit the record.
    size_t at = 0, room = sizeof m->devData.firmware - 1;
    for (const char* chunk : firmwareChunk) {
        // Each chunk is cut to the room left, so later chunks shrink or vanish once the record is
        // full.
        size_t n = std::min(strlen(chunk), room - at);
        std::memcpy(m->devData.firmware + at, chunk, n);
        at += n;
    }
    m->devData.firmware[at] = '\0';
}

int HandlePacket(UdDevModule*, const UdDevPacket& p, UdEvent* ev, int* extra)
{
    switch (p.bytes[0]) {
    case '@':
        UdDevPowerUpText(p, ev, extra);
        UdSleep(1000);  // the device, just powered up, is not ready for the initialisation yet
        SendInitialisation();
        return 1;
    case 'D':
        return HandleMotion(p, ev);
    case '.':
        // Button reports come in packets starting with '.'.
        return HandleButtons(p, ev);
    case '"':
        if (p.decodedLength > 1)
            HandleIdentificationLine(p);
        // Identification lines update the module's record but yield no event.
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int UdDevGetInfoK520(UdDevFamilyInfo* info)
{
    info->id = 8192;
    snprintf(info->name, sizeof info->name, "Kinetrope K520 series");
    return 0;
}

int UdDevInitK520(const UdCtlFuncs* funcs, void*, const UdDevOptions* options)
{
    UdDevModuleInit(m, funcs);
    rezeroSwitch = options && options->noRezero ? 0 : 1;
    cubicCurveSwitch = options && options->linearCurve ? 0 : 1;
    return 0;
}

int UdDevOpenBeginK520(UdDevInfo* info)
{
    // Unlike UdDevOpenK520, an already open port is refused here, since a second query would have
    // no open to collect it.
    if (m->devData.fd != -1)
        return UD_DEVICE_ERROR;
    if (UdDevModuleOpenPort(m, info) != 0)
        return UD_DEVICE_ERROR;  // said by UdDevOpenK520, which tries again
    UdDevLog(m, "UdDev: Opening Kinetrope K520 device on serial port %s\n", info->devicePath);
    // The old reply is emptied so the collection sees only this query's answer.
    pending.reply.count = 0;
    pending.until = UdDevQuerySend(m, "\"\r", kQueryReads, kQueryIntervalMs);
    pending.active = true;
    return 0;
}

bool UdDevAnsweringK520()
{
    // Any match counts here, even before the 81 identification bytes have arrived.
    return pending.active && UdDevQueryCollect(m, kIdent, pending.until, kQueryIntervalMs, pending.reply,
                                               [](int, int) { return true; });
}

int UdDevOpenK520(UdDevInfo* info)
{
    const bool begun = pending.active;
    // The pending query is used at most once: it is cleared before the rounds, so a later open
    // sends fresh queries.
    pending.active = false;
    // When UdDevOpenBeginK520 ran, the port is already open, so the open-port check and the port
    // opening are both skipped.
    if (m->devData.fd != -1 && !begun)
        return 0;
    if (!begun) {
        UdDevLog(m, "UdDev: Opening Kinetrope K520 device on serial port %s\n", info->devicePath);
        if (UdDevModuleOpenPort(m, info) != 0)
            return UD_DEVICE_ERROR;
    }

    bool found = false;
    // Up to eight rounds; when an open was begun, the first round collects the earlier query and
    // the later rounds send new ones.
    for (int round = 0; round < 8 && !found; round++)
        found = begun && round == 0 ? CollectPendingIdentification(info) : QueryIdentification(info);
    if (!found) {
        UdDevLog(m, "UdDev: Failed to get K520 firmware version - no device detected\n");
        UdDevModuleOpenFailed(m);
        return UD_DEVICE_ERROR;
    }

    // Byte 29 of the identification says left-handed when it is 'L'; the version is read from byte
    // 60 on.
    info->rightHanded = info->firmware[29] == 'L' ? 0 : 1;
    sscanf(info->firmware + 60, "%d.%d", &info->firmwareMajor, &info->firmwareMinor);
    info->numButtons = 12;
    info->type = UD_TYPE_K520;
    snprintf(info->model, sizeof info->model, "Kinetrope K520");
    info->present = 1;
    info->numAxes = 6;

    UdDevModuleTakeIdentity(m, info);

    SendInitialisation();
    UdDevLog(m, "UdDev: %s opened\n", info->model);
    return 0;
}

int UdDevCloseK520() { return UdDevModuleClose(m); }
int UdDevTermK520() { return UdDevModuleClose(m); }
int UdDevParseK520(UdEvent* ev) { return UdDevReceive(m, ev, HandlePacket); }
int UdDevRezeroK520() { return UdDevModuleRezero(m); }
int UdDevOutOfBandK520(const UdEvent* ev) { return UdDevModuleOutOfBand(m, ev); }
int UdDevGetCurrentDeviceInfoK520(UdDevInfo* info) { return UdDevModuleGetCurrentDeviceInfo(m, info); }

int UdDevResetK520()
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Reseting the device\n");
    // Two bytes: the reset text and its carriage return.
    UdComWrite(&m->devData, "@\r", 2);
    UdSleep(3000);  // the device restarts and takes no commands meanwhile
    SendInitialisation();
    return 0;
}

int UdDevBeepK520(const char* pattern)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Beeping the device\n");
    char command[UD_EVENT_TEXT_MAX + 4] = "B";
    size_t n = pattern ? strnlen(pattern, UD_EVENT_TEXT_MAX) : 0;
    // Trailing carriage returns are dropped, since one is always appended below.
    while (n > 0 && pattern[n - 1] == '\r')
        n--;
    if (n > 0)
        std::memcpy(command + 1, pattern, n);
    size_t len = n + 1;
    // A lowercase final pattern letter gets an 'A' after it: "c" sends "BcA\r", while "cC" sends
    // "BcC\r"; the buffer holds 'B', the pattern, the 'A' and the carriage return.
    if (n > 0 && command[len - 1] >= 'a' && command[len - 1] <= 'z')
        command[len++] = 'A';
    command[len++] = '\r';
    UdComWrite(&m->devData, command, static_cast<int>(len));
    return 0;
}

const UdDevFuncs udDevFuncsK520 = {
    UdDevGetInfoK520, UdDevOpenK520, UdDevCloseK520, UdDevParseK520,
    UdDevResetK520, UdDevBeepK520, UdDevRezeroK520, UdDevOutOfBandK520,
    UdDevInitK520, UdDevTermK520, UdDevGetCurrentDeviceInfoK520,
};

int32_t K520ButtonWord(int32_t buttons)
{
    // Either high bit alone is moved to bit 11 (0x40000000) or bit 12 (bit 31); any other word,
    // including both bits together, is returned unchanged.
    if (buttons == INT32_C(0x40000000))
        buttons = 0x800;
    if (buttons == INT32_MIN)  // bit 31 alone
        buttons = 0x1000;
    return buttons;
}
