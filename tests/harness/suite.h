// SPDX-License-Identifier: MIT
// The whole suite running for a test: ktsim as the device, the real
// kinetroped on it, and a focused test client on a private X server.
#pragma once

#include <X11/Xlib.h>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "ktsim.h"
#include "xclient.h"

namespace qrvtest {

inline const std::string kHandshakeReply = "~~Xdaemon VQorvane Version 9.2.17 build 2";

struct Suite {
    TempDir home;
    Xvfb x;
    std::unique_ptr<Ktsim> sim;
    std::unique_ptr<Process> daemon;
    std::unique_ptr<XClient> client;

    // Starts the device and the daemon with the given options, once the
    // configuration file (if any) has been made current; the client waits
    // for the daemon and takes the focus. false when they do not come up.
    bool Start(std::vector<std::string> options = {}, std::vector<std::string> simOptions = {},
               const std::string& config = "", const std::string& appName = "");
    // Handshakes and waits for the whole reply: the client is then listed.
    bool Handshake(const char* atom = "KinetropePassThruCommandEventType");
    // The messages of one type received so far.
    std::vector<XClientMessageEvent> Of(const char* atomName);
    // Waits until `count` messages of the type have come.
    bool WaitFor(const char* atomName, size_t count);
};

// A window manager on the server and a connection of the test's own to it,
// as the user's hand on a desktop. Declared after the server it uses, so that
// the connection closes before the server goes.
struct Desktop {
    std::unique_ptr<Process> wm;
    Display* d = nullptr;
    // Starts the manager and waits until it manages; false, with its error
    // output in `error`, when it does not come up or the server refuses.
    bool Open(const Xvfb& x);
    std::string error;
    void Close();
    ~Desktop() { Close(); }
};

}  // namespace qrvtest
