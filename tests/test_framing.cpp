// SPDX-License-Identifier: MIT
// The receive framing both device families share: packets end at a carriage
// return, escapes are decoded, one packet per call, rest packets suppressed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "udframe.h"

namespace {

std::string Decode(const std::string& in)
{
    unsigned char out[UD_RECV_SIZE];
    int n = UdDevDecodeEscapes(reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()), out);
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

TEST(Escapes, DecodeTable)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"D12\r", "D12\r"},
        {"D^Q^S^M^^\r", "D\x11\x13\r^\r"},
        {"^^\r", "^\r"},
        {"Dab^xcd\r", "Dcd\r"},  // a broken escape: decoding starts again after the first byte
        {"D^", "D^"},            // a lone "^" at the very end stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.in), c.out) << c.in;
}

// Records what the framing hands a family, and reports what the test says.
struct Recorder {
    std::vector<std::string> decoded, raw;
    std::vector<int> next;
    int report = 1;
    int kind = UD_EVENT_BUTTON;
    int extra = 0;
};
Recorder* rec;

int RecordingHandler(UdDevModule*, const UdDevPacket& p, UdEvent* ev, int* extra)
{
    rec->decoded.emplace_back(reinterpret_cast<const char*>(p.bytes), static_cast<size_t>(p.decodedLength));
    rec->raw.emplace_back(reinterpret_cast<const char*>(p.raw), static_cast<size_t>(p.length));
    rec->next.push_back(p.next);
    ev->kind = rec->kind;
    *extra = rec->extra;
    return rec->report;
}

std::vector<std::string> logged;
const char* Log(const char* text)
{
    logged.emplace_back(text);
    return text;
}

struct FramingTest : ::testing::Test {
    Recorder r;
    UdDevModule m{};
    UdEvent ev{};

    void SetUp() override
    {
        rec = &r;
        logged.clear();
        UdCtlFuncs funcs{};
        funcs.logMessage = Log;
        UdDevModuleInit(&m, &funcs);
    }
    int Feed(const std::string& bytes)
    {
        return UdDevFrame(&m, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                          &ev, RecordingHandler);
    }
};

TEST_F(FramingTest, SplitPacketWaitsForItsEnd)
{
    EXPECT_EQ(Feed("K\x01"), 0);
    EXPECT_TRUE(r.decoded.empty());
    EXPECT_EQ(Feed("\x02\r"), UD_EVENT_READY);
    ASSERT_EQ(r.decoded.size(), 1u);
    EXPECT_EQ(r.decoded[0], "K\x01\x02\r");
    EXPECT_EQ(m.recvCount, 0);
}

TEST_F(FramingTest, OnePacketPerCall)
{
    EXPECT_EQ(Feed("A1\rB2\rC3"), UD_EVENT_READY);
    EXPECT_EQ(Feed(""), UD_EVENT_READY);
    EXPECT_EQ(Feed(""), 0);
    EXPECT_EQ(r.raw, (std::vector<std::string>{"A1\r", "B2\r"}));
    EXPECT_EQ(r.next, (std::vector<int>{'B', 'C'}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m.recv), static_cast<size_t>(m.recvCount)), "C3");
}

TEST_F(FramingTest, EscapedPacketKeepsItsUndecodedLength)
{
    EXPECT_EQ(Feed("K^M^Q\rX"), UD_EVENT_READY);
    EXPECT_EQ(r.decoded[0], "K\r\x11\r");
    EXPECT_EQ(r.raw[0], "K^M^Q\r");
    EXPECT_EQ(m.recvCount, 1);  // the undecoded packet was removed
}

TEST_F(FramingTest, ExtraByteIsRemovedWithThePacket)
{
    r.extra = 1;
    Feed("@power\r\x10Z\r");
    EXPECT_EQ(r.next[0], 0x10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m.recv), static_cast<size_t>(m.recvCount)), "Z\r");
    Feed("");
    Feed("");  // an extra byte at the end of the buffer removes nothing more
    EXPECT_EQ(m.recvCount, 0);
}

TEST_F(FramingTest, FullBufferEndingInACarriageReturnIsAPacket)
{
    EXPECT_EQ(Feed(std::string(UD_RECV_SIZE - 1, 'x')), 0);
    EXPECT_EQ(Feed("\rlost\r"), UD_EVENT_READY);  // only the carriage return fitted
    EXPECT_EQ(r.raw[0].size(), static_cast<size_t>(UD_RECV_SIZE));
    EXPECT_EQ(m.recvCount, 0);
}

