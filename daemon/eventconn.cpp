// SPDX-License-Identifier: MIT
#include "eventconn.h"

#include <cstdlib>
#include <X11/Xlib-xcb.h>

#include "udctl.h"

namespace {

xcb_connection_t* own;         // the event path's connection, once open
Display* ownFor;               // the panel's display it was opened beside
xcb_generic_event_t* next;     // read from it, not yet handled
constexpr uint8_t kError = 0;  // the response type of an error

// The queries go out on the panel's connection where the daemon has not
// opened its own beside it (tests of the routing alone).
xcb_connection_t* QueryConnection()
{
    return own && ownFor == udCtlData.display ? own : XGetXCBConnection(udCtlData.display);
}

xcb_connection_t* SendConnection()
{
    return own ? own : XGetXCBConnection(udCtlData.display);
}

// What the daemon's X error handler is given for an error read here: the
// same record Xlib would have made of it.
void Handle(const xcb_generic_error_t& error)
{
    XErrorEvent e{};
    e.type = 0;
    e.display = udCtlData.display;
    e.resourceid = error.resource_id;
    e.serial = error.full_sequence;
    e.error_code = error.error_code;
    e.request_code = error.major_code;
    e.minor_code = static_cast<unsigned char>(error.minor_code);
    // The handler installed now, whichever it is, as Xlib would call it.
    XErrorHandler handler = XSetErrorHandler(nullptr);
    XSetErrorHandler(handler);
    handler(udCtlData.display, &e);
}

[[noreturn]] void Lost()
{
    UdCtlErrorf("No connection to Xserver %s - aborting", udCtlData.display ? DisplayString(udCtlData.display) : "");
    exit(1);
}

}  // namespace

bool EventConnOpen(Display* beside)
{
    if (own) {
        free(next);
        next = nullptr;
        xcb_disconnect(own);
        own = nullptr;
    }
    xcb_connection_t* c = xcb_connect(DisplayString(beside), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    own = c;
    ownFor = beside;
    return true;
}

int EventConnFd()
{
    return own ? xcb_get_file_descriptor(own) : -1;
}

Window EventConnFocus(Window check, bool* gone)
{
    xcb_connection_t* c = QueryConnection();
    xcb_get_input_focus_cookie_t focus = xcb_get_input_focus(c);
    // Asked right behind the focus: both go out in one write, and their
    // replies come back together.
    xcb_get_geometry_cookie_t geometry{};
    if (check != 0)
        geometry = xcb_get_geometry(c, static_cast<xcb_drawable_t>(check));
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, focus, nullptr);
    Window window = reply ? reply->focus : 0;
    free(reply);
    if (check != 0) {
        xcb_generic_error_t* error = nullptr;
        free(xcb_get_geometry_reply(c, geometry, &error));
        // Any error of the check itself means the window is gone.
        if (gone)
            *gone = error != nullptr;
        free(error);
    }
    return window;
}

bool EventConnWindowExists(Window window)
{
    xcb_connection_t* c = QueryConnection();
    xcb_generic_error_t* error = nullptr;
    free(xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_drawable_t>(window)), &error));
    const bool exists = error == nullptr;
    free(error);
    return exists;
}

bool EventConnSend(Window to, const xcb_client_message_event_t& message)
{
    xcb_connection_t* c = SendConnection();
    // Unchecked: an error (a window that vanished) comes back in the queue.
    xcb_send_event(c, 1, static_cast<xcb_window_t>(to), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    return xcb_flush(c) > 0;
}

int EventConnWaiting()
{
    if (!own)
        return 0;
    if (!next)
        next = xcb_poll_for_queued_event(own);
    return next != nullptr;
}

void EventConnServe(bool readable)
{
    if (!own)
        return;
    for (;;) {
        xcb_generic_event_t* ev = next;
        next = nullptr;
        if (!ev && readable) {
            readable = false;  // one read; what it brought is served below
            ev = xcb_poll_for_event(own);
        }
        if (!ev)
            ev = xcb_poll_for_queued_event(own);
        if (!ev)
            break;
        if (ev->response_type == kError)
            Handle(*reinterpret_cast<const xcb_generic_error_t*>(ev));
        free(ev);
    }
    if (xcb_connection_has_error(own))
        Lost();
}
