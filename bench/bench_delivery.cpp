// Delivery of motion from the line to an application: latency, the highest
// sustained rate without a lost message, the daemon's processor time at the
// line's own rate, and the motion that still arrives while another client
// floods the daemon with requests. Real processes: ktsim as the device, kinetroped, and
// this program as the client on a private Xvfb.
//
// The line's limit: at 9600 baud, 8N1, a 16-byte motion packet takes
// 16.7 ms on the wire, so the device sends at most 60 a second.
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>
#include <vector>
#include <unistd.h>

#include "harness.h"
#include "ktsim.h"
#include "procinfo.h"
#include "qrvinput.h"
#include "suite.h"

using namespace qrvtest;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kWireSeconds = 16.0 * 10 / 9600;  // one motion packet on the line
constexpr double kLineRate = 60;

double Now()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The suite running: device, daemon and a focused client that has shaken hands.
struct Setup : Suite {
    explicit Setup(std::vector<std::string> simOptions)
    {
        simOptions.insert(simOptions.end(), {"--sent", home / "sent"});
        if (!Start({}, simOptions))
            throw std::runtime_error("the daemon did not start: " + daemon->err());
        if (!QRV_InputCheckForKinetrope(client->display(), client->window(), "bench"))
            throw std::runtime_error("no daemon found");
        // Until the daemon has answered, this client is not listed and its
        // first messages could go to the window under the pointer.
        if (!client->collectUntil([&](auto&) {
                auto texts = client->commandTexts();
                return !texts.empty() && texts[0].starts_with("~~");
            }))
            throw std::runtime_error("no handshake reply");
    }

    // Receives motion messages until `count` have come or the line has been
    // quiet for a second; the time each stream number was recognised.
    std::map<int, double> Receive(int count, int* messages = nullptr)
    {
        std::map<int, double> seen;
        int total = 0;
        Display* d = client->display();
        QRV_InputRecord r{};
        double lastArrival = Now();
        while (std::max(total, static_cast<int>(seen.size())) < count && Now() - lastArrival < 1.0) {
            if (!XPending(d)) {
                pollfd p{ConnectionNumber(d), POLLIN, 0};
                poll(&p, 1, 100);
                continue;
            }
            XEvent ev;
            XNextEvent(d, &ev);
            if (QRV_InputIsKinetropeEvent(d, &ev, &r) && r.kind == 1) {
                lastArrival = Now();
                seen.emplace(r.shortData[0], lastArrival);
                total++;
            }
        }
        if (messages)
            *messages = total;
        return seen;
    }

    // When ktsim sent each stream number (read once it has ended).
    std::map<int, double> Sent()
    {
        sim.reset();
        std::map<int, double> sent;
        std::ifstream in(home / "sent");
        double t;
        int seq;
        while (in >> t >> seq)
            sent.emplace(seq, t);
        return sent;
    }
};

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Latency()
{
    const int count = 3000, rate = 500;
    Setup s({"--baud", "0"});
    s.sim->play("stream " + std::to_string(count) + " " + std::to_string(rate) + "\n");
    auto received = s.Receive(count);
    auto sent = s.Sent();
    std::vector<double> latency;
    for (auto& [seq, at] : received)
        if (sent.count(seq))
            latency.push_back(at - sent[seq]);
    if (latency.empty()) {
        printf("latency: nothing received\n");
        return;
    }
    double median = Percentile(latency, 0.5), p99 = Percentile(latency, 0.99);
    printf("latency over %zu packets at %d/s: median %.1f us (%.2f%% of the wire time), 99th percentile %.1f us "
           "(%.2f%%)\n",
           latency.size(), rate, median * 1e6, 100 * median / kWireSeconds, p99 * 1e6, 100 * p99 / kWireSeconds);
    printf("  goal: median under 1%% of the %.1f ms wire time: %s\n", kWireSeconds * 1e3,
           median < 0.01 * kWireSeconds ? "met" : "NOT met");
}

