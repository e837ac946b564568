// SPDX-License-Identifier: MIT
#include "suite.h"

#include <algorithm>
#include <numeric>

#include "userconfig.h"

namespace qrvtest {

bool Suite::Start(std::vector<std::string> options, std::vector<std::string> simOptions, const std::string& config,
                  const std::string& appName)
{
    // Installed before the daemon starts, so it reads this configuration on startup.
    if (!config.empty())
        InstallUserConfig(home.path(), config, appName);
    // The simulator comes first, because the daemon is given its link as the device after "-d".
    sim = std::make_unique<Ktsim>(home, "K520", simOptions);
    std::vector<std::string> argv{Program("kinetroped"), "-d", sim->link()};
    argv.insert(argv.end(), options.begin(), options.end());
    daemon = std::make_unique<Process>(
        argv, Process::Options{{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
    client = std::make_unique<XClient>(x.display());
    // The daemon must have made its window, and the device must have received the startup string.
    // The check short-circuits, so without a window the device is not waited on.
    if (!client->daemonWindow() || !sim->waitReceived("BCcCcA\r"))
        return false;
    client->focus();
    return true;
}

bool Suite::Handshake(const char* atom)
{
    client->request("~~VELM V7.5.0.6", atom);
    return client->collectUntil([&](auto&) {
        auto t = client->commandTexts();
        // The reply can span several messages, so their texts are joined before the search.
        return std::accumulate(t.begin(), t.end(), std::string()).find(kHandshakeReply) != std::string::npos;
    });
}

// Filters only what has been collected so far; it pumps no events.
std::vector<XClientMessageEvent> Suite::Of(const char* atomName)
{
    Atom a = client->atom(atomName);
    std::vector<XClientMessageEvent> out;
    for (const auto& m : client->messages())
        if (m.message_type == a)
            out.push_back(m);
    return out;
}

bool Suite::WaitFor(const char* atomName, size_t count)
{
    Atom a = client->atom(atomName);
    return client->collectUntil([&](const std::vector<XClientMessageEvent>& ms) {
        // Counts every message of the type collected since the client started, so `count` is a
        // running total, not a number of new messages.
        return static_cast<size_t>(std::count_if(ms.begin(), ms.end(),
                                                 [&](const auto& m) { return m.message_type == a; })) >= count;
    });
}

bool Desktop::Open(const Xvfb& x)
{
    wm = std::make_unique<Process>(std::vector<std::string>{Program("qrvtest_wm")}, Process::Options{{x.env()}});
    // The manager prints "ready" on standard output once it manages the screen. On timeout, its
    // error output is kept for the test's message.
    if (!WaitFor([&] { return wm->out().find("ready") != std::string::npos; })) {
        error = wm->err();
        return false;
    }
    d = XOpenDisplay(x.display().c_str());
    error = d ? "" : "no connection to " + x.display();
    return d != nullptr;
}

void Desktop::Close()
{
    if (d)
        XCloseDisplay(d);
    // Nulled so that the destructor, after an explicit Close, does not close the connection again.
    d = nullptr;
    wm.reset();
}

}  // namespace qrvtest
