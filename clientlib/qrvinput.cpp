// SPDX-License-Identifier: MIT
// The application side of the daemon's client-message protocol.
#include "qrvinput.h"

#include <X11/Xutil.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>

#include "qrvxcm.h"

extern "C" {
// All four stay None until FindXCMAtoms finds every one of them; QRV_InputIsKinetropeEvent tells
// messages apart by comparing against them.
Atom QRV_InputMotionAtom = None, QRV_InputButtonPressAtom = None, QRV_InputButtonReleaseAtom = None,
     QRV_InputPassThruAtom = None;
const char QRVInputVersion[] = "7.5.0.6";
}

namespace {

// Set to 1 once InitializeKinetrope finds both the window and the atoms; after that, later calls
// skip the search and the banner.
int KinetropeFound = 0;
int KinetropeInputExtension = 0;
int QorvaneAtomsDefined = 0;
// Cached: found by window name under the root, or taken from the first motion or button message,
// whose first two shorts carry its high and low halves.
Window QorvaneXCMWindowID = 0;
// The window placed in every request, so replies can find their way back; the first window passed
// to a check or a grab sets it.
Window ReturnWindowID = 0;
// Together, strData and its length form the outgoing request; Command empties them, and
// StringFlush sends at most kCommandChars of them.
int QRV_strLength = 0;
char strData[256];
Atom WM_PROTOCOLS = None, WM_DELETE_WINDOW = None;
// These drive the handshake resend: one resend every shake_delay Kinetrope events, until a reply
// is seen or kShakeLimit events have been counted.
int shake_count = 0;
int last_shake = 0;
constexpr int shake_delay = 7;
constexpr int kShakeLimit = 1500;
int have_handshake = 0;
int have_tune = 0;
// Per-axis factors, read from the environment once, that scale the six motion axes.
float kttune[6];

constexpr int kCommandChars = 15;  // what one request message carries

Window FindXCMWindow(Display* display)
{
    if (QorvaneXCMWindowID)
        return QorvaneXCMWindowID;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, RootWindow(display, DefaultScreen(display)), &root, &parent, &children, &count)) {
        // Only the root's direct children are searched, by window name; the first match ends the
        // search.
        for (unsigned i = 0; i < count && !QorvaneXCMWindowID; i++) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name) {
                if (std::strcmp(name, QRV_XCM_WINDOW_NAME) == 0)
                    QorvaneXCMWindowID = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
    }
    return QorvaneXCMWindowID;
}

int FindXCMAtoms(Display* display)
{
    if (QorvaneAtomsDefined == 1)
        return 1;
    // With only_if_exists set, each atom comes back as None unless the daemon has already created
    // it. All four must exist, or the lookup is tried again on the next call.
    QRV_InputMotionAtom = XInternAtom(display, QRV_XCM_MOTION, True);
    QRV_InputButtonPressAtom = XInternAtom(display, QRV_XCM_BUTTON_PRESS, True);
    QRV_InputButtonReleaseAtom = XInternAtom(display, QRV_XCM_BUTTON_RELEASE, True);
    QRV_InputPassThruAtom = XInternAtom(display, QRV_XCM_PASSTHRU, True);
    if (QRV_InputMotionAtom && QRV_InputButtonPressAtom && QRV_InputButtonReleaseAtom && QRV_InputPassThruAtom)
        QorvaneAtomsDefined = 1;
    return QorvaneAtomsDefined;
}

int FindXCM(Display* display)
{
    Window w = FindXCMWindow(display);
    int atoms = FindXCMAtoms(display);
    return w != 0 && atoms;
}

void InitializeKinetrope(Display* display, const char* version)
{
    if (KinetropeFound == 1)
        return;
    WM_PROTOCOLS = XInternAtom(display, "WM_PROTOCOLS", False);
    WM_DELETE_WINDOW = XInternAtom(display, "WM_DELETE_WINDOW", False);
    QRV_FindXIE(display);
    // On failure KinetropeFound stays 0, so the next check searches again; the banner is printed
    // only on the first success.
    if (!FindXCM(display))
        return;
    KinetropeFound = 1;
    fprintf(stderr, "\n");
    fprintf(stderr, "Kinetrope (R) device found,");
    fprintf(stderr, " using Qorvane (R) XCM interface.\n");
    fprintf(stderr, "Qorvane Version %s\n", version);
    fprintf(stderr, "Qorvane input library for the Kinetrope, (C) Dorvell.\n");
    fprintf(stderr, "Push, pull and twist the ball to move; its buttons are yours to map.\n");
}

