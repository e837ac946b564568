// SPDX-License-Identifier: MIT
// Delivery of motion from the line to an application. Side by side with a
// minimal relay (bench_relay, the floor): system calls, processor time and
// latency per event, and the time from exec to the first event; then the
// daemon's wake-ups while idle, the highest sustained rate without a lost
// message, its processor time at the line's own rate, and the motion that
// still arrives while another client floods it with requests. Real
// processes: ktsim as the device, kinetroped or the relay, and this program
// as the client on a private Xvfb.
//
// The line's limit: at 9600 baud, 8N1, a 16-byte motion packet takes
// 16.7 ms on the wire, so the device sends at most 60 a second.
#include <X11/Xlib.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "ktsim.h"
#include "procinfo.h"
#include "qrvinput.h"
#include "qrvxcm.h"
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

// The next X event, if one comes within a tenth of a second.
bool NextEvent(Display* d, XEvent& ev)
{
    if (!XPending(d)) {
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 100);
        if (!XPending(d))
            return false;
    }
    XNextEvent(d, &ev);
    return true;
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
            XEvent ev;
            if (!NextEvent(d, ev))
                continue;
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

// Processor time of a process, in nanoseconds, from the scheduler's count.
long long CpuNanoseconds(pid_t pid)
{
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/schedstat"));
    long long ns = 0;
    in >> ns;
    return ns;
}

// ---- side by side with the relay: the least a program can do to deliver ----

// A program on PATH, for execve.
std::string OnPath(const std::string& name)
{
    std::istringstream path(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(path, dir, ':');)
        if (access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return "";
}

// The system calls of a running process, counted by strace from now until Stop.
class SyscallCount {
public:
    explicit SyscallCount(pid_t pid)
    {
        const std::string strace = OnPath("strace");
        if (strace.empty())
            return;
        strace_ = std::make_unique<Process>(
            std::vector<std::string>{strace, "-c", "-q", "-o", dir_ / "calls", "-p", std::to_string(pid)});
        // Counting starts once the process is traced.
        WaitFor([&] { return ReadFile("/proc/" + std::to_string(pid) + "/status").find("TracerPid:\t0\n") ==
                             std::string::npos; });
    }
    // Calls by name, and "total"; empty without strace.
    std::map<std::string, long> Stop()
    {
        std::map<std::string, long> calls;
        if (!strace_)
            return calls;
        strace_->kill(SIGINT);
        strace_->wait();
        std::istringstream in(ReadFile(dir_ / "calls"));
        for (std::string line; std::getline(in, line);) {
            // "% time seconds usecs/call calls [errors] syscall"
            std::istringstream fields(line);
            std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
            if (f.size() >= 5 && std::isdigit(static_cast<unsigned char>(f[0][0])))
                calls[f.back()] = std::stol(f[3]);
        }
        return calls;
    }

private:
    TempDir dir_;
    std::unique_ptr<Process> strace_;
};

// Voluntary and forced context switches: each wake-up of a sleeping process is one.
long Switches(pid_t pid)
{
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    long n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("ctxt_switches:") != std::string::npos)
            n += std::stol(line.substr(line.find(':') + 1));
    return n;
}

// The client both programs deliver to: a window of its own, out of the
// panel's way, with the pointer in it.
struct Receiver {
    explicit Receiver(const Xvfb& x) : client(x.display())
    {
        Display* d = client.display();
        XMoveWindow(d, client.window(), 600, 300);
        XWarpPointer(d, None, client.window(), 0, 0, 0, 0, 50, 50);
        client.focus();
        motion = client.atom(QRV_XCM_MOTION);
    }

    // Motion messages (stream numbers in the first axis) until `count` have
    // come or none for `quiet` seconds; when each came.
    std::map<int, double> Receive(int count, double quiet = 1)
    {
        std::map<int, double> seen;
        Display* d = client.display();
        double last = Now();
        while (static_cast<int>(seen.size()) < count && Now() - last < quiet) {
            XEvent ev;
            if (!NextEvent(d, ev))
                continue;
            if (ev.type == ClientMessage && ev.xclient.message_type == motion) {
                last = Now();
                seen.emplace(ev.xclient.data.s[2], last);
            }
        }
        return seen;
    }