// Line noise, or a device talking at the wrong speed, fills the buffer
// without a carriage return: what it holds is dropped and framing takes up
// again after the next carriage return, however the line hands the bytes over.
TEST_F(FramingTest, OverlongPacketIsSkippedToTheNextOne)
{
    const std::string noise(1100, 'y');
    for (size_t chunk : {size_t{1}, size_t{UD_READ_CHUNK}, noise.size()}) {
        SCOPED_TRACE(chunk);
        r = Recorder{};
        const std::string line = noise + "D-end of the noise\rK1\rK2\r";
        for (size_t at = 0; at < line.size(); at += chunk)
            Feed(line.substr(at, chunk));
        while (Feed("") == UD_EVENT_READY) {
        }
        EXPECT_EQ(r.raw, (std::vector<std::string>{"K1\r", "K2\r"}));
        EXPECT_EQ(m.recvCount, 0);
    }
    // Noise much longer than the buffer, then a packet in the same read.
    r = Recorder{};
    EXPECT_EQ(Feed(std::string(3 * UD_RECV_SIZE, 'z') + "\rK3\r"), UD_EVENT_READY);
    EXPECT_EQ(r.raw, std::vector<std::string>{"K3\r"});
}

TEST_F(FramingTest, BrokenEscapeMakesThePacketUnknown)
{
    // "^z" is no escape: the packet would decode to the four bytes of a
    // button packet. No family handler sees it.
    EXPECT_EQ(Feed(".^z@A\r"), UD_NO_EVENT);
    EXPECT_TRUE(r.decoded.empty());
    EXPECT_EQ(logged, std::vector<std::string>{"UdDev: Unknown packet.^z@A\r\n"});
    EXPECT_EQ(m.recvCount, 0);
    EXPECT_EQ(Feed(".^^A\r"), UD_EVENT_READY);  // a sound escape passes
    EXPECT_EQ(r.decoded, std::vector<std::string>{".^A\r"});
}

TEST_F(FramingTest, LogsByOutcome)
{
    struct Case {
        int report, kind;
        const char* line;
    } cases[] = {
        {1, UD_EVENT_MOTION, nullptr},
        {1, UD_EVENT_BUTTON, nullptr},
        {1, UD_EVENT_MOTION_REST, nullptr},
        {1, UD_EVENT_HANDEDNESS, nullptr},
        {1, UD_EVENT_DEVICE_TEXT, "UdDev: Got a power up packet\n"},
        {1, UD_EVENT_KEY, "UdDev: Bad packetQ1234567\r\n"},
        {0, UD_EVENT_MOTION, "UdDev: Unknown packetQ1234567\r\n"},
    };
    for (const Case& c : cases) {
        logged.clear();
        r.report = c.report;
        r.kind = c.kind;
        EXPECT_EQ(Feed("Q1234567\r"), c.report ? UD_EVENT_READY : UD_NO_EVENT);
        if (c.line)
            EXPECT_EQ(logged, std::vector<std::string>{c.line}) << c.kind;
        else
            EXPECT_TRUE(logged.empty()) << c.kind;
    }
}

TEST_F(FramingTest, RestPacketsAreReportedOncePerStop)
{
    auto motion = [&](int x) {
        ev = UdEvent{};
        ev.axes[0] = x;
        return UdDevMotionReported(&m, &ev);
    };
    EXPECT_EQ(motion(0), 1);
    EXPECT_EQ(ev.kind, UD_EVENT_MOTION_REST);
    EXPECT_EQ(motion(0), 0);
    EXPECT_EQ(motion(0), 0);
    EXPECT_EQ(motion(5), 1);
    EXPECT_EQ(ev.kind, UD_EVENT_MOTION);
    EXPECT_EQ(motion(0), 1);
}

TEST_F(FramingTest, MotionPacketLayout)
{
    // Period bytes 0x01 0x40: 0x140 / 16 = 20 ms; axes big-endian signed.
    const unsigned char bytes[] = {'D', 0x01, 0x40, 0x00, 0x05, 0xFF, 0xFB, 0x7F, 0xFF,
                                   0x80, 0x00, 0x00, 0x00, 0x12, 0x34, '\r'};
    UdDevPacket p{bytes, 16, bytes, 16, -1};
    ASSERT_TRUE(UdDevDecodeMotion(p, &ev));
    EXPECT_EQ(ev.period, 20);
    const int32_t axes[6] = {5, -5, 32767, -32768, 0, 0x1234};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(ev.axes[i], axes[i]) << i;

    UdDevPacket shortPacket{bytes, 15, bytes, 15, -1};
    EXPECT_FALSE(UdDevDecodeMotion(shortPacket, &ev));
}

TEST_F(FramingTest, ReceiveReadsFromTheLine)
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    m.devData.fd = fds[0];
    EXPECT_EQ(UdDevReceive(&m, &ev, RecordingHandler), 0);  // nothing there yet
    ASSERT_EQ(write(fds[1], "K1\rK2\r", 6), 6);
    EXPECT_EQ(UdDevReceive(&m, &ev, RecordingHandler), UD_EVENT_READY);
    EXPECT_EQ(UdDevReceive(&m, &ev, RecordingHandler), UD_EVENT_READY);  // no new input needed
    EXPECT_EQ(r.raw, (std::vector<std::string>{"K1\r", "K2\r"}));
    close(fds[0]);
    close(fds[1]);
    m.devData.fd = -1;
    EXPECT_EQ(UdDevReceive(&m, &ev, RecordingHandler), UD_DEVICE_ERROR);
}

}  // namespace