// The highest rate at which every message arrives, in order.
void Throughput()
{
    const int count = 20000;
    int best = 0;
    double bestAchieved = 0;
    for (int rate : {6000, 12000, 24000, 48000, 0}) {
        Setup s({"--baud", "0"});
        s.sim->play("stream " + std::to_string(count) + " " + std::to_string(rate) + "\n");
        auto received = s.Receive(count);
        auto sent = s.Sent();
        bool complete = static_cast<int>(received.size()) == count;
        for (int seq = 1; seq <= count && !complete; seq++)
            if (!received.count(seq))
                printf("  missing %d%s\n", seq, sent.count(seq) ? "" : " (never sent)");
        double achieved = 0;
        if (complete && !sent.empty())
            achieved = count / (received.rbegin()->second - sent.begin()->second);
        printf("throughput: %5d/s asked, %6zu of %d received, %.0f/s achieved (%.0fx the line)\n", rate,
               received.size(), count, achieved, achieved / kLineRate);
        if (!complete)
            break;
        best = rate ? rate : static_cast<int>(achieved);
        bestAchieved = std::max(bestAchieved, achieved);
    }
    printf("  highest sustained rate with none missing: %.0f/s, %.0f times the line's %g/s (goal: 100 times)\n",
           bestAchieved, bestAchieved / kLineRate, kLineRate);
    (void)best;
}

// Processor time of the daemon, in nanoseconds, from the scheduler's count.
long long CpuNanoseconds(pid_t pid)
{
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/schedstat"));
    long long ns = 0;
    in >> ns;
    return ns;
}

// The device moving smoothly at the line's rate for that long; returns once
// the motion is flowing.
void PlayWave(Setup& s, double seconds)
{
    s.sim->play("wave " + std::to_string(seconds) + " 60\n");
    s.Receive(30);
}

void CpuAtLineRate()
{
    const double seconds = 10;
    Setup s({});  // paced to 9600 baud, as the device is
    PlayWave(s, seconds + 2);
    long long before = CpuNanoseconds(s.daemon->pid());
    double start = Now();
    int messages = 0;
    s.Receive(static_cast<int>(seconds * kLineRate), &messages);
    double elapsed = Now() - start;
    long long used = CpuNanoseconds(s.daemon->pid()) - before;
    double percent = 100.0 * static_cast<double>(used) / 1e9 / elapsed;
    printf("cpu at 60 motion packets/s: %.3f%% of one core over %.1f s (%d messages; goal under 1%%: %s)\n", percent,
           elapsed, messages, percent < 1 ? "met" : "NOT met");
}

// A daemon memory figure from /proc, in kB ("VmRSS", "VmHWM").
long MemoryKb(pid_t pid, const std::string& field)
{
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Motion messages already arrived, taken without waiting.
int TakeMotion(Display* d)
{
    int n = 0;
    QRV_InputRecord r{};
    while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        n += QRV_InputIsKinetropeEvent(d, &ev, &r) && r.kind == 1;
    }
    return n;
}

// The motion one client receives at the line's rate while another floods the
// daemon with random requests: 100,000 every quarter of a second, each flood
// sent at once and worked through by the daemon before the next; and the
// daemon's memory meanwhile.
void MotionDuringAFlood()
{
    const double seconds = 10;
    Setup s({});
    PlayWave(s, seconds + 30);
    const long before = MemoryKb(s.daemon->pid(), "VmRSS");
    Display* d = s.client->display();
    XClient flooder(s.x.display());
    auto answered = [&] {
        auto texts = flooder.commandTexts();
        return std::count_if(texts.begin(), texts.end(), [](auto& t) { return t.starts_with("~~"); });
    };
    int motion = 0, floods = 0;
    const double start = Now();
    while (Now() - start < seconds) {
        const double began = Now();
        flooder.flood(100000, static_cast<unsigned>(floods++));
        flooder.request("~~flood is over");  // answered once the daemon has worked through the flood
        while (!flooder.collectUntil([&](auto&) {
            motion += TakeMotion(d);
            return answered() >= floods && Now() - began >= 0.25;
        }, 0ms)) {
        }
    }
    const double elapsed = Now() - start;
    const double rate = motion / elapsed;
    const long peak = MemoryKb(s.daemon->pid(), "VmHWM");
    printf("motion during %d floods of 100000 requests in %.1f s: %.1f/s, %.0f%% of the line's %g/s (goal: at least "
           "90%%: %s)\n",
           floods, elapsed, rate, 100 * rate / kLineRate, kLineRate, rate >= 0.9 * kLineRate ? "met" : "NOT met");
    printf("  daemon memory: %.1f MB before, peak %.1f MB (%+.1f MB)\n", before / 1024.0, peak / 1024.0,
           (peak - before) / 1024.0);
}

}  // namespace

int main()
{
    Latency();
    Throughput();
    CpuAtLineRate();
    MotionDuringAFlood();
}