void StringFlush(Display* display, Window returnWindow)
{
    if (!QorvaneXCMWindowID)
        FindXCMWindow(display);
    if (!QorvaneXCMWindowID || QRV_strLength == 0)
        return;
    XEvent ev{};
    XClientMessageEvent& m = ev.xclient;
    m.type = ClientMessage;
    m.display = display;
    m.window = QorvaneXCMWindowID;
    m.message_type = QRV_InputPassThruAtom;
    m.format = 8;
    // The 20 bytes carry up to 15 characters of text and a NUL in bytes 0 to 15, then the return
    // window in bytes 16 to 19 as two halves, high first: window 0x01A00005 becomes 0x01A0 then
    // 0x0005.
    int n = QRV_strLength < kCommandChars ? QRV_strLength : kCommandChars;
    std::memcpy(m.data.b, strData, static_cast<size_t>(n));
    m.data.b[n] = 0;
    // Window halves in this machine's byte order: format-8 data is not swapped.
    uint16_t high = static_cast<uint16_t>(returnWindow >> 16), low = static_cast<uint16_t>(returnWindow & 0xFFFF);
    std::memcpy(m.data.b + 16, &high, 2);
    std::memcpy(m.data.b + 18, &low, 2);
    XSendEvent(display, QorvaneXCMWindowID, True, NoEventMask, &ev);
    // XSync makes the server take the send before the buffer is emptied. The early return above
    // leaves the buffer as it was.
    XSync(display, False);
    QRV_strLength = 0;
}

void SendString(Display* display, const char* text)
{
    // Appends at most 255 characters to whatever the buffer already holds; a longer text is cut
    // short.
    for (const char* p = text; *p && QRV_strLength < static_cast<int>(sizeof strData) - 1; p++)
        strData[QRV_strLength++] = *p;
    StringFlush(display, ReturnWindowID);
}

// Every command travels in a message of its own.
int Command(Display* display, const char* text)
{
    // Emptying the buffer first keeps text left over from an unsent flush out of this command.
    // Returns 1 even when no XCM window was found and nothing was sent.
    QRV_strLength = 0;
    SendString(display, text);
    return 1;
}

void ReadTuning()
{
    const char* tuning = getenv("KTROPE_TUNING");
    if (tuning) {
        for (float& f : kttune)
            f = 0.0f;  // a factor the text does not give silences its axis
        // sscanf fills only as many factors as it parses: "2 0.5" gives axis 0 a factor of 2, axis
        // 1 a factor of 0.5, and leaves axes 2 to 5 at 0.
        sscanf(tuning, "%f %f %f %f %f %f", &kttune[0], &kttune[1], &kttune[2], &kttune[3], &kttune[4], &kttune[5]);
    } else {
        for (float& f : kttune)
            f = 1.0f;
    }
    have_tune = 1;
}

void ResendHandshake(Display* display)
{
    if (have_handshake || shake_count > kShakeLimit - 1)
        return;
    // Both counters start at 0, so sends happen at counts 7, 14, 21 and so on. Each call advances
    // the count by one.
    if (last_shake + shake_delay == shake_count) {
        QRV_SendHandshake(display);
        last_shake = shake_count;
    }
    shake_count++;
}

bool AllAxesZero(const float* v)
{
    for (int i = 0; i < 6; i++)
        if (v[i] != 0.0f)
            return false;
    return true;
}

// What a dispatch gathers.
struct Burst {
    // Slots 0 to 5 sum the six axes and slot 6 sums the periods; rests counts motion records whose
    // six axes are all zero.
    float sums[7] = {};
    int motions = 0;
    int rests = 0;
    int result = 0;
};

void Handle(QRV_InputDispatchStruct* d, Burst& b)
{
    const QRV_InputRecord& r = *d->record;
    switch (r.kind) {
    // The kinds are the ones QRV_InputIsKinetropeEvent assigns: 1 motion, 2 press, 3 release.
    case 1:
        b.motions++;
        if (AllAxesZero(r.floatData))
            b.rests++;
        for (int i = 0; i < 7; i++)
            b.sums[i] += r.floatData[i];
        break;
    case 2:
        if (d->onButtonPress)
            d->onButtonPress(d->display, r.button, d->buttonData);
        if (r.button == 9) {  // button 9 throws away the motion gathered so far
            for (int i = 0; i < 6; i++)
                b.sums[i] = 0;
            b.motions = 0;
        }
        break;
    case 3:
        if (d->onButtonRelease)
            d->onButtonRelease(d->display, r.button, d->buttonData);
        if (r.button == 9) {
            for (int i = 0; i < 6; i++)
                b.sums[i] = 0;
            b.motions = 0;
            // A release of button 9 makes the dispatch return 1 even when no motion is delivered.
            b.result = 1;
        }
        break;
    default:
        break;
    }
}

