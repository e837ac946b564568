// SPDX-License-Identifier: MIT
// The connection of the event path: the focus query for each event, the
// existence checks of listed windows, and the client messages to
// applications. The daemon sends nothing else on it and selects no events on
// it, so that only the replies and errors of its own requests arrive there:
// a reply is read without taking in the panel's events or the applications'
// requests, and an error of a client message is read from this
// connection's own queue by the main loop.
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

// Opens the connection to the display of the panel's connection; false when
// the server is not there.
bool EventConnOpen(Display* beside);
// Its descriptor, or -1 when it is not open.
int EventConnFd();

// The window with the keyboard focus (0 when the server did not answer);
// with `check` not 0, also whether that window still exists, asked in the
// same round trip (`*gone`).
Window EventConnFocus(Window check = 0, bool* gone = nullptr);
// Whether the window exists (one round trip).
bool EventConnWindowExists(Window window);

// A client message to a window (0: the window under the pointer),
// propagated as an application's own would be, written at once. False when
// the connection is broken.
bool EventConnSend(Window to, const xcb_client_message_event_t& message);

// 1 when errors of client messages have been read and wait to be handled.
int EventConnWaiting();
// Handles the errors already read, and what the connection holds when
// select found it readable, by the daemon's X error handler; ends the
// daemon when the connection is broken.
void EventConnServe(bool readable);
