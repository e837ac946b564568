// SPDX-License-Identifier: MIT
// Parse throughput of the receive framing and each family's packet parser on
// recorded packet streams, against the line's own limit: at 9600 baud, 8N1,
// a 16-byte motion packet takes 16.7 ms, so the line carries 60 a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fake_line.h"
#include "k210.h"
#include "packets.h"
#include "uddev.h"

namespace {

// Run divides its handled count by this to give ratio_to_line, so 1 means the parser only just
// keeps pace with the line, and a parser handling 60,000 packets a second reports 1000.
constexpr double kLinePacketsPerSecond = 60.0;

// What the line delivers: one packet a read, as the line discipline hands them
// over. Each read of the fake line is a length byte and the bytes.
std::string AsReads(const std::vector<std::string>& packets)
{
    std::string out;
    for (const std::string& p : packets) {
        // A read's length travels in one byte, so a longer packet is cut into reads of at most 127
        // bytes: a 300-byte packet becomes reads of 127, 127 and 46.
        for (size_t at = 0; at < p.size(); at += 127) {
            std::string piece = p.substr(at, 127);
            out += static_cast<char>(piece.size());
            out += piece;
        }
    }
    return out;
}

using Stream = std::vector<std::string>;

Stream Motion(int count)
{
    Stream s;
    for (int i = 0; i < count; i++) {
        std::array<int, 6> axes;
        for (int a = 0; a < 6; a++)
            axes[static_cast<size_t>(a)] = static_cast<int>(400 * std::sin(0.01 * i + a)) | 1;
        s.push_back(ktsim::MotionPacket(axes, 16));
    }
    return s;
}

// Values made of the bytes the device escapes.
Stream Escapes(int count)
{
    Stream s;
    for (int i = 0; i < count; i++)
        s.push_back(ktsim::MotionPacket({0x1111, 0x1313, 0x0D0D, 0x5E5E, 0x115E, 0x0D13}, 16));
    return s;
}

Stream Buttons(const ktsim::Model& model, int count)
{
    Stream s;
    for (int i = 0; i < count; i++) {
        // Packet i presses one button alone, cycling through the model's buttons in turn.
        uint32_t pressed = 1u << (i % model.buttons);
        s.push_back(model.family == ktsim::Family::B ? ktsim::K520ButtonPacket(pressed, true)
                                                     : ktsim::FamilyAButtonPacket(model, pressed));
    }
    return s;
}

Stream Malformed(int count)
{
    Stream s;
    const char* junk[] = {"D12\r", "Q\r", ".\x41\r", "D^x123456789012345\r", "\r", "K\x01\r"};
    for (int i = 0; i < count; i++)
        s.push_back(junk[i % 6]);
    return s;
}

void OpenK520()
{
    UdDevInit(nullptr, nullptr, nullptr);
    // The identification reply is queued before the open, so UdDevOpen reads its answer from the
    // fake line; a failed open aborts, since no case can run without it.
    std::string reply = AsReads(ktsim::K520Identification(true));
    FakeLineLoad(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
    UdDevInfo info{};
    info.fd = -1;
    std::strcpy(info.devicePath, "/dev/bench");
    if (UdDevOpen(&info) != 0)
        abort();
}

void OpenK210()
{
    UdDevInitK210(nullptr, nullptr, nullptr);
    std::string reply = AsReads({ktsim::FirmwareReply(*ktsim::FindModel("K210A"))});
    FakeLineLoad(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
    UdDevInfo info{};
    std::strcpy(info.devicePath, "/dev/bench");
    if (UdDevOpenK210(&info) != 0)
        abort();
}

void Run(benchmark::State& state, int (*parse)(UdEvent*), const Stream& packets)
{
    const std::string reads = AsReads(packets);
    UdEvent ev{};
    int64_t handled = 0;
    // Each iteration reloads the whole stream and calls the parser until it returns 0 with the
    // line drained. Only UD_EVENT_READY and UD_NO_EVENT returns count as handled; any other return
    // is skipped, but the loop goes on.
    for (auto _ : state) {
        FakeLineLoad(reinterpret_cast<const uint8_t*>(reads.data()), reads.size());
        for (;;) {
            int rc = parse(&ev);
            if (rc == 0 && FakeLineEmpty())
                break;
            handled += rc == UD_EVENT_READY || rc == UD_NO_EVENT;
        }
        benchmark::DoNotOptimize(ev);
    }
    state.SetItemsProcessed(handled);
    // kIsRate divides the count by the run's elapsed time, turning it into packets per second.
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
    state.counters["ratio_to_line"] =
        benchmark::Counter(static_cast<double>(handled) / kLinePacketsPerSecond, benchmark::Counter::kIsRate);
}

// The device is opened before each run and closed after it, so parser state does not carry from
// one benchmark case into the next.
void K520(benchmark::State& state, const Stream& packets)
{
    OpenK520();
    Run(state, UdDevParse, packets);
    UdDevClose();
}

void K210(benchmark::State& state, const Stream& packets)
{
    OpenK210();
    Run(state, UdDevParseK210, packets);
    UdDevCloseK210();
}

const ktsim::Model& Model(const char* name)
{
    return *ktsim::FindModel(name);
}

}  // namespace

// The streams are built once, when the cases are registered, at 1000 packets each; the K210 has no
// escaped-motion case.
BENCHMARK_CAPTURE(K520, motion, Motion(1000));
BENCHMARK_CAPTURE(K520, escaped_motion, Escapes(1000));
BENCHMARK_CAPTURE(K520, buttons, Buttons(Model("K520"), 1000));
BENCHMARK_CAPTURE(K520, malformed, Malformed(1000));
BENCHMARK_CAPTURE(K210, motion, Motion(1000));
BENCHMARK_CAPTURE(K210, buttons, Buttons(Model("K210A"), 1000));
BENCHMARK_CAPTURE(K210, malformed, Malformed(1000));

BENCHMARK_MAIN();
