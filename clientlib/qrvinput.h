// SPDX-License-Identifier: MIT
/* Qorvane client input library: receive Kinetrope motion and button events
 * in an X application, and send the daemon requests.
 *
 * Call QRV_InputCheckForKinetrope once your window is mapped; then, in the
 * event loop, pass each X event to QRV_InputIsKinetropeEvent and, when it
 * returns 1, call QRV_InputDispatch, which merges a burst of motion messages
 * into one averaged motion for your handler. */
#ifndef QRVINPUT_H
#define QRVINPUT_H

#include <X11/Xlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One device message. kind: 1 motion, 2 button press, 3 button release.
 * Motion: six axes (translations x, y, z, rotations x, y, z) and, seventh,
 * the period word, after the KTROPE_TUNING factors. */
typedef struct {
    short kind;
    float floatData[7];
    short shortData[7];
    int button;
} QRV_InputRecord;

typedef int (*QRV_MotionHandler)(Display* display, float* motion, void* motionData);
typedef int (*QRV_ButtonHandler)(Display* display, int button, void* buttonData);
typedef int (*QRV_OtherEventHandler)(Display* display, XEvent* event, void* otherData);

typedef struct {
    Display* display;
    XEvent* xEvent;
    QRV_InputRecord* record;
    int waitMicroseconds;          /* how long to wait for more of a burst */
    QRV_MotionHandler onMotion;
    QRV_ButtonHandler onButtonPress;
    QRV_ButtonHandler onButtonRelease;
    QRV_OtherEventHandler onOtherEvent; /* 1: consumed, go on; else stop */
    void* motionData;
    void* buttonData;
    void* otherData;
} QRV_InputDispatchStruct;

/* Finds the daemon, prints the banner once, and sends the handshake.
 * 1 when the daemon was found. */
int QRV_InputCheckForKinetrope(Display* display, Window window, const char* name);

/* 1 when the event is a motion or button message of the daemon (record filled). */
int QRV_InputIsKinetropeEvent(Display* display, XEvent* event, QRV_InputRecord* record);

/* Handles the message in d->record and every further queued one: buttons
 * go to their handlers, motion is averaged over the summed periods. 1 when
 * motion was delivered or button 9 released. */
int QRV_InputDispatch(QRV_InputDispatchStruct* d);
/* The same for a message in d->xEvent, without waiting or putting back. */
int QRV_InputDispatchEx(QRV_InputDispatchStruct* d);
void QRV_InputInitDispatchStruct(QRV_InputDispatchStruct* d);

/* Queued X events, after waiting up to the given time if there were none. */
int QRV_InputXPending(Display* display, int microseconds);

int QRV_SendHandshake(Display* display);
/* Hard grab (mode 1) or soft grab for the window (0 keeps the current one). */
int QRV_GrabDevice(Display* display, Window window, int mode);
int QRV_ReleaseDevice(Display* display);
int QRV_InputBeep(Display* display, const char* pattern);
int QRV_InputRezero(Display* display);
int QRV_InputResetKinetrope(Display* display);
int QRV_InputString(Display* display, const char* text);

void QRV_InputResetGlobalVars(void);
int QRV_InputIsXCM(void);
int QRV_InputIsXIE(void);
int QRV_FindXIE(Display* display);
/* Kept for old programs; they do nothing. */
int QRV_InputCloseXIE(Display* display);
int QRV_InputSelectExtensionEvent(Display* display, Window window);
int QRV_InputSetPulseRate(Display* display, int rate);

/* The library's atoms and version, for programs that look at messages themselves. */
extern Atom QRV_InputMotionAtom, QRV_InputButtonPressAtom, QRV_InputButtonReleaseAtom, QRV_InputPassThruAtom;
extern const char QRVInputVersion[];

#ifdef __cplusplus
}
#endif

#endif
