// SPDX-License-Identifier: MIT
// The client-message translator: the daemon's message window, motion and
// button messages to applications, and the requests applications send.
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unistd.h>

#include "cmdline.h"
#include "context.h"
#include "eventconn.h"
#include "qrvxcm.h"
#include "trans.h"
#include "udctl.h"
#include "udmodel.h"
#include "xcmrequest.h"

namespace {

// The daemon's 1x1 message window on xcmDisplay. FillWindowHalves puts its id into every motion
// and button message.
Window xcmWindow;
// The panel's connection, taken from the info passed to UdTransInitXcm; the atoms are interned on
// it.
Display* display;
// The message window is made on a connection of its own, where nothing but
// the requests of applications arrives; it is read an event at a time (the
// toolkit's connection reads all that is there), so that a client flooding
// the daemon with requests leaves them queued in the server rather than in
// the daemon's memory, and cannot delay what the panel's connection carries.
Display* xcmDisplay;
// The XCB side of xcmDisplay, from which requests are read once XCB owns its event queue.
xcb_connection_t* xcmConnection;
// UdTransRequestWaitingXcm fills it, and UdTransServeRequestXcm takes it before reading anything
// new.
xcb_generic_event_t* nextRequest;  // read from the connection, not yet answered
const UdCtlFuncs* ctlFunc;
Atom motionAtom, pressAtom, releaseAtom;
Atom commandAtom, passThruAtom;  // requests come under either; replies go under the second
Atom wmProtocols;
Atom protocols[1];
int enableVersion5;
int showPackets;
// Sequence number of motion messages, sent in word 9. It also chooses the marking bit, and wraps
// at QRV_XCM_SEQUENCE_MODULUS.
unsigned QRV_Xcm_event_cnt;
// Each motion message carries one bit of this value; PeriodWord derives it again.
uint32_t markingWord;
bool sendFailed[3];  // motion, button, out-of-band: each failure is reported once

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    UdCtlVLogTo(ctlFunc, format, ap);
    va_end(ap);
}

// The marking word: a fixed text mixed with the week of the year, so that
// applications can tell the daemon's motion messages from forged ones.
uint32_t DeriveMarking()
{
    static constexpr std::string_view kText = "Dorvell Kinetrope XCM marking";
    // Hashes the text byte by byte: each byte is xor-ed in and then multiplied, modulo 2^32.
    uint32_t h = 2166136261u;
    for (char c : kText)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    // Weeks count from the start of the UTC year: tm_yday 0 to 365 gives weeks 0 to 52, so the
    // marking changes weekly and again at New Year.
    uint32_t week = static_cast<uint32_t>(utc.tm_yday / 7);
    return h ^ (week * 0x9E3779B9u);
}

// Client messages as they go on the wire: 20 bytes of data in 10 words
// (format 16) or 20 characters (format 8).
using Message = xcb_client_message_event_t;

void FillWindowHalves(Message& m)
{
    // Words 0 and 1 carry the daemon's window id as its high and low halves. For example,
    // 0x01A00003 gives 0x01A0 and 0x0003.
    m.data.data16[0] = static_cast<uint16_t>((xcmWindow >> 16) & 0xFFFF);
    m.data.data16[1] = static_cast<uint16_t>(xcmWindow & 0xFFFF);
}

Message MakeMessage(Window window, Atom type, int format)
{
    Message m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = static_cast<uint8_t>(format);
    m.window = static_cast<xcb_window_t>(window);
    m.type = static_cast<xcb_atom_t>(type);
    return m;
}

// A word of a format-16 message as the applications read it: signed.
int Word(const Message& m, int i)
{
    return static_cast<int16_t>(m.data.data16[i]);
}

// Through the event path's own connection, written at once.
void Send(Window to, const Message& m, int which, const char* failure)
{
    // Only the first failure of each kind is logged; later ones pass silently. The %d in the text
    // receives 0.
    if (!EventConnSend(to, m) && !sendFailed[which]) {
        sendFailed[which] = true;
        Log(failure, 0);
    }
}

// The focus the destination was chosen by, for this same event.
Window CurrentFocus()
{
    return CacheFocusFound();
}

