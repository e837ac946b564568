// SPDX-License-Identifier: MIT
#include "k210.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "udcom.h"
#include "udframe.h"
#include "udmodel.h"

namespace {

// The firmware reply must contain this text; the kept bytes start at the match.
constexpr std::string_view kFirmware = "HvFirmware version 2.";
constexpr int kFirmwareTail = 46;  // bytes of the reply kept from the match
constexpr std::string_view kK520Ident = "1 Kinetrope K520 XTR";

UdDevModule devData_{};
// All of this family's state is the one module record behind m, shared by every function in the
// file.
UdDevModule* const m = &devData_;

// The button layout of the model last identified.
UdButtonLayout layout = UdButtonLayout::EightButtons;

// By the firmware's minor version divided by ten.
const UdDevModel& ModelOf(int minor)
{
    // Grouped by tens of the minor version, e.g. minor 25 gives group 2; group 5 and anything from
    // 7 up fall to the unknown entry.
    switch (minor / 10) {
    case 0:
    case 1: return UdDevModelNamed("Kinetrope K210A");
    case 2: return UdDevModelNamed("Kinetrope K210B");
    case 3: return UdDevModelNamed("Kinetrope K310A");
    case 4: return UdDevModelNamed("Kinetrope K210C");
    case 6: return UdDevModelNamed("Kinetrope K310C");
    default: return UdDevModelNamed("Kinetrope Unknown");
    }
}

void ApplyModel(UdDevInfo* info)
{
    const UdDevModel& model = ModelOf(info->firmwareMinor);
    info->type = model.type;
    info->numButtons = model.numButtons;
    snprintf(info->model, sizeof info->model, "%.*s", static_cast<int>(model.name.size()), model.name.data());
    // The layout is kept in the file-level variable because RearrangeButtons reads it for every
    // later button packet.
    layout = model.layout;
}

void SendInitialisation()
{
    static constexpr std::string_view kSequence[] = {
        "\r", "CB\r", "FT?\rFR?\r", "P@r@r\r", "MSSV\r", "Z\r", "hv\r",
    };
    // The commands are written in this fixed order, each as its own write.
    for (std::string_view command : kSequence)
        UdComWrite(&m->devData, command.data(), static_cast<int>(command.size()));
}

int HandleMotion(const UdDevPacket& p, UdEvent* ev)
{
    // A packet that fails to decode yields 0 and no event.
    return UdDevDecodeMotion(p, ev) ? UdDevMotionReported(m, ev) : 0;
}

// Moves raw bit `from` to bit `to` of the button word.
constexpr int32_t Bit(int32_t raw, int from, int to)
{
    return ((raw >> from) & 1) << to;
}

int32_t RearrangeButtons(int32_t raw)
{
    // This layout takes raw bits 13, 5 and 4 into bits 0, 1 and 2.
    if (layout == UdButtonLayout::LeftRight)
        return Bit(raw, 13, 0) | Bit(raw, 5, 1) | Bit(raw, 4, 2);
    // Raw bits 0–3 become bits 1–4 and raw bits 8–10 become bits 5–7, e.g. raw 0x0101 gives (1 <<
    // 1) | (1 << 5) = 0x22.
    int32_t b = ((raw & 0xF) << 1) | (((raw >> 8) & 7) << 5);
    if (layout == UdButtonLayout::NineButtons)
        return b | Bit(raw, 11, 8) | Bit(raw, 12, 9);
    return b | Bit(raw, 12, 8);
}

int HandleButtons(const UdDevPacket& p, UdEvent* ev)
{
    // Only a four-byte packet ending in a carriage return is a button report.
    if (p.decodedLength != 4 || p.bytes[3] != '\r')
        return 0;
    // Each byte is taken as a signed 8-bit number, as the device means it.
    int32_t raw = (static_cast<int32_t>(static_cast<int8_t>(p.bytes[1])) << 8) |
                  static_cast<int32_t>(static_cast<int8_t>(p.bytes[2]));
    *ev = UdEvent{};
    ev->kind = UD_EVENT_BUTTON;
    ev->buttons = RearrangeButtons(raw);
    // The event is kept only when bit 0 of the rearranged word is clear.
    return (ev->buttons & 1) == 0;  // bit 0 (K310 only) is no button
}

void HandleFirmware(const UdDevPacket& p)
{
    UdDevCopyText(m->devData.firmware, sizeof m->devData.firmware, p.bytes, p.decodedLength);
    // The reparsed version updates the model, so an unasked firmware reply also changes the button
    // layout.
    sscanf(m->devData.firmware, "HvFirmware version %d.%d", &m->devData.firmwareMajor, &m->devData.firmwareMinor);
    ApplyModel(&m->devData);
}

int HandlePacket(UdDevModule*, const UdDevPacket& p, UdEvent* ev, int* extra)
{
    switch (p.bytes[0]) {
    case 'D':
        return HandleMotion(p, ev);
    case 'K':
        return HandleButtons(p, ev);
    case 'H':
        // Only "Hv" packets carry the firmware; other 'H' packets are dropped.
        if (p.decodedLength > 1 && p.bytes[1] == 'v')
            HandleFirmware(p);
        return 0;
    case '@':
        UdDevPowerUpText(p, ev, extra);
        UdSleep(1000);  // the device, just powered up, is not ready for the initialisation yet
        SendInitialisation();
        return 1;
    case '\n':
        // A line feed is device text only when an '@' follows it; the text is copied from the raw
        // bytes after the first.
        if (p.decodedLength < 2 || p.bytes[1] != '@')
            return 0;
        ev->kind = UD_EVENT_DEVICE_TEXT;
        UdDevCopyText(UdEventText(ev), UD_EVENT_TEXT_MAX + 1, p.raw + 1, p.length - 1);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int UdDevGetInfoK210(UdDevFamilyInfo* info)
{
    info->id = 6;
    snprintf(info->name, sizeof info->name, "Kinetrope K210/K310");
    return 0;
}

int UdDevInitK210(const UdCtlFuncs* funcs, void*, const UdDevOptions*)
{
    UdDevModuleInit(m, funcs);
    return 0;
}

int UdDevOpenK210(UdDevInfo* info)
{
    // An already open port is reported as success without querying again.
    if (m->devData.fd != -1)
        return 0;
    UdDevLog(m, "UdDev: Opening Kinetrope K210 or K310 device on serial port %s\n", info->devicePath);
    if (UdDevModuleOpenPort(m, info) != 0)
        return UD_DEVICE_ERROR;

    UdDevReply reply;
    auto takeFirmware = [&](int at, int count) {
        // A match counts only when at least 46 bytes of reply follow its start; those 46 bytes are
        // copied and terminated, so info->firmware must hold 47.
        if (count - at < kFirmwareTail)
            return false;
        std::memcpy(info->firmware, reply.bytes + at, kFirmwareTail);
        info->firmware[kFirmwareTail] = '\0';
        return true;
    };
    bool found = false;
    for (int round = 0; round < 5 && !found; round++)
        found = UdDevQuery(m, "hv\r", kFirmware, 20, 50, reply, takeFirmware);
    if (!found) {
        UdDevLog(m, "UdDev: Failed to get firmware version for K210 or K310 - no device detected\n");
        UdDevModuleOpenFailed(m);
        return UD_DEVICE_ERROR;
    }

    // A K520 answers the firmware query too; its identification rules it out.
    for (int round = 0; round < 2; round++) {
        // Any reply containing the K520 identification is enough; the lambda accepts it however
        // short, and the open fails with the firmware text cleared.
        if (UdDevQuery(m, "\"\r", kK520Ident, 20, 50, reply, [](int, int) { return true; })) {
            UdDevModuleOpenFailed(m);
            info->firmware[0] = '\0';
            return UD_DEVICE_ERROR;
        }
    }

    // The version comes from the 46 kept bytes, which begin with the firmware text matched above.
    sscanf(info->firmware, "HvFirmware version %d.%d", &info->firmwareMajor, &info->firmwareMinor);
    ApplyModel(info);
    info->numAxes = 6;
    info->present = 1;
    info->rightHanded = 0;

    UdDevModuleTakeIdentity(m, info);

    UdSleep(1000);  // the device settles after the identification before the initialisation
    // Sent only after the identity is taken, so the device starts reporting into an open module.
    SendInitialisation();
    UdDevLog(m, "UdDev: %s opened\n", info->model);
    return 0;
}

int UdDevCloseK210() { return UdDevModuleClose(m); }
int UdDevTermK210() { return UdDevModuleClose(m); }
int UdDevParseK210(UdEvent* ev) { return UdDevReceive(m, ev, HandlePacket); }
int UdDevRezeroK210() { return UdDevModuleRezero(m); }
int UdDevOutOfBandK210(const UdEvent* ev) { return UdDevModuleOutOfBand(m, ev); }
int UdDevGetCurrentDeviceInfoK210(UdDevInfo* info) { return UdDevModuleGetCurrentDeviceInfo(m, info); }

int UdDevResetK210()
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Reseting the device\n");
    // Seven bytes: the reset text and its carriage return.
    UdComWrite(&m->devData, "@RESET\r", 7);
    UdSleep(3000);  // the device restarts and takes no commands meanwhile
    SendInitialisation();
    return 0;
}

int UdDevBeepK210(const char* pattern)
{
    if (m->devData.fd == -1)
        return UD_DEVICE_ERROR;
    UdDevLog(m, "UdDev: Beeping the device\n");
    // "B", at most UD_EVENT_TEXT_MAX pattern bytes and a carriage return fit in the buffer.
    char command[UD_EVENT_TEXT_MAX + 3] = "B";
    size_t n = pattern ? strnlen(pattern, UD_EVENT_TEXT_MAX) : 0;
    if (n > 0)
        std::memcpy(command + 1, pattern, n);
    // A null or empty pattern sends just "B\r"; "cC" sends "BcC\r", four bytes.
    command[n + 1] = '\r';
    UdComWrite(&m->devData, command, static_cast<int>(n + 2));
    return 0;
}

// The entries must follow the UdDevFuncs field order, since the front calls them through those
// fields.
const UdDevFuncs udDevFuncsK210 = {
    UdDevGetInfoK210, UdDevOpenK210, UdDevCloseK210, UdDevParseK210,
    UdDevResetK210, UdDevBeepK210, UdDevRezeroK210, UdDevOutOfBandK210,
    UdDevInitK210, UdDevTermK210, UdDevGetCurrentDeviceInfoK210,
};
