// SPDX-License-Identifier: MIT
#include "xclient.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <random>
#include <stdexcept>

namespace qrvtest {

XClient::XClient(const std::string& display) : d_(XOpenDisplay(display.c_str()))
{
    // Throwing here means d_ is never null in any other member.
    if (!d_)
        throw std::runtime_error("cannot open " + display);
    // Only key events are selected. The daemon's client messages arrive anyway, because XSendEvent
    // with an empty mask delivers to the window's creator. XSync ensures the window exists on the
    // server before the constructor returns.
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 10, 10, 100, 100, 0, 0, 0);
    XSelectInput(d_, w_, KeyPressMask | KeyReleaseMask);
    XMapWindow(d_, w_);
    XSync(d_, False);
}

XClient::~XClient()
{
    XCloseDisplay(d_);
}

void XClient::focus(Window w)
{
    // A zero argument means this client's own window. XSync makes the focus change take effect
    // before the call returns.
    XSetInputFocus(d_, w ? w : w_, RevertToPointerRoot, CurrentTime);
    XSync(d_, False);
}

Window XClient::daemonWindow(Millis timeout)
{
    // Polls the root's children for the window named "ktroped_XCM". A match is cached in daemon_,
    // so later calls return at once. On timeout the result is 0.
    WaitFor([&] {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &n);
        for (unsigned i = 0; i < n && !daemon_; i++) {
            char* name = nullptr;
            if (XFetchName(d_, children[i], &name) && name) {
                if (std::strcmp(name, "ktroped_XCM") == 0)
                    daemon_ = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return daemon_ != 0;
    }, timeout);
    return daemon_;
}

std::string XClient::atomName(Atom a)
{
    char* n = XGetAtomName(d_, a);
    // XGetAtomName gives null for an unknown atom; that becomes an empty string.
    std::string name = n ? n : "";
    if (n)
        XFree(n);
    return name;
}

void XClient::request(const std::string& text, const char* atomName)
{
    XEvent ev{};
    XClientMessageEvent& m = ev.xclient;
    m.type = ClientMessage;
    m.window = daemonWindow();
    m.message_type = atom(atomName);
    m.format = 8;
    // The event was zeroed, so text shorter than 16 bytes is NUL-padded; longer text is cut at 16.
    std::memcpy(m.data.b, text.data(), std::min<size_t>(text.size(), 16));
    // Bytes 16 to 19 carry the window id in two 16-bit halves, in host byte order. Window
    // 0x00A00003 gives high 0x00A0 and low 0x0003.
    uint16_t high = static_cast<uint16_t>(w_ >> 16), low = static_cast<uint16_t>(w_ & 0xFFFF);
    std::memcpy(m.data.b + 16, &high, 2);
    std::memcpy(m.data.b + 18, &low, 2);
    XSendEvent(d_, m.window, True, NoEventMask, &ev);
    XSync(d_, False);
}

void XClient::flood(int count, unsigned seed)
{
    // A fixed seed gives the same byte sequence on every run, so a failing flood can be repeated.
    std::mt19937 random(seed);
    const Atom atoms[] = {atom("KinetropePassThruCommandEventType"), atom("QorvanePassThruCommandEventType")};
    const Window to = daemonWindow();
    for (int i = 0; i < count; i++) {
        XEvent ev{};
        XClientMessageEvent& m = ev.xclient;
        m.type = ClientMessage;
        m.window = to;
        m.message_type = atoms[i % 2];
        m.format = 8;
        for (char& b : m.data.b)
            b = static_cast<char>(random());
        // A device reset ("@") silences the device for a second, whoever asks.
        std::replace(m.data.b, m.data.b + 16, '@', '?');
        XSendEvent(d_, to, True, NoEventMask, &ev);
    }
    // XFlush, not XSync: every event is sent without waiting for the server to process them.
    XFlush(d_);
}

bool XClient::collectUntil(const std::function<bool(const std::vector<XClientMessageEvent>&)>& done, Millis timeout)
{
    return WaitFor([&] {
        // Drains only the events already available, without blocking. Client messages and key
        // events are kept apart; anything else is dropped.
        while (XPending(d_)) {
            XEvent ev;
            XNextEvent(d_, &ev);
            if (ev.type == ClientMessage)
                messages_.push_back(ev.xclient);
            else if (ev.type == KeyPress || ev.type == KeyRelease)
                keys_.push_back(ev.xkey);
        }
        // The condition always sees every message collected so far, not only the new ones.
        if (done(messages_))
            return true;
        pollfd p{ConnectionNumber(d_), POLLIN, 0};
        // Waits up to 20 ms for more data on the connection, so the loop does not spin between
        // events.
        poll(&p, 1, 20);
        return false;
    }, timeout);
}

std::vector<std::string> XClient::commandTexts()
{
    Atom passThru = atom("QorvanePassThruCommandEventType");
    std::vector<std::string> texts;
    for (const XClientMessageEvent& m : messages_)
        if (m.message_type == passThru)
            texts.emplace_back(m.data.b, strnlen(m.data.b, 19));
    return texts;
}

}  // namespace qrvtest
