// SPDX-License-Identifier: MIT
// kttest, ktping and modemclr against the simulated device.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "harness.h"
#include "ktsim.h"

using namespace qrvtest;

namespace {

// Each path is resolved once; the Usage cases below expect these exact paths, since the tools
// print their own argv[0] in the usage line.
const std::string kKttest = Program("kttest");
const std::string kKtping = Program("ktping");
const std::string kModemclr = Program("modemclr");

// ktping reports through its exit status, 0 when the device answers and 255 otherwise, and -q
// suppresses all output, including the banner.
TEST(Ktping, AnswersThroughItsExitStatus)
{
    TempDir dir;
    Ktsim sim(dir, "K520");
    Process quiet({kKtping, "-q", "-d", sim.link()});
    EXPECT_EQ(quiet.wait(), 0);
    EXPECT_EQ(quiet.out(), "");

    Process verbose({kKtping, "-d", sim.link()});
    EXPECT_EQ(verbose.wait(), 0);
    EXPECT_EQ(verbose.out(),
              "Kinetrope Kinetrope K520 attached to serial port " + sim.link() + "\nFirmware version 3.10\n");

    Process typed({kKtping, "-v", "-q", "-d", sim.link()});
    EXPECT_EQ(typed.wait(), 255) << "-v knows no type of this device layer";
}

TEST(Ktping, SilentLine)
{
    TempDir dir;
    Ktsim sim(dir, "silent");
    Process p({kKtping, "-q", "-d", sim.link()});
    // The silent simulator never answers, so ktping has to give up on its own; the 30 s bound
    // keeps a hang from stalling the suite.
    EXPECT_EQ(p.wait(30s), 255);
    EXPECT_EQ(p.out(), "");
    Process loud({kKtping, "-d", dir / "nothing-here"});
    EXPECT_EQ(loud.wait(), 255);
    EXPECT_EQ(loud.out(), "Unable to open a device on serial port " + (dir / "nothing-here") + "\n");
}

TEST(LineTools, Usage)
{
    // kttest fails with status 1 and ktping and modemclr with 255; modemclr writes its usage and
    // open errors to standard error, and the other two write theirs to standard output.
    struct Case {
        std::vector<std::string> argv;
        int status;
        std::string out, err;
    } cases[] = {
        {{kKtping, "-x"}, 255, "Usage: " + kKtping + " -v -q -d </dev/ttya /dev/ttyb>\n", ""},
        {{kKtping, "-d"}, 255, "Usage: " + kKtping + " -v -q -d </dev/ttya /dev/ttyb>\n", ""},
        {{kKttest, "-q"}, 1, "Usage: " + kKttest + " -d </dev/ttya /dev/ttyb>\n", ""},
        {{kKttest, "-d"}, 1, "Usage: " + kKttest + " -d </dev/ttya /dev/ttyb>\n", ""},
        {{kModemclr}, 255, "", "Usage: " + kModemclr + " /dev/ttyX [-quiet]\n"},
        {{kModemclr, "/dev/null", "x"}, 255, "", "Usage: " + kModemclr + " /dev/ttyX [-quiet]\n"},
        {{kModemclr, "/nonexistent/tty"}, 255, "", "Can't open /nonexistent/tty\n"},
    };
    for (const Case& c : cases) {
        Process p(c.argv);
        EXPECT_EQ(p.wait(), c.status) << c.argv.back();
        EXPECT_EQ(p.out(), c.out);
        EXPECT_EQ(p.err(), c.err);
    }
}

TEST(Modemclr, QuietRunOnAPort)
{
    PtyPair pty;  // a pseudo-terminal has no modem lines: the requests fail, the run does not
    // Two extra words make the run as quiet as -quiet, while one unknown word is a usage error
    // (see the Usage cases).
    for (std::vector<std::string> argv : {std::vector<std::string>{kModemclr, pty.slavePath(), "-quiet"},
                                          std::vector<std::string>{kModemclr, pty.slavePath(), "a", "b"}}) {
        Process p(argv);
        EXPECT_EQ(p.wait(), 0);
        EXPECT_EQ(p.out().find("Status"), std::string::npos) << p.out();
    }
    Process loud({kModemclr, pty.slavePath()});
    EXPECT_EQ(loud.wait(), 0);
    // Without -quiet the run prints the initial status, which reads as zero on a pseudo-terminal.
    EXPECT_NE(loud.out().find("Initial Status: 0 0x0\n"), std::string::npos);
}

TEST(Kttest, RunsUntilEverythingWasSeen)
{
    TempDir dir;
    Ktsim sim(dir, "K520");
    // One motion on all six axes, then a press and release of each of the 12 buttons: once kttest
    // has seen everything, it exits by itself.
    std::string script = "motion 1 -2 3 -4 5 -6\n";
    for (int b = 1; b <= 12; b++)
        script += "press " + std::to_string(b) + "\nrelease " + std::to_string(b) + "\n";
    sim.play(script);
    // /dev/null comes first, and kttest still finds the device behind the simulator's link.
    Process p({kKttest, "-d", "/dev/null", "-d", sim.link()});
    ASSERT_EQ(p.wait(), 0) << p.out();
    std::string out = p.out();
    // The header is compared up to " Per", where the live table starts.
    EXPECT_EQ(out.substr(0, out.find(" Per")),
              "Dorvell Kinetrope Diagnostics Program\n\nLooking for Kinetrope....\n\n"
              "Kinetrope Kinetrope K520 attached to serial port " + sim.link() + "\n"
              "Firmware version 3.10\nOrientation: Right\nDegrees of Freedom: 6\nNumber of Buttons: 12\n\n");
    EXPECT_NE(out.find(" Per   Tx    Ty    Tz    Rx    Ry    Rz   1  2  3  4  5  6  7  8  9 10 11 12\n"),
              std::string::npos);
    // The table redraws one line after each carriage return, so the text after the last '\r' is
    // its final state, with a star on every axis and button.
    std::string last = out.substr(out.rfind('\r'));
    std::string buttons;
    for (int b = 0; b < 12; b++)
        buttons += "  *";
    EXPECT_EQ(last, "\r   0    0*    0*    0*    0*    0*    0*" + buttons + "\n");
    EXPECT_TRUE(sim.waitReceived("BCcCcA\r"));
}

TEST(Kttest, ReportsALostDevice)
{
    TempDir dir;
    // Held by pointer so the simulator can be destroyed while kttest runs, taking the device away.
    auto sim = std::make_unique<Ktsim>(dir, "K520");
    Process p({kKttest, "-d", sim->link()});
    ASSERT_TRUE(sim->waitReceived("BCcCcA\r"));
    sim.reset();
    EXPECT_EQ(p.wait(), 1);
    // The link's path is spelled out because the simulator is already gone.
    EXPECT_NE(p.out().find("Lost the device on serial port " + (dir / "kinetrope-K520") + "\n"), std::string::npos);
}

}  // namespace

namespace {

TEST(Ktsim, LeavesAnythingButALinkAlone)
{
    TempDir dir;
    WriteFile(dir / "port", "a real file\n");
    // Aimed at an existing regular file, ktsim refuses with status 1 and leaves the file's
    // contents as they were.
    Process p({Program("ktsim"), "--link", dir / "port"});
    EXPECT_EQ(p.wait(), 1);
    EXPECT_EQ(ReadFile(dir / "port"), "a real file\n");
    EXPECT_NE(p.err().find("not a link"), std::string::npos);
}

}  // namespace
