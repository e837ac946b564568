// SPDX-License-Identifier: MIT
// A test's own X client: a focused window that collects the client
// messages the daemon sends it, and sends the daemon requests.
#pragma once

#include <X11/Xlib.h>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"

namespace qrvtest {

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    Display* display() const { return d_; }
    Window window() const { return w_; }
    void focus(Window w = 0);
    // The daemon's message window, waiting for the daemon to make it.
    Window daemonWindow(Millis timeout = 20s);
    Atom atom(const char* name) { return XInternAtom(d_, name, False); }
    std::string atomName(Atom a);

    // A request as an application sends it: text and this client's window.
    void request(const std::string& text, const char* atomName = "KinetropePassThruCommandEventType");
    // As a careless or hostile program would: `count` client messages of
    // random bytes (random texts and window ids) under the two command
    // atoms, sent as fast as the connection takes them. No text resets the
    // device.
    void flood(int count, unsigned seed = 1);

    // Client messages received so far and until the condition holds on them.
    bool collectUntil(const std::function<bool(const std::vector<XClientMessageEvent>&)>& done, Millis timeout = 20s);
    std::vector<XClientMessageEvent>& messages() { return messages_; }
    // Key events received so far (collected along with the messages).
    std::vector<XKeyEvent>& keys() { return keys_; }
    // The text of the command messages received so far, joined.
    std::vector<std::string> commandTexts();

private:
    Display* d_;
    Window w_;
    Window daemon_ = 0;
    std::vector<XClientMessageEvent> messages_;
    std::vector<XKeyEvent> keys_;
};

}  // namespace qrvtest
