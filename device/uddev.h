// SPDX-License-Identifier: MIT
// Device records shared by the whole daemon, and the device front: the one
// interface through which the daemon and the line tools use the device,
// whatever its family.
#pragma once

#include <cstddef>
#include <cstdint>

#include "udctlfuncs.h"

// Event kinds. No module produces kind 3.
enum : int32_t {
    UD_EVENT_BUTTON = 1,
    UD_EVENT_MOTION = 2,
    UD_EVENT_MOTION_REST = 4,
    UD_EVENT_DEVICE_TEXT = 5,
    UD_EVENT_OUT_OF_BAND = 6,
    UD_EVENT_HANDEDNESS = 7,
    UD_EVENT_KEY = 8,
    UD_EVENT_LPFK = 9,
};

// Result codes of the device layer.
enum : int {
    UD_SUCCESS = 0,
    UD_COM_ERROR = -3,
    UD_EVENT_READY = 5,
    UD_NO_EVENT = 6,
    UD_DEVICE_ERROR = 17,
};

// Device types.
enum : int {
    UD_TYPE_UNKNOWN = 0,
    UD_TYPE_K210 = 1,
    UD_TYPE_K310 = 2,
    UD_TYPE_K520 = 13,
};

inline constexpr int UD_NAME_SIZE = 128;

struct UdDevInfo {
    int type;
    int numButtons;
    int numAxes;
    int present;
    char model[UD_NAME_SIZE];
    char devicePath[UD_NAME_SIZE];
    char firmware[UD_NAME_SIZE];
    int firmwareMajor;
    int firmwareMinor;
    int rightHanded;
    int fd;
    int tryFamilyA;
};

inline constexpr int UD_EVENT_TEXT_MAX = 1024;
// Room for an out-of-band text (from byte 5) of the longest length and its
// terminator, rounded up to whole 32-bit words.
inline constexpr size_t UD_EVENT_SIZE = (5 + UD_EVENT_TEXT_MAX + 1 + 3) / 4 * 4;

// One device event. Its numeric form is twelve 32-bit fields; text events
// overlay the same record: device and key texts start at byte 4 (just after
// `kind`), out-of-band texts at byte 5. Other modules and the client-message
// layout depend on these offsets.
struct UdEvent {
    int32_t kind;
    int32_t value;
    int32_t buttons;
    int32_t pressed;
    int32_t released;
    int32_t axes[6];
    int32_t period;
    // The rest of the text area.
    char textTail[UD_EVENT_SIZE - 48];
};

static_assert(offsetof(UdEvent, kind) == 0);
static_assert(offsetof(UdEvent, value) == 4);
static_assert(offsetof(UdEvent, buttons) == 8);
static_assert(offsetof(UdEvent, pressed) == 12);
static_assert(offsetof(UdEvent, released) == 16);
static_assert(offsetof(UdEvent, axes) == 20);
static_assert(offsetof(UdEvent, period) == 44);
static_assert(sizeof(UdEvent) == UD_EVENT_SIZE);

inline constexpr size_t UD_TEXT_OFFSET = 4;
inline constexpr size_t UD_OOB_TEXT_OFFSET = 5;

// The text views of an event record (device and key texts; out-of-band texts).
inline char* UdEventText(UdEvent* ev) { return reinterpret_cast<char*>(ev) + UD_TEXT_OFFSET; }
inline char* UdEventOobText(UdEvent* ev) { return reinterpret_cast<char*>(ev) + UD_OOB_TEXT_OFFSET; }
inline const char* UdEventOobText(const UdEvent* ev) { return reinterpret_cast<const char*>(ev) + UD_OOB_TEXT_OFFSET; }

// What a family reports of itself (never called by the front).
struct UdDevFamilyInfo {
    int id;
    char name[UD_NAME_SIZE];
};

// The daemon's options for the device families, all off by default:
// "-norezero" sends the K520 "AD\r" (no automatic rezero), "-curve245"
// leaves out "YC\r" (the device's linear interpolation stays).
struct UdDevOptions {
    bool noRezero;
    bool linearCurve;
};

// The selected family's operations, in their fixed order.
struct UdDevFuncs {
    int (*getInfo)(UdDevFamilyInfo*);
    int (*open)(UdDevInfo*);
    int (*close)();
    int (*parse)(UdEvent*);
    int (*reset)();
    int (*beep)(const char* pattern);
    int (*rezero)();
    int (*outOfBand)(const UdEvent*);
    int (*init)(const UdCtlFuncs*, void*, const UdDevOptions*);
    int (*term)();
    int (*getCurrentDeviceInfo)(UdDevInfo*);
};

// The front. Until a device has been opened every forwarding operation does
// nothing and returns UD_DEVICE_ERROR. UdDevInit hands the families the
// services and the options (nullptr: all off).
int UdDevInit(const UdCtlFuncs* funcs, void* unused, const UdDevOptions* options);
int UdDevOpen(UdDevInfo* info);
// The detection in two steps, for other work while the device's reply is on
// the wire: UdDevOpenBegin opens the port and sends the first identification
// query (0, or UD_DEVICE_ERROR when the port cannot be opened: UdDevOpen then
// says why and tries the rest); UdDevOpen afterwards takes the reply, within
// the same time as if it had sent the query itself, and goes on as usual.
// Meanwhile UdDevAnsweringFamily waits for the device to name its family:
// the device type when it did, 0 when the first query's time passed without
// it (UdDevOpen then tries the rest).
int UdDevOpenBegin(UdDevInfo* info);
int UdDevAnsweringFamily();
int UdDevParse(UdEvent* ev);
int UdDevBeep(const char* pattern);
int UdDevReset();
int UdDevRezero();
int UdDevOutOfBand(const UdEvent* ev);
int UdDevClose();
int UdDevTerm();
int UdDevGetCurrentDeviceInfo(UdDevInfo* info);
int UdDevGetInfo(void* record);

// 1 when the open device's line has hung up or failed: the caller closes the
// device and may open it again later.
int UdDevLineLost();

// 1 when a whole packet has already been read from the line and waits to be
// parsed: the line's descriptor does not show it.
int UdDevPacketWaiting();
