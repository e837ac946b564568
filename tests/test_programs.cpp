// SPDX-License-Identifier: MIT
// Every program of the suite answers --help and --version before it reads
// its standard input, prompts or opens a display, and keeps its own answer
// to an argument it does not take.
#include <gtest/gtest.h>

#include "harness.h"
#include "scratchroot.h"

using namespace qrvtest;

namespace {

struct ProgramCase {
    std::string name;
    std::string usage;  // how the usage text begins, after the program's path
    std::vector<std::string> bad;  // an argument list the program does not take
    int badStatus;
    std::string badOut, badErr;  // "%p" stands for the program's path
};

std::string Filled(std::string text, const std::string& path)
{
    for (size_t at; (at = text.find("%p")) != std::string::npos;)
        text.replace(at, 2, path);
    return text;
}

const std::string kNoDisplay = "DISPLAY=:98765";

const ProgramCase kPrograms[] = {
    // Their own texts and statuses for an argument they do not take:
    {"kinetroped", "usage: %p -bN", {"-bogus"}, 255, "", "Invalid arguement -bogus, exiting\n"},
    {"kttest", "Usage: %p -d", {"-q"}, 1, "Usage: %p -d </dev/ttya /dev/ttyb>\n", ""},
    {"ktping", "Usage: %p -v -q -d", {"-x"}, 255, "Usage: %p -v -q -d </dev/ttya /dev/ttyb>\n", ""},
    {"modemclr", "Usage: %p /dev/ttyX", {"/dev/null", "x"}, 255, "", "Usage: %p /dev/ttyX [-quiet]\n"},
    {"ktmkdist", "Usage: %p <installed tree>", {}, 1, "", "Usage: %p <installed tree> <archive> <version>\n"},
    // An unknown option named, with the usage's first line:
    {"ktsim", "Usage: %p [--model NAME]", {"--bogus"}, 2, "",
     "%p: unknown option --bogus\nUsage: %p [--model NAME] [--link PATH] [--record FILE] [--script FILE|-] [--sent "
     "FILE] [--baud N] [--now]\n"},
    {"ktevents", "Usage: %p [--grab", {"--bogus"}, 2, "",
     "%p: unknown option --bogus\nUsage: %p [--grab soft|hard] [--merge] [--focus] [--count N]\n"},
    // Other arguments ignored: on to the display, which is not there.
    {"Ktconfig", "Usage: %p\n       %p disable\n", {"bogus", "-d", "x"}, 1, "", "Couldn't open X Display...Fatal\n"},
    {"Ktinstall", "Usage: %p [-d <archive>]", {"-bogus", "-x", "y"}, 1, "", "Can't open display...exiting\n"},
    {"ktdemo", "Usage: %p [<scene file>]", {"-bogus", "1"}, 1, "", "Unable to open display.\n"},
    {"skyglide", "Usage: %p\n", {"-bogus"}, 1, "", "%p: Could not open X Display\n"},
    {"ktpuzzle", "Usage: %p [-l <n>]", {"-l", "3"}, 1, "", "%p: Could not open X Display\n"},
    {"ktvibes", "Usage: %p [-x]", {"-x"}, 1, "", "Could not open X Display\n"},
    {"ktsurfer", "Usage: %p\n", {"-bogus"}, 1, "", "Could not open X Display\n"},
    {"ktlauncher", "Usage: %p [-path <directory>]", {"-bogus"}, 20, "", "No Kinetrope demos found.\n"},
};

struct Programs : ::testing::Test {
    ScratchRoot root;  // for the administration tools: no test reads the real /etc

    Programs() { root.Write("/etc/inittab", "id:2:initdefault:\n"); }

    // Runs the program with a standard input that never ends nor brings
    // anything: a program that reads it does not finish.
    std::unique_ptr<Process> Run(const ProgramCase& c, std::vector<std::string> args)
    {
        args.insert(args.begin(), Program(c.name));
        auto p = std::make_unique<Process>(args, Process::Options{{root.env(), kNoDisplay}, false, true});
        EXPECT_TRUE(p->wait(20s).has_value()) << c.name << " still runs";
        return p;
    }
};

TEST_F(Programs, HelpVersionAndArgumentsTheyDoNotTake)
{
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const std::string path = Program(c.name);

        auto help = Run(c, {"--help"});
        EXPECT_EQ(help->wait(), 0);
        EXPECT_EQ(help->out().rfind(Filled(c.usage, path), 0), 0u) << help->out();
        EXPECT_EQ(help->err(), "");

        auto version = Run(c, {"--version"});
        EXPECT_EQ(version->wait(), 0);
        // The daemon's own version text is its command line's.
        EXPECT_EQ(version->out(), c.name == "kinetroped" ? "Qorvane Version 9.2.17 build 2\n"
                                                          : c.name + " (Qorvane) 9.2.17\n");

        auto bad = Run(c, c.bad);
        EXPECT_EQ(bad->wait(), c.badStatus);
        EXPECT_EQ(bad->out(), Filled(c.badOut, path));
        EXPECT_EQ(bad->err(), Filled(c.badErr, path));
    }
}

}  // namespace