// Scales the period into the word and carries one marking bit in its low bit. Example: period 5
// gives 5*16 = 80; at sequence 0 the word becomes 80 with bit 31 of the marking as its low bit.
int16_t PeriodWord(int32_t period, unsigned sequence)
{
    uint32_t word = (static_cast<uint32_t>(period) % 4096u) * 16u;
    // A period that is 0 modulo 4096 gives 0 and carries no marking bit.
    if (word == 0)
        return 0;
    // The bit runs from 31 down to 0 as the sequence advances, so 32 messages carry the whole
    // marking, most significant bit first.
    int bit = 31 - static_cast<int>(sequence % 32);
    // At the last bit the marking is derived again, so a new week is picked up before that bit is
    // sent.
    if (bit == 0)
        markingWord = DeriveMarking();
    word = (word & ~1u) | ((markingWord >> bit) & 1u);
    return static_cast<int16_t>(word);
}

int SendMotion(Window dest, const UdEvent* ev)
{
    // With no destination window, the message names the focus the destination was chosen by.
    Message m = MakeMessage(dest ? dest : CurrentFocus(), motionAtom, 16);
    FillWindowHalves(m);
    // Words 2 to 7 hold the six axes, each cut to its low 16 bits.
    for (int i = 0; i < 6; i++)
        m.data.data16[2 + i] = static_cast<uint16_t>(ev->axes[i]);
    m.data.data16[8] = static_cast<uint16_t>(PeriodWord(ev->period, QRV_Xcm_event_cnt));
    m.data.data16[9] = static_cast<uint16_t>(QRV_Xcm_event_cnt);
    QRV_Xcm_event_cnt = (QRV_Xcm_event_cnt + 1) % QRV_XCM_SEQUENCE_MODULUS;
    if (showPackets)
        Log("UdTransXcm Motion: %d %d %d %d %d %d %d", Word(m, 2), Word(m, 3), Word(m, 4), Word(m, 5), Word(m, 6),
            Word(m, 7), Word(m, 8));
    Send(dest, m, 0, "UdTransXcm: Motion XSendEvent failed = %d");
    return 0;
}

int SendButton(Window dest, const UdEvent* ev)
{
    // An event with pressed bits is a press; any other is a release, numbered from its released
    // bits.
    const bool press = ev->pressed != 0;
    const int number = UdTransButtonNumber(static_cast<uint32_t>(press ? ev->pressed : ev->released));
    Message m = MakeMessage(dest ? dest : CurrentFocus(), press ? pressAtom : releaseAtom, 16);
    FillWindowHalves(m);
    m.data.data16[2] = static_cast<uint16_t>(number);
    if (showPackets)
        Log(press ? "UdTransXcm: Button Press: %d" : "UdTransXcm: Button Release: %d", number);
    Send(dest, m, 1, "UdTransXcm: Button XSendEvent failed = %d");
    return 0;
}

// A text as command messages of 18 characters each; nothing for "".
void SendCommandText(Window window, std::string_view text)
{
    // For example, a 40-character text goes out as pieces of 18, 18 and 4 characters.
    for (size_t at = 0; at < text.size(); at += QRV_XCM_REPLY_CHARS) {
        std::string_view piece = text.substr(at, QRV_XCM_REPLY_CHARS);
        Message m = MakeMessage(window, passThruAtom, 8);
        std::memcpy(m.data.data8, piece.data(), piece.size());
        // The piece is at most 18 of the 20 data bytes, so the terminating zero always fits.
        m.data.data8[piece.size()] = 0;
        if (showPackets)
            Log("UdTransXcm: Out Of Band: %.*s", static_cast<int>(piece.size()), piece.data());
        Send(window, m, 2, "UdTransXcm: OOB XSendEvent failed = %d");
    }
}

// Each request that gets an answer passes through here first, so the asking window is added to the
// cache and its entry refreshed.
void ListAtHead(Window window)
{
    CacheAddWindow(window);
    CacheUpdate(window);
}

UdDevInfo DeviceInfo()
{
    UdDevInfo info{};
    // Gives a zeroed record when no device-info service is present.
    if (ctlFunc && ctlFunc->getDeviceInfo)
        ctlFunc->getDeviceInfo(&info);
    return info;
}