// Averages over the summed periods and hands the motion on; after a burst
// that came to rest, a second call with all zeros.
int Finish(QRV_InputDispatchStruct* d, Burst& b)
{
    // Each axis sum is divided by the summed period: two packets of 100 and 300, each with period
    // 16, give 400 / 32 = 12.5. A zero period sum leaves the raw sums.
    if (b.sums[6] != 0)
        for (int i = 0; i < 6; i++)
            b.sums[i] /= b.sums[6];
    if (!d->onMotion)
        return b.result;
    if (b.motions != 0) {
        d->onMotion(d->display, b.sums, d->motionData);
        b.result = 1;
    }
    // A burst of more than one motion record, with at least one of them at rest, is followed by an
    // all-zero call; a single record gets no extra call.
    if (b.rests >= 1 && b.motions > 1) {
        for (int i = 0; i < 6; i++)
            b.sums[i] = 0;
        d->onMotion(d->display, b.sums, d->motionData);
        b.result = 1;
    }
    return b.result;
}

}  // namespace

extern "C" {

int QRV_InputCheckForKinetrope(Display* display, Window window, const char* name)
{
    if (!display || !window)
        return 0;
    char version[256];
    size_t n = name ? strlen(name) : 0;
    // The name is appended to the library version only when it is 1 to 199 characters long;
    // otherwise the version alone is used.
    if (n >= 1 && n <= 199)
        snprintf(version, sizeof version, "%s.%s", QRVInputVersion, name);
    else
        snprintf(version, sizeof version, "%s", QRVInputVersion);
    // The first window checked is kept; only QRV_GrabDevice replaces it later.
    if (ReturnWindowID == 0)
        ReturnWindowID = window;
    InitializeKinetrope(display, version);
    if (KinetropeFound == 0)
        return 0;
    QRV_SendHandshake(display);
    return 1;
}

int QRV_InputIsKinetropeEvent(Display* display, XEvent* event, QRV_InputRecord* record)
{
    if (!display || !event || !record || event->type != ClientMessage)
        return 0;
    const XClientMessageEvent& m = event->xclient;
    // The atoms stay None when they were not all found, so without this test a message of type
    // None would match them.
    if (m.message_type == None)
        return 0;
    if (m.message_type == QRV_InputMotionAtom) {
        record->kind = 1;
        for (int i = 0; i < 7; i++) {
            // Shorts 2 to 7 are the axes and short 8 the period; shorts 0 and 1 carry the XCM
            // window's halves.
            record->shortData[i] = m.data.s[i + 2];
            record->floatData[i] = static_cast<float>(m.data.s[i + 2]);
        }
    } else if (m.message_type == QRV_InputButtonPressAtom || m.message_type == QRV_InputButtonReleaseAtom) {
        record->kind = m.message_type == QRV_InputButtonPressAtom ? 2 : 3;
        record->button = m.data.s[2];
    } else {
        // A pass-through message starting with "~~" is taken as the handshake reply, which stops
        // further resends; it still returns 0, so the caller treats it as some other event.
        if (m.message_type == QRV_InputPassThruAtom && m.data.b[0] == '~' && m.data.b[1] == '~')
            have_handshake = 1;
        return 0;
    }
    if (QorvaneXCMWindowID == 0)
        QorvaneXCMWindowID = (static_cast<Window>(static_cast<uint16_t>(m.data.s[0])) << 16) |
                             static_cast<uint16_t>(m.data.s[1]);
    ResendHandshake(display);
    if (record->kind != 1)
        return 1;
    if (!have_tune)
        ReadTuning();
    for (int i = 0; i < 6; i++) {
        // Tuning scales only the six axes, not the period. The short copy is truncated toward
        // zero: 101 with a factor of 0.5 gives 50.
        record->floatData[i] *= kttune[i];
        record->shortData[i] = static_cast<short>(static_cast<int>(static_cast<float>(record->shortData[i]) * kttune[i]));
    }
    return 1;
}

int QRV_InputXPending(Display* display, int microseconds)
{
    // Returns at once when events are already queued or no wait is asked for; otherwise it waits
    // on the connection for up to the given time, then counts again, so 1,500,000 µs becomes a 1
    // s, 500,000 µs timeout.
    int n = XPending(display);
    if (n > 0 || microseconds <= 0)
        return n;
    int fd = ConnectionNumber(display);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval wait{microseconds / 1000000, microseconds % 1000000};
    select(fd + 1, &set, nullptr, nullptr, &wait);
    return XPending(display);
}

int QRV_InputDispatch(QRV_InputDispatchStruct* d)
{
    if (!d || !d->record)
        return 0;
    XEvent scratch;
    XEvent* ev = d->xEvent ? d->xEvent : &scratch;
    Burst b;
    // The record must already hold the event that started the dispatch, filled by
    // QRV_InputIsKinetropeEvent; it is counted before any queued event.
    Handle(d, b);
    // The burst ends when the queue stays empty for waitMicroseconds, or at the first other event
    // that onOtherEvent does not take with a 1. That event is put back for the caller.
    while (QRV_InputXPending(d->display, d->waitMicroseconds) > 0) {
        XNextEvent(d->display, ev);
        if (QRV_InputIsKinetropeEvent(d->display, ev, d->record)) {
            Handle(d, b);
            continue;
        }
        if (d->onOtherEvent && d->onOtherEvent(d->display, ev, d->otherData) == 1)
            continue;
        XPutBackEvent(d->display, ev);
        break;
    }
    return Finish(d, b);
}

int QRV_InputDispatchEx(QRV_InputDispatchStruct* d)
{
    if (!d || !d->record || !d->xEvent)
        return 0;
    Burst b;
    for (;;) {
        // Unlike QRV_InputDispatch this never waits. The event it peeks at stays in xEvent and is
        // parsed again here on the next pass.
        QRV_InputIsKinetropeEvent(d->display, d->xEvent, d->record);
        Handle(d, b);
        bool nextPass = false;
        while (XPending(d->display) > 0) {
            XPeekEvent(d->display, d->xEvent);
            if (QRV_InputIsKinetropeEvent(d->display, d->xEvent, d->record)) {
                XEvent scratch;
                XNextEvent(d->display, &scratch);
                nextPass = true;
                break;
            }
            if (d->onOtherEvent && d->onOtherEvent(d->display, d->xEvent, d->otherData) == 1) {
                XNextEvent(d->display, d->xEvent);
                continue;
            }
            // The other event stays in the queue. Button callbacks have already run, and a button
            // 9 release can still make the result 1.
            if (d->onOtherEvent)
                b.motions = 0;  // stopped by the application: deliver no motion
            break;
        }
        if (!nextPass)
            break;
    }
    return Finish(d, b);
}

void QRV_InputInitDispatchStruct(QRV_InputDispatchStruct* d)
{
    *d = QRV_InputDispatchStruct{};
    // By default a dispatch waits 20 ms for more events before it ends the burst.
    d->waitMicroseconds = 20000;
}

int QRV_SendHandshake(Display* display)
{
    // No handshake is sent until the XCM window is known.
    if (!FindXCMWindow(display))
        return 0;
    char text[32];
    snprintf(text, sizeof text, "~~VELM V%s\r", QRVInputVersion);
    return Command(display, text);
}

int QRV_GrabDevice(Display* display, Window window, int mode)
{
    if (window)
        ReturnWindowID = window;
    if (!ReturnWindowID || !FindXCMWindow(display))
        return 0;
    // A mode of 1 asks for a hard grab; any other value asks for a soft one.
    return Command(display, mode == 1 ? "~hard" : "~soft");
}

int QRV_ReleaseDevice(Display* display)
{
    if (!ReturnWindowID || !FindXCMWindow(display))
        return 0;
    return Command(display, "~relgrab");
}

int QRV_InputBeep(Display* display, const char* pattern)
{
    if (KinetropeInputExtension)
        return 0;
    char text[256];
    snprintf(text, sizeof text, "B%s\r", pattern ? pattern : "");
    return Command(display, text);
}

int QRV_InputRezero(Display* display)
{
    if (KinetropeInputExtension)
        return 0;
    return Command(display, "Z\r");
}

int QRV_InputResetKinetrope(Display* display)
{
    return Command(display, "RESET");
}

int QRV_InputString(Display* display, const char* text)
{
    return Command(display, text ? text : "");
}

// Clears only the discovery state, so the next check searches again; the return window, handshake
// state and tuning are kept.
void QRV_InputResetGlobalVars(void)
{
    KinetropeFound = 0;
    KinetropeInputExtension = 0;
    QorvaneAtomsDefined = 0;
    QorvaneXCMWindowID = 0;
}

int QRV_InputIsXCM(void) { return QorvaneAtomsDefined; }
int QRV_InputIsXIE(void) { return KinetropeInputExtension; }
int QRV_FindXIE(Display*) { return 0; }
int QRV_InputCloseXIE(Display*) { return 0; }
int QRV_InputSelectExtensionEvent(Display*, Window) { return 0; }
int QRV_InputSetPulseRate(Display*, int) { return 0; }

}  // extern "C"
