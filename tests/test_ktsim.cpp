// SPDX-License-Identifier: MIT
// The simulated device's script lines and packet bytes.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "harness.h"
#include "ktsim.h"
#include "packets.h"
#include "procinfo.h"
#include "script.h"

using namespace ktsim;
using namespace qrvtest;

namespace {

TEST(KtsimScript, Lines)
{
    struct Case {
        const char* line;
        bool command, error;
    } cases[] = {
        {"", false, false},
        {"   # a comment", false, false},
        {"motion 1 2 3 4 5 6", true, false},
        {"motion 1 2 3 4 5 6 20  # with a period", true, false},
        {"motion 1 2 3 4 5", false, true},
        {"motion 1 2 3 4 5 40000", false, true},
        {"motion 1 2 3 4 5 x", false, true},
        {"rest", true, false},
        {"press 12", true, false},
        {"press 13", false, true},
        {"release 0", false, true},
        {"hand left", true, false},
        {"hand up", false, true},
        {"raw \"D\\x01\\r\"", true, false},
        {"raw \"D\\x0\"", false, true},
        {"raw D", false, true},
        {"pause 100", true, false},
        {"wave 2.5 60", true, false},
        {"wave -1", false, true},
        {"stream 100 0", true, false},
        {"wait-init", true, false},
        {"quit", true, false},
        {"jump", false, true},
    };
    for (const Case& c : cases) {
        Parsed p = ParseLine(c.line);
        EXPECT_EQ(p.command.has_value(), c.command) << c.line;
        EXPECT_EQ(!p.error.empty(), c.error) << c.line;
    }
    Parsed raw = ParseLine("raw \"a b\\\\\\\"\\x7e\\r\"");
    ASSERT_TRUE(raw.command);
    EXPECT_EQ(raw.command->bytes, "a b\\\"~\r");
}

TEST(KtsimPackets, EscapesSpecialBytes)
{
    EXPECT_EQ(Packet(std::string("D\x11\x13\r^x", 6)), "D^Q^S^M^^x\r");
    EXPECT_EQ(MotionPacket({1, -1, 0, 0, 0, 0}, 20), std::string("D\x01\x40\x00\x01\xff\xff\x00\x00\x00\x00\x00\x00\x00\x00\r", 16));
}

TEST(KtsimPackets, K520Buttons)
{
    // Buttons 1 to 6 in bits 0-5 of the second byte, 7 in its bit 7, 8 to 10
    // in bits 0-2 of the first, 11 and 12 in its bits 3 and 4.
    EXPECT_EQ(K520ButtonPacket(0x1, true), ".\x60\x41\r");
    EXPECT_EQ(K520ButtonPacket(0x40, false), ".\x40\xc0\r");
    EXPECT_EQ(K520ButtonPacket(0x400, true), ".\x68\x40\r");
    EXPECT_EQ(K520ButtonPacket(0x800, true), ".\x70\x40\r");
    EXPECT_EQ(K520ButtonPacket(0x1E, true), ".\x60^^\r");  // 0x5E goes out escaped
}

TEST(KtsimPackets, K520IdentificationPositions)
{
    std::string reply;
    for (const std::string& line : K520Identification(false))
        reply += line;
    std::string fromOne = reply.substr(1);
    EXPECT_EQ(fromOne.substr(0, 20), "1 Kinetrope K520 XTR");
    EXPECT_EQ(fromOne[26], '1');
    EXPECT_EQ(fromOne[29], 'L');
    EXPECT_EQ(fromOne.substr(60, 4), "3.10");
    EXPECT_GT(fromOne.size(), 80u);
}

// A signal ends the simulator even while nobody reads the line and its
// writes are stuck.
TEST(KtsimProgram, EndsOnSigtermWhileTheLineIsFull)
{
    TempDir dir;
    Ktsim sim(dir, "K520", {"--now", "--baud", "0"});
    sim.play("stream 100000 0\n");
    // Stuck: in a write, or waiting for room with nothing else to do (a
    // poll on two descriptors, the line and the signal pipe).
    ASSERT_TRUE(WaitFor([&] {
        Blocked b = BlockedIn(sim.process().pid());
        return b.call == 1 || (b.call == 7 && b.arg1 == 2);
    }));
    sim.process().kill(SIGTERM);
    EXPECT_EQ(sim.process().wait(5s), 0);
}

// The device takes the host's commands as the line carries them, one after
// the other: the motion that "M" starts goes out before the answer to a
// query that came in the same write.
TEST(KtsimProgram, ActsOnEachCommandAsItArrives)
{
    TempDir dir;
    Ktsim sim(dir, "K520");
    sim.play("wave 5 60\n");
    const int fd = open(sim.link().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    ASSERT_EQ(write(fd, "M\r\"\r", 4), 4);
    std::string got;
    EXPECT_TRUE(WaitFor([&] {
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<size_t>(n));
        return got.find('\r') != std::string::npos;
    }));
    close(fd);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], 'D') << "first packet: " << got.substr(0, got.find('\r'));
}

}  // namespace