    XClient client;
    Atom motion;
};

// What one program costs for each event it delivers.
struct Figures {
    double calls = 0, cpu = 0, switches = 0, median = 0, p99 = 0;  // per event; seconds
    std::map<std::string, long> byCall;
};

enum class Carrier { Daemon, Relay };

std::unique_ptr<Process> Launch(Carrier c, const Xvfb& x, const TempDir& home, const std::string& port, Window to)
{
    if (c == Carrier::Relay)
        return std::make_unique<Process>(std::vector<std::string>{Program("bench_relay"), port, std::to_string(to)},
                                         Process::Options{{x.env()}});
    return std::make_unique<Process>(std::vector<std::string>{Program("kinetroped"), "-d", port},
                                     Process::Options{{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
}

// The stream numbers ktsim sent and when, once it has ended.
std::map<int, double> SentBy(std::unique_ptr<Ktsim>& sim, const std::string& file)
{
    sim.reset();
    std::map<int, double> sent;
    std::ifstream in(file);
    double t;
    int seq;
    while (in >> t >> seq)
        sent.emplace(seq, t);
    return sent;
}

// One program between a fresh ktsim and the client: with `countCalls`, first
// the system calls of a stream at the line's rate; then processor time,
// wake-ups and latency of 1,000 packets at 200 a second (both unpaced by the
// baud rate, so that only the program's own time is measured).
Figures Measure(Carrier c, const Xvfb& x, bool countCalls)
{
    TempDir home;
    Receiver r(x);
    auto sim = std::make_unique<Ktsim>(home, "K520", std::vector<std::string>{"--baud", "0", "--sent", home / "sent"});
    auto program = Launch(c, x, home, sim->link(), r.client.window());
    if (!sim->waitReceived(c == Carrier::Daemon ? "BCcCcA\r" : "M\r"))
        throw std::runtime_error("the program did not start: " + program->err());
    if (c == Carrier::Daemon) {
        r.client.request("~~VELM V7.5.0.6");
        if (!r.client.collectUntil([&](auto&) {
                auto texts = r.client.commandTexts();
                return !texts.empty() && texts[0].starts_with("~~");
            }))
            throw std::runtime_error("no handshake reply");
    }
    Figures f;
    const int slow = countCalls ? 600 : 0;
    if (countCalls) {
        SyscallCount count(program->pid());
        sim->play("stream " + std::to_string(slow) + " 60\n");
        const size_t got = r.Receive(slow).size();
        f.byCall = count.Stop();
        f.calls = got ? static_cast<double>(f.byCall["total"]) / static_cast<double>(got) : 0;
    }
    const int count = 1000;
    const long long before = CpuNanoseconds(program->pid());
    const long switchesBefore = Switches(program->pid());
    sim->play("stream " + std::to_string(count) + " 200\n");
    auto received = r.Receive(count);
    const long long used = CpuNanoseconds(program->pid()) - before;
    const long switches = Switches(program->pid()) - switchesBefore;
    auto sent = SentBy(sim, home / "sent");
    std::vector<double> latency;
    for (auto& [seq, at] : received)
        if (seq > slow && sent.count(seq))
            latency.push_back(at - sent[seq]);
    if (latency.empty())
        throw std::runtime_error("nothing received");
    const double n = static_cast<double>(latency.size());
    f.cpu = static_cast<double>(used) / 1e9 / n;
    f.switches = static_cast<double>(switches) / n;
    f.median = Percentile(latency, 0.5);
    f.p99 = Percentile(latency, 0.99);
    if (latency.size() != static_cast<size_t>(count))
        printf("  %s: %zu of %d packets received\n", c == Carrier::Daemon ? "kinetroped" : "relay", latency.size(),
               count);
    return f;
}

// The figures of several runs of one program: the system calls of the first,
// the median of each of the others.
Figures Median(const std::vector<Figures>& runs)
{
    Figures f = runs.front();
    auto median = [&](double Figures::*field) {
        std::vector<double> v;
        for (const Figures& r : runs)
            v.push_back(r.*field);
        return Percentile(v, 0.5);
    };
    f.cpu = median(&Figures::cpu);
    f.switches = median(&Figures::switches);
    f.median = median(&Figures::median);
    f.p99 = median(&Figures::p99);
    return f;
}

// One start: from exec to the first motion message at the client, and to
// the set-up's first command ("M") at the device, 0 when none came.
struct Start {
    double first, setUp;
};

// From exec to the first motion message at the client, with the device
// already moving once it has been set up; the median of five starts.
double FirstEvent(Carrier c, const Xvfb& x, std::vector<Start>* each = nullptr)
{
    std::vector<double> times;
    for (int i = 0; i < 5; i++) {
        TempDir home;
        Receiver r(x);
        Ktsim sim(home, "K520");
        sim.play("wave 30 60\n");
        const double start = Now();
        auto program = Launch(c, x, home, sim.link(), r.client.window());
        if (r.Receive(1, 20).empty())
            throw std::runtime_error("no first event: " + program->err());
        times.push_back(Now() - start);
        if (!each)
            continue;
        Start s{times.back(), 0};
        for (const auto& [at, command] : sim.receivedAt())
            if (command == "M\r") {
                s.setUp = at - start;
                break;
            }
        each->push_back(s);
    }
    return times.empty() ? 0 : Percentile(times, 0.5);
}

// Wake-ups and system calls of the daemon over 10 s with the device present and quiet.
void Idle(const Xvfb& x)
{
    TempDir home;
    Ktsim sim(home, "K520");
    auto daemon = Launch(Carrier::Daemon, x, home, sim.link(), 0);
    if (!sim.waitReceived("BCcCcA\r"))
        throw std::runtime_error("the daemon did not start: " + daemon->err());
    WaitFor([] { return false; }, 1s);  // past its start
    const double seconds = 10;
    long switches = Switches(daemon->pid());
    WaitFor([] { return false; }, Millis(static_cast<int>(seconds * 1000)));
    switches = Switches(daemon->pid()) - switches;
    SyscallCount count(daemon->pid());
    WaitFor([] { return false; }, Millis(static_cast<int>(seconds * 1000)));
    const long calls = count.Stop()["total"];
    printf("idle, device present and quiet, over %.0f s: %ld wake-ups, %ld system calls (the relay: 0, it only waits "
           "in read; goal: none)\n",
           seconds, switches, calls);
}

void AgainstTheRelay()
{
    Xvfb x;
    // The machine's load changes from moment to moment: the two programs
    // take turns, and each figure is the median of their runs.
    constexpr int kRuns = 5;
    std::vector<Figures> daemonRuns, relayRuns;
    for (int i = 0; i < kRuns; i++) {
        daemonRuns.push_back(Measure(Carrier::Daemon, x, i == 0));
        relayRuns.push_back(Measure(Carrier::Relay, x, i == 0));
    }
    const Figures d = Median(daemonRuns), r = Median(relayRuns);
    printf("against the minimal relay (same ktsim, same client; 600 packets at 60/s for the calls; %d runs of 1000 at "
           "200/s each, taking turns, for the rest, their median):\n",
           kRuns);
    printf("  %-36s %12s %12s %8s %s\n", "", "kinetroped", "relay", "ratio", "goal");
    auto row = [](const char* what, double daemon, double relay, double scale, const char* unit, const char* goal) {
        printf("  %-36s %9.1f %-2s %9.1f %-2s %7.2fx %s\n", what, daemon * scale, unit, relay * scale, unit,
               relay > 0 ? daemon / relay : 0.0, goal);
    };
    row("system calls per delivered event", d.calls, r.calls, 1, "", "at most 8 (absolute)");
    row("processor time per event", d.cpu, r.cpu, 1e6, "us", "at most 1.2x");
    row("wake-ups (context switches) per event", d.switches, r.switches, 1, "", "");
    row("latency, line to client, median", d.median, r.median, 1e6, "us", "at most 1.2x");
    row("latency, line to client, 99th pct", d.p99, r.p99, 1e6, "us", "");
    printf("  median latency: %.2f%% of the %.1f ms wire time (goal: under 1%%: %s)\n", 100 * d.median / kWireSeconds,
           kWireSeconds * 1e3, d.median < 0.01 * kWireSeconds ? "met" : "NOT met");
    for (const auto& [who, runs] : {std::pair{"kinetroped", &daemonRuns}, std::pair{"relay", &relayRuns}}) {
        printf("  %s's runs, processor time / median latency (us):", who);
        for (const Figures& f : *runs)
            printf(" %.0f/%.0f", f.cpu * 1e6, f.median * 1e6);
        printf("\n");
    }
    for (const auto& [who, f] : {std::pair{"kinetroped", &d}, std::pair{"relay", &r}}) {
        printf("  %s's calls by name:", who);
        for (auto& [name, n] : f->byCall)
            if (name != "total")
                printf(" %s %ld", name.c_str(), n);
        printf("\n");
    }
    const double first = FirstEvent(Carrier::Daemon, x), relayFirst = FirstEvent(Carrier::Relay, x);
    printf("exec to first event at the client (median of 5): kinetroped %.0f ms, relay %.0f ms (goal: at most 200 ms "
           "for a K520 that answers: %s)\n",
           first * 1e3, relayFirst * 1e3, first <= 0.2 ? "met" : "NOT met");
    Idle(x);
}

// The start-up figure alone, with the five starts behind the median, and
// where the time goes: the set-up follows the device's identification (its
// reply is on the wire for about 120 ms at 9600 baud); from the set-up on,
// the device moves, and one motion packet of line later the first event can
// be at the client (the reply to the set-up's own identification query
// follows that packet on the line).
void StartOnly()
{
    Xvfb x;
    std::vector<Start> starts;
    const double first = FirstEvent(Carrier::Daemon, x, &starts);
    std::vector<double> setUps, afters;
    printf("exec to first event at the client (median of 5): kinetroped %.0f ms (each:", first * 1e3);
    for (const Start& s : starts)
        printf(" %.0f", s.first * 1e3);
    printf(" ms; goal: at most 200 ms for a K520 that answers: %s)\n", first <= 0.2 ? "met" : "NOT met");
    for (const Start& s : starts)
        if (s.setUp > 0) {
            setUps.push_back(s.setUp);
            afters.push_back(s.first - s.setUp);
        }
    if (!setUps.empty())
        printf("  exec to the set-up at the device %.0f ms, set-up to first event %.0f ms (medians; the line alone "
               "takes %.0f ms from the set-up to the first motion packet)\n",
               Percentile(setUps, 0.5) * 1e3, Percentile(afters, 0.5) * 1e3, kWireSeconds * 1e3);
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

// With names (relay, start, throughput, cpu, flood), only those parts; options
// ("-..."), which scripts/bench hands to every benchmark, are not names.
int main(int argc, char** argv)
{
    std::vector<std::string> only;
    for (int i = 1; i < argc; i++)
        if (argv[i][0] != '-')
            only.emplace_back(argv[i]);
    auto run = [&](const char* name, void (*part)()) {
        if (only.empty() || std::find(only.begin(), only.end(), name) != only.end())
            part();
    };
    run("relay", AgainstTheRelay);
    run("start", StartOnly);
    run("throughput", Throughput);
    run("cpu", CpuAtLineRate);
    run("flood", MotionDuringAFlood);
}