// The window is listed once, then the whole text is sent three times, each time split into
// messages.
void ReplyThreeTimes(Window window, const std::string& text)
{
    ListAtHead(window);
    for (int i = 0; i < 3; i++)
        SendCommandText(window, text);
}

void FirmwareReply(Window window)
{
    UdDevInfo info = DeviceInfo();
    char text[160];
    // The device model decides the reply: either the device's own firmware text, cut to 127
    // characters, or a version line built from the major and minor numbers.
    if (UdDevModelOf(info).firmwareReply == UdFirmwareReply::FirmwareText)
        snprintf(text, sizeof text, "%.127s", info.firmware);
    else
        snprintf(text, sizeof text, "HvFirmware version %d.%d created on", info.firmwareMajor, info.firmwareMinor);
    ReplyThreeTimes(window, text);
}

// The device's answer to a ROM check, by firmware version.
void RomCheckReply(Window window)
{
    struct Answer {
        int minor;
        unsigned values[4];
    };
    static constexpr Answer kAnswers[] = {
        {5, {0x5a, 0x1f3c, 0x2b, 0x77}},
        {10, {0x5b, 0x2e41, 0x2c, 0x78}},
        {25, {0x5c, 0x3d52, 0x2d, 0x79}},
        {35, {0x5d, 0x4c63, 0x2e, 0x7a}},
    };
    static constexpr Answer kDefault = {-1, {0x50, 0x1000, 0x20, 0x70}};
    UdDevInfo info = DeviceInfo();
    // The last row whose minor equals the firmware minor wins; if none matches, the default row is
    // used.
    const Answer* a = &kDefault;
    for (const Answer& candidate : kAnswers)
        if (candidate.minor == info.firmwareMinor)
            a = &candidate;
    char text[64];
    // The four values are written in hex, the first inside "$<>".
    snprintf(text, sizeof text, "$<%x> %x %x %x", a->values[0], a->values[1], a->values[2], a->values[3]);
    ReplyThreeTimes(window, text);
}

void OutOfBand(Window window, const char* text)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_OUT_OF_BAND;
    // The request text is copied into the event, cut to UD_EVENT_TEXT_MAX, and handed to the
    // device through the outOfBand service.
    snprintf(UdEventOobText(&ev), UD_EVENT_TEXT_MAX, "%s", text);
    if (ctlFunc && ctlFunc->outOfBand)
        ctlFunc->outOfBand(&ev);
    ListAtHead(window);
}

void Answer(const XcmRequest& r)
{
    switch (r.action) {
    case XcmAction::Rezero:
        if (ctlFunc->rezero)
            ctlFunc->rezero();
        break;
    case XcmAction::Beep:
        if (ctlFunc->beep)
            ctlFunc->beep(r.text + 1);
        break;
    case XcmAction::Handshake:
        ListAtHead(r.window);
        SendXdaemonHandshake(r.window);
        Log("UdTransXcm: Handshake");
        break;
    case XcmAction::SoftGrab:
    case XcmAction::HardGrab: {
        // Copied into an unsigned long because the service takes a pointer to that type.
        unsigned long window = r.window;
        if (ctlFunc->grabDevice)
            ctlFunc->grabDevice(&window, r.action == XcmAction::HardGrab ? 1 : 0);
        Log(r.action == XcmAction::HardGrab ? "UdTransXcm: Hard Grab" : "UdTransXcm: Soft Grab");
        break;
    }
    case XcmAction::ReleaseGrab:
        if (ctlFunc->releaseDevice)
            ctlFunc->releaseDevice(nullptr);
        Log("UdTransXcm: Release Grab");
        break;
    case XcmAction::Ignore:
        break;
    case XcmAction::Firmware:
        FirmwareReply(r.window);
        Log("UdTransXcm: Firmware request");
        break;
    case XcmAction::RomCheck:
        RomCheckReply(r.window);
        Log("UdTransXcm: Rom check request");
        break;
    case XcmAction::OutOfBand:
        OutOfBand(r.window, r.text);
        Log("UdTransXcm: OutOfBand request");
        Log("%s", r.text);
        break;
    }
}

