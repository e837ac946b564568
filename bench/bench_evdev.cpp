// SPDX-License-Identifier: MIT
// The evdev road next to the X road, in one run: from the last byte of a
// motion packet on the line to the evdev event at a reader of the daemon's
// joystick, and to the client message at an X client, for the same
// packets. Real processes: ktsim as the device, kinetroped -evdev, and this
// program as both readers on a private Xvfb. Needs a kernel with uinput and
// the right to it (the system test's guest, as root); elsewhere it says so
// and measures nothing.
#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <map>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "ktsim.h"
#include "qrvxcm.h"
#include "xclient.h"

using namespace qrvtest;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPackets = 1000;
constexpr int kRate = 200;  // packets a second, unpaced by the baud rate
const char* const kName = "Kinetrope K520 XTR";

double Now()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The event node of the input device of that name, opened; -1 when none.
int OpenDeviceNamed(const char* name)
{
    DIR* dir = opendir("/dev/input");
    if (!dir)
        return -1;
    int found = -1;
    while (dirent* e = readdir(dir)) {
        if (strncmp(e->d_name, "event", 5) != 0)
            continue;
        const std::string path = std::string("/dev/input/") + e->d_name;
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        libevdev* dev = nullptr;
        const bool match = libevdev_new_from_fd(fd, &dev) == 0 && strcmp(libevdev_get_name(dev), name) == 0;
        libevdev_free(dev);
        if (match) {
            found = fd;
            break;
        }
        close(fd);
    }
    closedir(dir);
    return found;
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct Road {
    std::map<int, double> arrived;  // stream number (the first axis) and when
    std::vector<double> latency;
};

// Reads both roads until every packet has come on both or both have been
// quiet for a second.
void Receive(Display* d, Atom motion, int evfd, Road& x, Road& ev)
{
    double last = Now();
    while ((static_cast<int>(x.arrived.size()) < kPackets || static_cast<int>(ev.arrived.size()) < kPackets) &&
           Now() - last < 1.0) {
        pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {evfd, POLLIN, 0}};
        if (!XPending(d))
            poll(p, 2, 100);
        const double now = Now();
        input_event events[64];
        ssize_t n;
        while ((n = read(evfd, events, sizeof events)) > 0)
            for (size_t i = 0; i < static_cast<size_t>(n) / sizeof(input_event); i++)
                if (events[i].type == EV_ABS && events[i].code == ABS_X) {
                    ev.arrived.emplace(events[i].value, now);
                    last = now;
                }
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ClientMessage && e.xclient.message_type == motion) {
                x.arrived.emplace(e.xclient.data.s[2], Now());
                last = now;
            }
        }
    }
}

int Run()
{
    if (access("/dev/uinput", R_OK | W_OK) != 0) {
        printf("no uinput here (%s): the evdev road is measured in a guest with uinput\n", strerror(errno));
        return 0;
    }
    Xvfb x;
    TempDir home;
    XClient client(x.display());
    Display* d = client.display();
    XMoveWindow(d, client.window(), 600, 300);
    XWarpPointer(d, None, client.window(), 0, 0, 0, 0, 50, 50);
    client.focus();
    const Atom motion = client.atom(QRV_XCM_MOTION);

    // The daemon's system paths are the scratch root's, its uinput the kernel's.
    std::filesystem::create_directories(home / "dev");
    std::filesystem::create_symlink("/dev/uinput", home / "dev/uinput");
    auto sim = std::make_unique<Ktsim>(home, "K520", std::vector<std::string>{"--baud", "0", "--sent", home / "sent"});
    Process daemon({Program("kinetroped"), "-nb", "-e", "-evdev", "-d", sim->link()},
                   {{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
    if (!sim->waitReceived("BCcCcA\r"))
        throw std::runtime_error("the daemon did not start: " + daemon.err());
    client.request("~~VELM V7.5.0.6");
    if (!client.collectUntil([&](auto&) {
            auto texts = client.commandTexts();
            return !texts.empty() && texts[0].starts_with("~~");
        }))
        throw std::runtime_error("no handshake reply");
    int evfd = -1;
    WaitFor([&] { return (evfd = OpenDeviceNamed(kName)) >= 0; });
    if (evfd < 0) {
        printf("no evdev device \"%s\" came: %s\n", kName, daemon.err().c_str());
        return 1;
    }

    sim->play("stream " + std::to_string(kPackets) + " " + std::to_string(kRate) + "\n");
    Road xRoad, evRoad;
    Receive(d, motion, evfd, xRoad, evRoad);
    close(evfd);
    sim.reset();  // ktsim writes the times it sent at its end
    std::map<int, double> sent;
    std::ifstream in(home / "sent");
    double t;
    int seq;
    while (in >> t >> seq)
        sent.emplace(seq, t);
    for (Road* r : {&xRoad, &evRoad})
        for (auto& [s, at] : r->arrived)
            if (sent.count(s))
                r->latency.push_back(at - sent[s]);
    if (xRoad.latency.empty() || evRoad.latency.empty()) {
        printf("nothing received: X %zu, evdev %zu\n", xRoad.latency.size(), evRoad.latency.size());
        return 1;
    }
    printf("line to application, the same %d packets at %d/s (K520, default configuration):\n", kPackets, kRate);
    printf("  %-28s %12s %12s %8s\n", "", "evdev", "X client", "ratio");
    auto row = [](const char* what, double ev, double xr) {
        printf("  %-28s %9.1f us %9.1f us %7.2fx\n", what, ev * 1e6, xr * 1e6, xr > 0 ? ev / xr : 0.0);
    };
    row("latency, median", Percentile(evRoad.latency, 0.5), Percentile(xRoad.latency, 0.5));
    row("latency, 99th percentile", Percentile(evRoad.latency, 0.99), Percentile(xRoad.latency, 0.99));
    printf("  received: evdev %zu, X %zu of %d\n", evRoad.latency.size(), xRoad.latency.size(), kPackets);
    return 0;
}

}  // namespace

int main()
{
    try {
        return Run();
    } catch (const std::exception& e) {
        fprintf(stderr, "bench_evdev: %s\n", e.what());
        return 1;
    }
}