[[noreturn]] void Fatal(const char* text, int status)
{
    Log("%s", text);
    exit(status);
}

void CreateMessageWindow(UdArgs* args)
{
    Window root = RootWindow(xcmDisplay, DefaultScreen(xcmDisplay));
    // A 1x1 input-only child of the root: it receives messages and draws nothing.
    xcmWindow = XCreateWindow(xcmDisplay, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    if (!xcmWindow) {
        UdCtlErrorMessage("UdTransXcm: Could not create a window");
        sleep(30);  // init respawns the daemon: not at once, over and over
        exit(1);
    }
    XLowerWindow(xcmDisplay, xcmWindow);
    XStoreName(xcmDisplay, xcmWindow, QRV_XCM_WINDOW_NAME);

    XSizeHints* size = XAllocSizeHints();
    XWMHints* wm = XAllocWMHints();
    XClassHint* cls = XAllocClassHint();
    // The status -1 reaches the parent as 255.
    if (!size || !wm || !cls)
        Fatal("UdTransXcm: Not enough memory", -1);
    char name[] = QRV_XCM_WINDOW_NAME;
    char* names[] = {name};
    XTextProperty windowName;
    if (!XStringListToTextProperty(names, 1, &windowName))
        Fatal("UdTransXcm: Couldn't allocate string", -1);
    size->flags = USPosition | PPosition | PSize | PBaseSize;
    size->base_width = 1;
    size->base_height = 1;
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    cls->res_name = name;
    cls->res_class = name;
    XSetWMProperties(xcmDisplay, xcmWindow, &windowName, nullptr, args ? args->argv : nullptr, args ? args->argc : 0,
                     size, wm, cls);
    XFree(windowName.value);
    XFree(size);
    XFree(wm);
    XFree(cls);

    // Because the window takes part in WM_DELETE_WINDOW, such a message arrives under
    // WM_PROTOCOLS, and ServeMessage logs it as unknown.
    wmProtocols = XInternAtom(xcmDisplay, "WM_PROTOCOLS", False);
    protocols[0] = XInternAtom(xcmDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(xcmDisplay, xcmWindow, protocols, 1);
}

}  // namespace

// Xlib's error handler is process-wide, so it covers every connection. BadWindow is ignored; any
// other error is logged with its opcode and ends the daemon with status -1.
int QRV_XcmErrHandler(Display* d, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;  // a client window vanished between the focus query and the send
    char text[81] = {};
    XGetErrorText(d, error->error_code, text, sizeof text - 1);
    Log("Kinetrope X Error: %s %d", text, error->error_code);
    Log("     major opcode: %d", error->request_code);
    exit(-1);
}

// Must run before any send or request routine. It opens a second connection, opens the event path,
// makes the window, installs the error handler, interns the atoms and derives the marking. Atoms
// are server-wide, so those interned on display also match messages read on xcmDisplay.
int UdTransInitXcm(const UdCtlFuncs* funcs, void*, UdArgs* args, UdUiInfo* info, int* word)
{
    enableVersion5 = daemonContext.options.version5;
    showPackets = daemonContext.options.testMode;
    display = info->display;
    ctlFunc = funcs;
    // A second connection to the same server, opened by the display's own name.
    xcmDisplay = XOpenDisplay(DisplayString(display));
    if (!xcmDisplay) {
        UdCtlErrorMessage("UdTransXcm: Could not create a window");
        sleep(30);  // init respawns the daemon: not at once, over and over
        exit(1);
    }
    if (!EventConnOpen(display)) {
        UdCtlErrorMessage("UdTransXcm: Could not create a window");
        sleep(30);  // init respawns the daemon: not at once, over and over
        exit(1);
    }
    CreateMessageWindow(args);
    XSetErrorHandler(QRV_XcmErrHandler);

    // With the version 5 option, motion and button messages use the V5 atom names.
    motionAtom = XInternAtom(display, enableVersion5 ? QRV_XCM_V5_MOTION : QRV_XCM_MOTION, False);
    pressAtom = XInternAtom(display, enableVersion5 ? QRV_XCM_V5_BUTTON_PRESS : QRV_XCM_BUTTON_PRESS, False);
    releaseAtom = XInternAtom(display, enableVersion5 ? QRV_XCM_V5_BUTTON_RELEASE : QRV_XCM_BUTTON_RELEASE, False);
    commandAtom = XInternAtom(display, QRV_XCM_COMMAND, False);
    passThruAtom = XInternAtom(display, QRV_XCM_PASSTHRU, False);
    markingWord = DeriveMarking();
    XFlush(display);
    XSync(xcmDisplay, False);  // the window is there before anyone looks for it
    xcmConnection = XGetXCBConnection(xcmDisplay);
    // From here on XCB, not Xlib, reads this connection's events, which xcb_poll_for_event below
    // relies on.
    XSetEventQueueOwner(xcmDisplay, XCBOwnsEventQueue);
    if (word)
        *word = 0;
    // The caller waits on this descriptor for requests to arrive.
    return xcb_get_file_descriptor(xcmConnection);
}

int UdTransSendEventXcm(CacheDestination* dest, UdEvent* ev)
{
    // Returns 1 for kinds this translator does not take.
    switch (ev->kind) {
    case UD_EVENT_MOTION:
    case UD_EVENT_MOTION_REST:
        return SendMotion(dest->window, ev);
    case UD_EVENT_BUTTON:
        return SendButton(dest->window, ev);
    case UD_EVENT_OUT_OF_BAND:
        // strnlen keeps the text within UD_EVENT_TEXT_MAX even when it has no terminating zero.
        SendCommandText(dest->window, std::string_view(UdEventOobText(ev), strnlen(UdEventOobText(ev),
                                                                                   UD_EVENT_TEXT_MAX)));
        return 0;
    default:
        return 1;
    }
}

namespace {

void ServeMessage(Atom type, const char data[20])
{
    // Only the command and passthru types are requests; any other client message is logged and
    // dropped.
    if (type != commandAtom && type != passThruAtom) {
        Log("UdTransXcm: unknown ClientMessage event");
        return;
    }
    Answer(XcmDecodeRequest(data));
}

}  // namespace

// Reads the next event of the info connection, waiting until one arrives, and serves its
// client-message fields.
int UdTransServiceRequestXcm(UdUiInfo* info)
{
    XEvent ev;
    XNextEvent(info->display, &ev);
    ServeMessage(ev.xclient.message_type, ev.xclient.data.b);
    return 0;
}

int UdTransServeRequestXcm()
{
    // A request already peeked by UdTransRequestWaitingXcm comes first; otherwise one is read
    // without waiting.
    xcb_generic_event_t* ev = nextRequest ? nextRequest : xcb_poll_for_event(xcmConnection);
    nextRequest = nullptr;
    // With no event, a broken connection ends the daemon; otherwise 0 says nothing was served.
    if (!ev) {
        if (xcb_connection_has_error(xcmConnection)) {
            UdCtlErrorf("No connection to Xserver %s - aborting", DisplayString(xcmDisplay));
            exit(1);
        }
        return 0;
    }
    // Masking with 0x7F drops the flag X sets on events delivered through SendEvent, as
    // application requests are.
    if ((ev->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev);
        ServeMessage(m->type, reinterpret_cast<const char*>(m->data.data8));
    }
    // The event is freed whether or not it was a client message; returning 1 says one was
    // consumed.
    free(ev);
    return 1;
}

int UdTransRequestWaitingXcm()
{
    // Looks only at events already in XCB's queue, without reading the socket, and keeps the one
    // found for the next serve.
    if (!nextRequest)
        nextRequest = xcb_poll_for_queued_event(xcmConnection);
    return nextRequest != nullptr;
}

// The fixed part of the text is already longer than 18 characters, so it always goes out as
// several command messages.
void SendXdaemonHandshake(Window window)
{
    char text[64];
    snprintf(text, sizeof text, "~~Xdaemon VQorvane Version %d.%d.%d build %d", kVersionMajor, kVersionMinor,
             kVersionRelease, kVersionBuild);
    SendCommandText(window, text);
}

// Returns 0 until UdTransInitXcm has made the window.
Window UdTransXcmWindow()
{
    return xcmWindow;
}
