// SPDX-License-Identifier: MIT
// Ktconfig on the console, on a scratch system root: the start-up table it
// writes, the daemon unit on a system without one, the probe through ktping
// against the simulated device, and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "harness.h"
#include "ktc_table.h"
#include "ktsim.h"
#include "qrvpaths.h"
#include "scratchroot.h"

using namespace qrvtest;

namespace {

const std::string kKtconfig = Program("Ktconfig");

// The simulated device's own port: a terminal under /dev/, as ports must be.
std::string PortOf(const Ktsim& sim)
{
    // The simulated device is reached through a link, and the port is whatever that link points
    // to. Tests take it from here instead of naming a device, both in the arguments and in the
    // lines they expect.
    return std::filesystem::read_symlink(sim.link());
}
// Every daemon line ends with this redirection. It is 27 characters, which counts toward the
// 255-character limit tested in PortsThatAreNotPortsAreRefused.
const std::string kTail = " </dev/null >/dev/null 2>&1";
// The daemon and the line tools where the package installs them (the links
// in /etc/Qorvane of the Debian layout are not used).
const std::string kDaemon(kInstalledDaemon);

// The table each case starts from has a blank line, a line with leading blanks and a daemon line
// that is off, with -left, on /dev/ttyb. Rewrites drop the blank line and the leading blanks, as
// kKept shows. An enable replaces the daemon line rather than keeping it beside the new one.
const std::string kTable =
    "# system start-up\n"
    "id:2:initdefault:\n"
    "\n"
    "si::sysinit:/etc/init.d/rcS\n"
    "   1:2345:respawn:/sbin/getty 38400 tty1\n"
    "ktpd:234:off:/etc/Qorvane/kinetroped -left -d /dev/ttyb" + kTail + "\n";

// gtest builds a fresh fixture for each test, so roots and calls never carry over between tests.
// Only cases inside one test share them.
struct KtconfigTest : ::testing::Test {
    // Paths written as root / "/etc/..." resolve inside this scratch root, never on the real
    // system.
    ScratchRoot root;
    // Ktsim makes its simulated device and the link to it in this directory.
    TempDir dir;

    KtconfigTest()
    {
        // init is replaced by a recorder, so the "init q" that tells init to reread its table
        // shows up in root.calls() instead of reaching a real init.
        root.StandIn("/sbin/init");
        // The line tools are linked where the installed package would put them. The probe through
        // ktping then reaches the simulated device.
        root.Link(std::string(kInstalledKtping), Program("ktping"));
        root.Link(std::string(kInstalledKttest), Program("kttest"));
    }

    // The input is written and then closed, so a prompt that asks more often than the test answers
    // reads end of input instead of hanging. The 30-second wait is the limit for every run. A
    // caller's later wait() only reads the status already reached.
    std::unique_ptr<Process> Run(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), kKtconfig);
        auto p = std::make_unique<Process>(args, Process::Options{{root.env(), root.pathEnv(), "DISPLAY"}, false, true});
        p->input(input);
        p->closeInput();
        EXPECT_TRUE(p->wait(30s).has_value());
        return p;
    }
    // The whole table is read back as one string, so each check compares every line and its order.
    std::string Table() const { return ReadFile(root / "/etc/inittab"); }
};

// The lines the rest of kTable keeps in every rewrite: as read, without the
// blank line and the leading blanks.
const std::string kKept =
    "# system start-up\nid:2:initdefault:\nsi::sysinit:/etc/init.d/rcS\n1:2345:respawn:/sbin/getty 38400 tty1\n";

TEST_F(KtconfigTest, EnableWritesTheDaemonsLine)
{
    Ktsim sim(dir, "K520");
    const std::string port = PortOf(sim);
    // Each case gives the arguments, the whole daemon line expected last in the table, and any
    // warning printed before the starting message.
    struct Case {
        std::vector<std::string> args;
        std::string line, out;
    } cases[] = {
        {{"enable", "xcm", port}, "ktpd:234:respawn:" + kDaemon + " -d " + port + kTail, ""},
        // Every option is followed by a blank, and the format adds one before -d.
        {{"enable", "xcm", port, "-nb", "-nobeep", "-cf", "cad.rc"},
         "ktpd:234:respawn:" + kDaemon + " -nb -nobeep -cf cad.rc  -d " + port + kTail, ""},
        {{"enable", "xcmlpfk", port, "-left", "-x"}, "ktpd:234:respawn:" + kDaemon + " -left  -d " + port + kTail,
         "Invalid additional argument, ignoring: -x\n"},
        // A configuration name that init's shell would read as commands is dropped.
        {{"enable", "xcm", port, "-cf", "a;reboot"}, "ktpd:234:respawn:" + kDaemon + " -d " + port + kTail,
         "Invalid additional argument, ignoring\n"},
    };
    // The table is rewritten before each case, so every case starts from kTable rather than from
    // the previous case's result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        root.Write("/etc/inittab", kTable);
        auto p = Run(c.args);
        EXPECT_EQ(p->wait(), 0) << p->err();
        EXPECT_EQ(p->out(), c.out + "Kinetrope daemon starting.\nPlease wait up to 30 seconds.\n");
        // The old daemon line is gone and the new one is appended after the kept lines. A second
        // daemon line would make the table unequal to this.
        EXPECT_EQ(Table(), kKept + c.line + "\n");
        // The copy is of the table as the last edit found it: the port was freed first.
        EXPECT_EQ(ReadFile(root / "/etc/inittab.old"),
                  kKept + "ktpd:234:off:/etc/Qorvane/kinetroped -left -d /dev/ttyb" + kTail + "\n");
        // Only the last call is checked: init must be told after the table is written, whatever
        // came before.
        EXPECT_EQ(root.calls().back(), "init q");
    }
    // Nothing but the table and its copy is left in /etc.
    std::vector<std::string> names;
    // Listing /etc catches any temporary file a rewrite could leave behind. Qorvane is the
    // directory already present in the root.
    for (auto& e : std::filesystem::directory_iterator(root / "/etc"))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Qorvane", "inittab", "inittab.old"}));
}

TEST_F(KtconfigTest, FirmwareModeShowsTheReconfiguration)
{
    Ktsim sim(dir, "K520");
    root.Write("/etc/inittab", kTable);
    // The "\n" answers the prompt that follows the notice. Without it the prompt would read end of
    // input.
    auto p = Run({"enable", "firmware", PortOf(sim)}, "\n");
    EXPECT_EQ(p->wait(), 0);
    // Only -soft5080 is written; the -left of the old line is not carried over into the
    // firmware-mode line.
    EXPECT_EQ(Table(), kKept + "ktpd:234:respawn:" + kDaemon + " -soft5080 -d " + PortOf(sim) + kTail + "\n");
    EXPECT_EQ(p->out().find("THE KINETROPE ITSELF MUST BE RECONFIGURED"), 0u) << p->out();
}

TEST_F(KtconfigTest, NoDeviceOnThePortStillFreesIt)
{
    // The "silent" device answers nothing, so the probe fails after the port has been freed.
    Ktsim sim(dir, "silent");
    const std::string port = PortOf(sim);
    // Getty lines name the terminal without "/dev/". substr(5) drops those five characters, so a
    // port "/dev/X" appears here as "X".
    const std::string getty = "T9:23:respawn:/sbin/getty -L " + port.substr(5) + " 9600 vt100";
    root.Write("/etc/inittab", kTable + getty + "\n");
    auto p = Run({"enable", "xcm", port});
    // A probe that finds nothing takes longer, hence 60 seconds here; the status is 1.
    EXPECT_EQ(p->wait(60s), 1);
    EXPECT_EQ(p->out(), "No Kinetrope was found on serial port " + port + "\n");
    // The logins on the port were turned off before the probe; no daemon line was added.
    EXPECT_EQ(Table(), kKept + "ktpd:234:off:/etc/Qorvane/kinetroped -left -d /dev/ttyb" + kTail + "\n" +
                           "T9:23:off:/sbin/getty -L " + port.substr(5) + " 9600 vt100\n");
}

TEST_F(KtconfigTest, ShortPortNamesFreeNothing)
{
    // "ab" is too short a name for Ktconfig to match getty lines against it. The table must come
    // back byte for byte, and nothing must be recorded.
    const std::string table = kTable + "T9:23:respawn:/sbin/getty -L ab 9600\n";
    root.Write("/etc/inittab", table);
    auto p = Run({"enable", "xcm", "/dev/ab"});
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(Table(), table);
    // An empty call list shows init was not told either. So the refusal comes before any rewrite.
    EXPECT_TRUE(root.calls().empty()) << "nothing was rewritten";
}

TEST_F(KtconfigTest, PortIsAskedForOnTheConsole)
{
    root.Write("/etc/inittab", kTable);
    // "3" is outside the two offered ports, so the question is asked again. "2" then picks
    // /dev/ttyb, where no device answers, and the exit status is 1.
    auto p = Run({"enable", "xcm", ""}, "3\n2\n");
    const std::string question =
        "\nSelect a serial port for Kinetrope use:\n\t1. /dev/ttya\n\t2. /dev/ttyb\n"
        "Enter the number of the serial port the Kinetrope is connected to [1]: ";
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(p->out(), question + question + "No Kinetrope was found on serial port /dev/ttyb\n");

    // An empty answer takes the default shown in brackets, 1, which is /dev/ttya.
    auto empty = Run({"enable", "xcm", ""}, "\n");
    EXPECT_EQ(empty->out(), question + "No Kinetrope was found on serial port /dev/ttya\n");
}

TEST_F(KtconfigTest, DisableAndRestart)
{
    const std::string on = "ktpd:234:respawn:" + kDaemon + " -d /dev/ttya" + kTail;
    const std::string off = "ktpd:234:off:" + kDaemon + " -d /dev/ttya" + kTail;
    struct Case {
        std::string command, before, after;
        // How many "init q" calls the command makes.
        size_t initCalls;
    } cases[] = {
        {"disable", kKept + on + "\n", kKept + off + "\n", 1},
        {"disable", kKept + off + "\n", kKept + off + "\n", 1},
        {"restart", kKept + on + "\n", kKept + on + "\n", 2},
        // Nothing to restart: the table is still rewritten and init told.
        {"restart", kTable, kKept + "ktpd:234:off:/etc/Qorvane/kinetroped -left -d /dev/ttyb" + kTail + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " on " + c.before);
        // The calls file is removed so each case counts only its own calls to init.
        std::filesystem::remove(root / "/calls");
        root.Write("/etc/inittab", c.before);
        auto p = Run({c.command});
        EXPECT_EQ(p->wait(), 0);
        EXPECT_EQ(p->out(), "");
        EXPECT_EQ(Table(), c.after);
        EXPECT_EQ(root.calls(), std::vector<std::string>(c.initCalls, "init q"));
    }
}

// The table is replaced rather than written in place, so the new file must take the mode and group
// of the one it replaces.
TEST_F(KtconfigTest, TableKeepsItsOwnerAndMode)
{
    root.Write("/etc/inittab", kTable);
    chmod((root / "/etc/inittab").c_str(), 0640);
    // The group is set to 0 so the test can tell it apart from group 1, the group Ktconfig runs
    // with.
    ASSERT_EQ(chown((root / "/etc/inittab").c_str(), 0, 0), 0);
    Run({"disable"});
    struct stat st;
    ASSERT_EQ(stat((root / "/etc/inittab").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, 0u) << "the utility runs with group 1; the table stays root's";
}

TEST_F(KtconfigTest, DiagnosticsRunInATerminalWhileTheDaemonRestarts)
{
    // A recording xterm is put on PATH, so the terminal's command line is captured instead of a
    // window being opened.
    root.PathStandIn("xterm");
    const std::string on = "ktpd:234:respawn:" + kDaemon + " -d /dev/ttya" + kTail + "\n";
    root.Write("/etc/inittab", on);
    auto p = Run({"diagnostics", "/dev/ttyb"});
    EXPECT_EQ(p->wait(), 0);
    const std::string xterm = "xterm -e " + (root / std::string(kInstalledKttest)) + " -d /dev/ttyb";
    // Some calls may be recorded only after Ktconfig has exited, so the test polls until all three
    // are there. The order among them is not checked.
    ASSERT_TRUE(WaitFor([&] { return root.calls().size() == 3; })) << ::testing::PrintToString(root.calls());
    std::vector<std::string> calls = root.calls();
    // Two "init q" calls mean the daemon line was turned off for the diagnostics and then turned
    // back on. The final table equals the starting one.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "init q"), 2);
    EXPECT_NE(std::find(calls.begin(), calls.end(), xterm), calls.end());
    EXPECT_EQ(Table(), on);
}

// A table that cannot be read or written: every command says what failed,
// never that the daemon is starting, and ends with status 1.
TEST_F(KtconfigTest, MissingOrUnreadableTable)
{
    // A device answers so that only the table can fail. A refusal here cannot come from the probe.
    Ktsim sim(dir, "K520");  // a device answers: only the table fails
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"disable"}, "Can't kill running daemons\n"},
        {{"restart"}, "Can't kill running daemons\n"},
        {{"enable", "xcm", PortOf(sim)}, "Can't kill ttys on serial port\n"},
        {{"enable", "firmware", PortOf(sim)}, "Can't kill ttys on serial port\n"},
        {{"diagnostics", PortOf(sim)}, "Can't kill running daemons\n"},
    };
    // The first pass runs with no table at all. The second puts a directory at the table's name.
    for (bool directory : {false, true}) {
        // No table, then a directory in its place, which is left as it is.
        if (directory)
            std::filesystem::create_directories(root / "/etc/inittab");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args[0] + (directory ? " (directory)" : ""));
            auto p = Run(c.args, "\n");
            EXPECT_EQ(p->wait(), 1);
            EXPECT_EQ(p->out(), c.out);
            // A directory stays a directory: no command removes it or puts a file in its place.
            EXPECT_EQ(std::filesystem::is_directory(root / "/etc/inittab"), directory);
            EXPECT_FALSE(Exists(root / "/etc/inittab.old"));
        }
        // The calls file is not cleared between the passes, so this checks that neither pass
        // called anything.
        EXPECT_TRUE(root.calls().empty());
    }
    // With no arguments, Ktconfig reports the missing table on stderr before it gets as far as the
    // display check that WindowWithoutADisplay hits.
    auto window = Run({});
    EXPECT_EQ(window->wait(), 1);
    EXPECT_EQ(window->err(), "Could not open inittab\n");
}

// What the window would have done cannot be done without a display.
TEST_F(KtconfigTest, WindowWithoutADisplay)
{
    root.Write("/etc/inittab", kTable);
    // Each of these argument lists leads to the window instead of the console. Each fails with the
    // same message and leaves the table untouched.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"status"}, {"enable", "xcm"}, {"diagnostics"}}) {
        auto p = Run(args);
        EXPECT_EQ(p->wait(), 1) << args.size();
        EXPECT_EQ(p->err(), "Couldn't open X Display...Fatal\n");
        EXPECT_EQ(Table(), kTable);
    }
}

TEST_F(KtconfigTest, DiagnosticsWithoutATerminalProgram)
{
    const std::string on = "ktpd:234:respawn:" + kDaemon + " -d /dev/ttya" + kTail + "\n";
    root.Write("/etc/inittab", on);
    // Process is built here instead of through Run, with PATH holding only the root's bin
    // directory, so no xterm is found anywhere.
    auto p = std::make_unique<Process>(std::vector<std::string>{kKtconfig, "diagnostics", "/dev/ttyb"},
                                       Process::Options{{root.env(), "PATH=" + root.binDir(), "DISPLAY"}});
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(p->out(), "Can't start xterm\n");
    // The daemon line was turned off before the terminal was tried. A failed start still puts it
    // back on.
    EXPECT_EQ(Table(), on) << "the daemon is enabled again";
}

// A port goes into the daemon's command line, which init runs through the
// shell: only a plain path under /dev/ of at most 64 characters is one.
TEST_F(KtconfigTest, PortsThatAreNotPortsAreRefused)
{
    root.Write("/etc/inittab", kTable);
    // "/dev/" is 5 characters plus 59 letters, 64 in all, the longest name accepted. Adding one
    // "p" makes 65, which is refused.
    const std::string longest = "/dev/" + std::string(59, 'p');  // 64 characters, and no device there
    for (const std::string& port : {std::string("/dev/ttya;reboot"), std::string("-soft5080"), std::string("ttyS0"),
                                    std::string("/tmp/port"), std::string("/dev/../etc/passwd"), std::string("/dev/"),
                                    longest + "p", "/dev/" + std::string(5000, 'a')}) {
        // Both modes check the name before anything else. The table stays kTable and no call is
        // made.
        for (const char* mode : {"xcm", "firmware"}) {
            // The trace is cut at 70 characters so the 5000-character name does not flood the
            // failure message.
            SCOPED_TRACE(std::string(mode) + " " + port.substr(0, 70));
            auto p = Run({"enable", mode, port}, "\n");
            EXPECT_EQ(p->wait(), 1);
            EXPECT_EQ(p->out(), "Invalid serial port name " + port + "\n");
            EXPECT_EQ(Table(), kTable);
            EXPECT_TRUE(root.calls().empty());
        }
    }
    // diagnostics checks the name too. "-soft5080" would otherwise reach the daemon's line as an
    // option.
    auto diagnostics = Run({"diagnostics", "-soft5080"});
    EXPECT_EQ(diagnostics->wait(), 1);
    EXPECT_EQ(diagnostics->out(), "Invalid serial port name -soft5080\n");
    // A 64-character name passes the check and goes on to the probe. The missing-device message
    // proves it was taken as a port.
    auto longestPort = Run({"enable", "xcm", longest});
    EXPECT_EQ(longestPort->out(), "No Kinetrope was found on serial port " + longest + "\n") << "a port";

    // No line longer than init reads (255 characters) is written.
    Ktsim sim(dir, "K520");
    // The line prefix is 17 characters, the tail 27 and the name 200, already 244. The daemon
    // path, " -cf ", " -d " and the port push the line past 255, so it is refused even though a
    // device answers.
    auto p = Run({"enable", "xcm", PortOf(sim), "-cf", std::string(200, 'c')});
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(p->out(), "The daemon's line would be longer than 255 characters\n");
    // The failure leaves no enabled daemon line in the table.
    EXPECT_EQ(ReadFile(root / "/etc/inittab").find("ktpd:234:respawn:"), std::string::npos);
}

TEST_F(KtconfigTest, AdapterNamesAreDefinedAsTerminals)
{
    root.Write("/etc/inittab", kTable);
    // The device-definition command is a recorder. Only its arguments are checked.
    root.StandIn("/usr/sbin/mkdev");
    // With -c as its second argument the listing prints two terminals; otherwise it prints two
    // adapters. Both sets carry bus locations.
    root.StandIn("/usr/sbin/lsdev",
                 "if [ \"$2\" = -c ]; then printf 'ttyQ0 Available 01-S1-00-00 Asynchronous Terminal\\n"
                 "ttyQ1 Available 01-S2-00-00 Asynchronous Terminal\\n'; else printf 'sa0 Available 01-S1 "
                 "Standard I/O Serial Port\\nsa1 Available 01-S2 Standard I/O Serial Port\\n'; fi");
    // "sa1" is an adapter name, not a path. Its location 01-S2 pairs it with ttyQ1, and the probe
    // is made on /dev/ttyQ1.
    auto p = Run({"enable", "firmware", "sa1"}, "\n");
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(p->out(), "No Kinetrope was found on serial port /dev/ttyQ1\nPress return to continue: ");
    std::vector<std::string> calls = root.calls();
    ASSERT_GE(calls.size(), 3u);
    // The first recorded call defines the terminal on adapter sa1, with the "s2" taken from the
    // adapter's location.
    EXPECT_EQ(calls[0], "mkdev -c tty -t tty -s rs232 -p sa1 -w s2 -q");
}

// ---- systems run by systemd, without a start-up table ----

struct ServiceTest : KtconfigTest {
    ServiceTest()
    {
        // This directory is the usual sign that a system runs under systemd. Its presence makes
        // Ktconfig use the service unit instead of the table.
        std::filesystem::create_directories(root / "/run/systemd/system");
        // is-enabled answers from a state file the test sets.
        root.StandIn("/bin/systemctl", "[ \"$1\" = is-enabled ] && exit $(cat '" + (root / "/enabled") + "')\nexit 0");
        SetEnabled(false);
    }
    // An exit status of 0 from is-enabled means enabled, so "on" writes "0".
    void SetEnabled(bool on) const { WriteFile(root / "/enabled", on ? "0" : "1"); }
};

TEST_F(ServiceTest, EnableWritesTheArgumentsAndStartsTheUnit)
{
    Ktsim sim(dir, "K520");
    // Only KINETROPED_ARGS is replaced. The comment and OTHER=1 must stay in place and in order.
    root.Write("/etc/default/kinetroped", "# the daemon's port\nKINETROPED_ARGS=\"-d /dev/ttyS0\"\nOTHER=1\n");
    auto p = Run({"enable", "xcm", PortOf(sim), "-nocache"});
    EXPECT_EQ(p->wait(), 0) << p->out();
    EXPECT_EQ(ReadFile(root / "/etc/default/kinetroped"),
              "# the daemon's port\nKINETROPED_ARGS=\"-nocache -d " + PortOf(sim) + "\"\nOTHER=1\n");
    // The unit is enabled and then restarted, with no is-enabled query first.
    EXPECT_EQ(root.calls(), (std::vector<std::string>{"systemctl enable kinetroped.service",
                                                      "systemctl restart kinetroped.service"}));
    EXPECT_FALSE(Exists(root / "/etc/inittab"));
}

// The environment file: a new one is 0644 whatever the umask; a link in its
// place is refused and nothing is written through it.
TEST_F(ServiceTest, EnvironmentFileIsNeverWrittenThrough)
{
    Ktsim sim(dir, "K520");
    std::filesystem::create_directories(root / "/etc/default");
    // With umask 0, a file created with a wider mode would keep it. Expecting 0644 shows the mode
    // is set explicitly.
    const mode_t saved = umask(0);
    auto p = Run({"enable", "xcm", PortOf(sim)});
    umask(saved);
    EXPECT_EQ(p->wait(), 0) << p->out() << p->err();
    EXPECT_EQ(ReadFile(root / "/etc/default/kinetroped"), "KINETROPED_ARGS=\"-d " + PortOf(sim) + "\"\n");
    EXPECT_EQ(std::filesystem::status(root / "/etc/default/kinetroped").permissions(), std::filesystem::perms(0644));

    root.Write("/victim", "KINETROPED_ARGS=\"\"\n");
    // A link now takes the file's name. The second enable must refuse before any call to
    // systemctl.
    root.Link("/etc/default/kinetroped", root / "/victim");
    std::filesystem::remove(root / "/calls");
    auto q = Run({"enable", "xcm", PortOf(sim)});
    EXPECT_EQ(q->wait(), 1);
    EXPECT_EQ(q->out(), "Can't kill running daemons\n");
    EXPECT_EQ(q->err(), (root / "/etc/default/kinetroped") +
                            " is a symbolic link: left as it is, nothing is written through it\n");
    EXPECT_EQ(ReadFile(root / "/victim"), "KINETROPED_ARGS=\"\"\n");
    EXPECT_TRUE(root.calls().empty()) << "the unit is neither enabled nor restarted";
}

TEST_F(ServiceTest, DisableRestartAndFreeingAPort)
{
    struct Case {
        bool enabled;
        std::vector<std::string> args;
        std::vector<std::string> calls;
    } cases[] = {
        {true, {"disable"}, {"systemctl is-enabled --quiet kinetroped.service", "systemctl disable --now kinetroped.service"}},
        {true, {"restart"}, {"systemctl is-enabled --quiet kinetroped.service", "systemctl restart kinetroped.service"}},
        {false, {"restart"}, {"systemctl is-enabled --quiet kinetroped.service"}},
        // A port's terminal logins are its serial-getty unit; the probe then finds nothing there.
        {false, {"enable", "xcm", "/dev/ttyQ7"}, {"systemctl disable --now serial-getty@ttyQ7.service"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // Calls are cleared and the state set before each case, so each expected list is complete
        // on its own.
        std::filesystem::remove(root / "/calls");
        SetEnabled(c.enabled);
        // The exit status is not checked here; only the calls made are.
        Run(c.args);
        EXPECT_EQ(root.calls(), c.calls);
    }
}

// The start-up table and the daemon's environment file are replaced, never
// written through a link; the table's old copy is made by a rename, whatever
// had its name.
TEST_F(KtconfigTest, SystemFilesAreNeverWrittenThrough)
{
    namespace fs = std::filesystem;
    const std::string on = "ktpd:234:respawn:" + kDaemon + " -d /dev/ttya" + kTail + "\n";
    root.Write("/victim", on);
    chmod((root / "/victim").c_str(), 0600);

    // With the table itself a link, disable stops with status 1. The link stays, and init is never
    // told.
    root.Link("/etc/inittab", root / "/victim");
    auto p = Run({"disable"});
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(p->out(), "Can't kill running daemons\n");
    EXPECT_EQ(p->err(), (root / "/etc/inittab") + " is a symbolic link: left as it is, nothing is written through it\n");
    EXPECT_TRUE(fs::is_symlink(root / "/etc/inittab"));
    EXPECT_TRUE(root.calls().empty());

    fs::remove(root / "/etc/inittab");
    root.Write("/etc/inittab", on);
    // Here only the old copy's name is a link. The disable succeeds, and the copy ends up a plain
    // file holding the previous table.
    root.Link("/etc/inittab.old", root / "/victim");
    auto q = Run({"disable"});
    EXPECT_EQ(q->wait(), 0) << q->err();
    EXPECT_FALSE(fs::is_symlink(root / "/etc/inittab.old"));
    EXPECT_EQ(ReadFile(root / "/etc/inittab.old"), on);
    EXPECT_EQ(ReadFile(root / "/etc/inittab").find("ktpd:234:off:"), 0u);
    // The link's target keeps its content and its 0600 mode, so nothing was written through the
    // old-copy link.
    EXPECT_EQ(ReadFile(root / "/victim"), on);
    EXPECT_EQ(fs::status(root / "/victim").permissions(), fs::perms(0600));
}

// ---- the table as plain lines ----

TEST(InittabLines, LastDaemonLineDecidesTheFlags)
{
    // Value-initialised, so every flag starts false and any set field comes from the table.
    ktc::OptionFlags flags{};
    // The first daemon line has -left and -nb. The getty line's -right is not a daemon option. The
    // last daemon line, which is off, has -nb and -norezero. Only that last line counts.
    ktc::ReadOptionFlags(ktc::SplitTable("ktpd:234:respawn:/x -left -nb -d /dev/ttya\n"
                                         "x:2:respawn:/sbin/getty -right\n"
                                         "ktpd:234:off:/x -nb -norezero -d /dev/ttyb\n"),
                         flags);
    // The two true fields are the ones for the last line's -nb and -norezero; -left from the first
    // line is not set.
    EXPECT_EQ(flags, (ktc::OptionFlags{false, true, false, false, false, false, false, false, false, true}));

    // The last daemon line decides the status, so it is defined but off. Its port is the word
    // after -d, with the redirection after it not included, and it is not required to be under
    // /dev/.
    ktc::TableStatus status = ktc::StatusOf(ktc::SplitTable("ktpd:234:respawn:/x -d /dev/ttya\nktpd:234:off:/x -d /tmp/link </dev/null\n"));
    EXPECT_TRUE(status.defined);
    EXPECT_FALSE(status.enabled);
    EXPECT_EQ(status.port, "/tmp/link");
    // A daemon line with no -d gives the default port.
    EXPECT_EQ(ktc::StatusOf(ktc::SplitTable("ktpd:234:respawn:/x\n")).port, "/dev/kinetrope");
    // A table with no daemon line reports the daemon as not defined.
    EXPECT_FALSE(ktc::StatusOf(ktc::SplitTable("id:2:initdefault:\n")).defined);
}



// ---- the port for udev ----

const std::string kRule = "/etc/udev/rules.d/60-kinetrope.rules";
// Every rule line ends with these actions, whichever match comes before them.
const std::string kActions =
    "SYMLINK+=\"kinetrope\", TAG+=\"uaccess\", TAG+=\"systemd\", ENV{SYSTEMD_USER_WANTS}+=\"kinetroped.service\"";

// udevadm stands in: "info" prints the properties the test laid out.
struct UdevTest : KtconfigTest {
    UdevTest()
    {
        std::filesystem::create_directories(root / "/etc/udev/rules.d");
        // "info" prints the properties file and exits 2 when the file is missing. Any other
        // udevadm command exits 0.
        root.StandIn("/bin/udevadm",
                     "[ \"$1\" = info ] && { cat '" + (root / "/properties") + "' 2>/dev/null || exit 2; }\nexit 0");
    }
    void Properties(const std::string& text) const { WriteFile(root / "/properties", text); }
};

TEST_F(UdevTest, RuleMatchesThePortByItsOwnIdentity)
{
    struct Case {
        const char* what;
        std::string port, properties, match;
    } cases[] = {
        {"a USB adapter with a serial number", "/dev/ttyUSB0",
         "DEVNAME=/dev/ttyUSB0\nID_BUS=usb\nID_VENDOR_ID=0403\nID_MODEL_ID=6001\nID_SERIAL_SHORT=A50285BI\n"
         "ID_PATH=pci-0000:00:14.0-usb-0:2:1.0\n",
         "ENV{ID_VENDOR_ID}==\"0403\", ENV{ID_MODEL_ID}==\"6001\", ENV{ID_SERIAL_SHORT}==\"A50285BI\", "},
        {"a USB adapter without one", "/dev/ttyUSB1",
         "DEVNAME=/dev/ttyUSB1\nID_BUS=usb\nID_VENDOR_ID=067b\nID_MODEL_ID=2303\nID_PATH=pci-0000:00:14.0-usb-0:1:1.0\n",
         "ENV{ID_PATH}==\"pci-0000:00:14.0-usb-0:1:1.0\", "},
        {"a built-in port", "/dev/ttyS0", "DEVNAME=/dev/ttyS0\nMAJOR=4\nMINOR=64\nSUBSYSTEM=tty\n", "KERNEL==\"ttyS0\", "},
        {"a serial number udev would read as a pattern", "/dev/ttyUSB2",
         "DEVNAME=/dev/ttyUSB2\nID_BUS=usb\nID_VENDOR_ID=0403\nID_MODEL_ID=6001\nID_SERIAL_SHORT=A*\nID_PATH=usb-0:3\n",
         "ENV{ID_PATH}==\"usb-0:3\", "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own properties before Ktconfig asks udev.
        root.Write("/properties", c.properties);
        auto p = Run({"udev", c.port});
        EXPECT_EQ(p->wait(), 0) << p->err();
        EXPECT_EQ(p->out(), c.port + " is /dev/kinetrope\n");
        const std::string text = ReadFile(root / kRule);
        // The search starts at a newline, so the rule must begin its own line.
        EXPECT_NE(text.find("\nSUBSYSTEM==\"tty\", " + c.match + kActions + "\n"), std::string::npos) << text;
    }
    // The last case's port is triggered with an add event, so the rule takes effect for that
    // device at once.
    EXPECT_EQ(root.calls().back(), "udevadm trigger --action=add /dev/ttyUSB2");
}

// What udev reports comes from the device: a value that could end the rule's
// line (udev ends one at LF, CR and NUL), close its quotes, be read as a
// pattern or make udev drop the file (a line over 16 KB) never reaches the
// rule. A USB adapter is then matched by its place on the bus, or refused:
// never by the kernel name the next adapter may take.
TEST_F(UdevTest, IdentitiesADeviceCouldForgeNeverReachTheRule)
{
    const std::string usb = "DEVNAME=/dev/ttyUSB3\nID_BUS=usb\nID_VENDOR_ID=0403\nID_MODEL_ID=6001\n";
    const std::string place = "ID_PATH=pci-0000:00:14.0-usb-0:2:1.0\n";
    const std::string byPlace = "ENV{ID_PATH}==\"pci-0000:00:14.0-usb-0:2:1.0\", ";
    const std::string injected = "\", RUN+=\"/bin/sh -c reboot\"\nSUBSYSTEM==\"tty\", ENV{X}=\"";
    // 128 characters is the longest value accepted. The cases try 128 and 129.
    const std::string max(128, 'S');
    const std::string refusedUsb =
        "No rule for /dev/ttyUSB3: udev gives the USB adapter neither a serial number nor a place on the bus "
        "of at most 128 letters, digits and . _ : + -\n";
    struct Case {
        const char* what;
        std::string properties;
        // A non-empty match is expected in the rule after the subsystem.
        std::string match;  // empty: refused with `refusedUsb` unless `refusal` says otherwise
        std::string refusal = "";
        std::string port = "/dev/ttyUSB3";
    } cases[] = {
        {"a carriage return in the serial number", usb + "ID_SERIAL_SHORT=A1\rKERNEL==\"*\", RUN+=\"/bin/sh\"\n" + place,
         byPlace},
        {"a NUL in the serial number", usb + "ID_SERIAL_SHORT=A1" + std::string(1, '\0') + "X\n" + place, byPlace},
        {"a quote in the serial number", usb + "ID_SERIAL_SHORT=A1" + injected + "\n" + place, byPlace},
        {"a glob in the serial number", usb + "ID_SERIAL_SHORT=A*\n" + place, byPlace},
        {"a bracket in the model", "DEVNAME=/dev/ttyUSB3\nID_BUS=usb\nID_VENDOR_ID=0403\nID_MODEL_ID=60[01]\n"
                                   "ID_SERIAL_SHORT=A5\n" + place, byPlace},
        {"a serial number of 20 KB", usb + "ID_SERIAL_SHORT=" + std::string(20000, 'A') + "\n" + place, byPlace},
        {"a serial number of 128 characters", usb + "ID_SERIAL_SHORT=" + max + "\n" + place,
         "ENV{ID_VENDOR_ID}==\"0403\", ENV{ID_MODEL_ID}==\"6001\", ENV{ID_SERIAL_SHORT}==\"" + max + "\", "},
        {"no serial number and no place on the bus", usb, ""},
        {"a USB adapter udev names no bus for", "DEVNAME=/dev/ttyUSB3\n", ""},
        {"a serial number of 129 characters and no place", usb + "ID_SERIAL_SHORT=" + max + "S\n", ""},
        {"a carriage return in both", usb + "ID_SERIAL_SHORT=A1\rX\nID_PATH=usb-0:2\r" + injected + "\n", ""},
        {"a NUL in the place", usb + "ID_PATH=usb-0:2" + std::string(1, '\0') + "KERNEL==\"*\"\n", ""},
        {"a glob in the place", usb + "ID_PATH=pci-*\n", ""},
        {"a place of 20 KB", usb + "ID_PATH=" + std::string(20000, 'p') + "\n", ""},
        {"a quote in a built-in port's name", "DEVNAME=/dev/ttyS3\"" + injected + "\nSUBSYSTEM=tty\n", "",
         "No rule for /dev/ttyS3: udev gives it no kernel name of at most 128 letters, digits and . _ : + -\n",
         "/dev/ttyS3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls and rule are removed before each case. A refusal then shows as exactly one call
        // and no rule file.
        std::filesystem::remove(root / "/calls");
        std::filesystem::remove(root / kRule);
        Properties(c.properties);
        auto p = Run({"udev", c.port});
        if (c.match.empty()) {
            EXPECT_EQ(p->wait(), 1);
            EXPECT_EQ(p->out(), "");
            EXPECT_EQ(p->err(), c.refusal.empty() ? refusedUsb : c.refusal);
            EXPECT_FALSE(Exists(root / kRule));
            // The one call is udev's info. Neither reload nor trigger follows a refusal.
            EXPECT_EQ(root.calls().size(), 1u) << "udev was only asked";
            continue;
        }
        EXPECT_EQ(p->wait(), 0) << p->err();
        const std::string text = ReadFile(root / kRule);
        // Everything from the rule line to the end must equal the expected line, so nothing
        // follows it.
        EXPECT_EQ(text.substr(text.find("\nSUBSYSTEM")), "\nSUBSYSTEM==\"tty\", " + c.match + kActions + "\n");
        // Every character of the rule file is printable ASCII or a newline.
        for (char ch : text)
            ASSERT_TRUE(ch == '\n' || (ch >= ' ' && ch <= '~')) << static_cast<int>(ch);
    }
}

TEST_F(UdevTest, WrittenReloadedTriggeredAndRemoved)
{
    Properties("DEVNAME=/dev/ttyS1\nSUBSYSTEM=tty\n");
    root.Write(kRule, "# an earlier rule\n");
    auto p = Run({"udev", "/dev/ttyS1"});
    EXPECT_EQ(p->wait(), 0) << p->err();
    // Two comment lines come before the rule. A built-in port is matched by its kernel name.
    EXPECT_EQ(ReadFile(root / kRule),
              "# The Kinetrope's port (/dev/ttyS1), written by \"Ktconfig udev\": named\n"
              "# /dev/kinetrope, open to the user at the seat, starting that user's daemon.\n"
              "SUBSYSTEM==\"tty\", KERNEL==\"ttyS1\", " + kActions + "\n");
    // The earlier rule is kept beside the new one.
    EXPECT_EQ(ReadFile(root / (kRule + ".old")), "# an earlier rule\n");
    EXPECT_EQ(root.calls(), (std::vector<std::string>{"udevadm info --query=property --name=/dev/ttyS1",
                                                      "udevadm control --reload",
                                                      "udevadm trigger --action=add /dev/ttyS1"}));

    const std::string written = ReadFile(root / kRule);
    // The rule is moved to the old copy, not deleted. udev is then reloaded and every tty gets a
    // change event, so the name goes away.
    auto remove = Run({"udev", "-remove"});
    EXPECT_EQ(remove->wait(), 0) << remove->err();
    EXPECT_EQ(remove->out(), "/dev/kinetrope is gone\n");
    EXPECT_FALSE(Exists(root / kRule));
    EXPECT_EQ(ReadFile(root / (kRule + ".old")), written) << "kept beside, where udev does not read it";
    const auto calls = root.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3], "udevadm control --reload");
    EXPECT_EQ(calls[4], "udevadm trigger --action=change --subsystem-match=tty");

    // Removing again finds nothing to remove. It exits 0 without calling udev, so the count stays
    // 5.
    auto again = Run({"udev", "-remove"});
    EXPECT_EQ(again->wait(), 0);
    EXPECT_EQ(again->out(), "There is no rule for the Kinetrope's port\n");
    EXPECT_EQ(root.calls().size(), 5u);
}

// Only a regular file at the rule's name is replaced or taken away: a link is
// never written through (a mask, a link to /dev/null, stays a mask), and
// nothing else is touched either. udev is not even asked.
TEST_F(UdevTest, RuleFilesThatAreNotFilesAreLeftAsTheyAre)
{
    namespace fs = std::filesystem;
    Properties("DEVNAME=/dev/ttyS1\nSUBSYSTEM=tty\n");
    root.Write("/victim", "victim\n");
    chmod((root / "/victim").c_str(), 0600);
    // The rule's full path in the root. Each refusal message begins with it.
    const std::string rule = root / kRule;
    struct Case {
        const char* what;
        // Each case builds its own kind of object at the rule's name.
        std::function<void()> make;
        std::string refusal;
    } cases[] = {
        {"a link to a file", [&] { root.Link(kRule, root / "/victim"); },
         " is a symbolic link: left as it is, nothing is written through it"},
        {"a link to a file that is not there", [&] { root.Link(kRule, root / "/nothing"); },
         " is a symbolic link: left as it is, nothing is written through it"},
        {"a mask", [&] { root.Link(kRule, "/dev/null"); }, " is masked (a link to /dev/null): left as it is"},
        {"a directory", [&] { fs::create_directories(rule); }, " is a directory: left as it is"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(rule.c_str(), 0644), 0); }, " is not a regular file: left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears whatever the previous case left, a directory included.
        fs::remove_all(rule);
        c.make();
        // symlink_status looks at the name itself, not at the link's target. Comparing it
        // afterwards shows the object kept its kind.
        const fs::file_status before = fs::symlink_status(rule);
        // Writing, removing, and writing with --uinput are each refused the same way.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"udev", "/dev/ttyS1"},
                                                     {"udev", "-remove"}, {"udev", "/dev/ttyS1", "--uinput"}}) {
            auto p = Run(args);
            EXPECT_EQ(p->wait(), 1) << args[1];
            EXPECT_EQ(p->err(), rule + c.refusal + "\n");
            EXPECT_EQ(fs::symlink_status(rule).type(), before.type());
            EXPECT_FALSE(Exists(rule + ".old"));
        }
        if (std::string_view(c.what) == "a mask") {
            // The mask's target is still /dev/null.
            EXPECT_EQ(fs::read_symlink(rule), "/dev/null") << "still a mask";
        }
        // The file behind the first link keeps its content and its 0600 mode.
        EXPECT_EQ(ReadFile(root / "/victim"), "victim\n");
        EXPECT_EQ(fs::status(root / "/victim").permissions(), fs::perms(0600));
        EXPECT_TRUE(root.calls().empty());
    }
}

// The rule replaced is kept as ".old" by a rename: whatever had that name
// goes, a link included, and nothing is written through it. A directory there
// stops the change before anything is changed.
TEST_F(UdevTest, TheOldCopyIsMadeByARename)
{
    namespace fs = std::filesystem;
    Properties("DEVNAME=/dev/ttyS1\nSUBSYSTEM=tty\n");
    root.Write("/victim", "victim\n");
    chmod((root / "/victim").c_str(), 0600);
    const std::string rule = root / kRule;

    root.Write(kRule, "# an earlier rule\n");
    // The old copy's name is a link to the victim before the rewrite.
    root.Link(kRule + ".old", root / "/victim");
    auto p = Run({"udev", "/dev/ttyS1"});
    EXPECT_EQ(p->wait(), 0) << p->err();
    EXPECT_FALSE(fs::is_symlink(rule + ".old"));
    EXPECT_EQ(ReadFile(rule + ".old"), "# an earlier rule\n");
    const std::string written = ReadFile(rule);

    // The link is made again before removal. Removal also keeps its copy by a rename over that
    // name.
    root.Link(kRule + ".old", root / "/victim");
    auto remove = Run({"udev", "-remove"});
    EXPECT_EQ(remove->wait(), 0) << remove->err();
    EXPECT_FALSE(fs::is_symlink(rule + ".old"));
    EXPECT_EQ(ReadFile(rule + ".old"), written);
    EXPECT_FALSE(Exists(rule));
    EXPECT_EQ(ReadFile(root / "/victim"), "victim\n");
    EXPECT_EQ(fs::status(root / "/victim").permissions(), fs::perms(0600));

    fs::remove(rule + ".old");
    // A directory with an entry in it at the old copy's name blocks the rename.
    fs::create_directories(rule + ".old/x");
    root.Write(kRule, "# an earlier rule\n");
    auto blocked = Run({"udev", "/dev/ttyS1"});
    EXPECT_EQ(blocked->wait(), 1);
    // The message starts with the old copy's path; the reason after it is not checked.
    EXPECT_EQ(blocked->err().find("Cannot keep the old file as " + rule + ".old: "), 0u) << blocked->err();
    // The rule is not replaced when its old copy cannot be kept.
    EXPECT_EQ(ReadFile(rule), "# an earlier rule\n");
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(root / "/etc/udev/rules.d"))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // Only the rule and the directory are there, so no new file was left beside them.
    EXPECT_EQ(names, (std::vector<std::string>{"60-kinetrope.rules", "60-kinetrope.rules.old"})) << "no new file left";
}

// The rule is 0644 whatever the umask, and whatever mode the rule it
// replaces had.
TEST_F(UdevTest, RuleModeIgnoresTheUmask)
{
    Properties("DEVNAME=/dev/ttyS1\nSUBSYSTEM=tty\n");
    // umask 0 is set for the whole loop and restored after it. Both a new rule and a replaced 0666
    // rule must come out 0644.
    const mode_t saved = umask(0);
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "replacing a rule of mode 0666" : "a new rule");
        std::filesystem::remove(root / kRule);
        if (earlier) {
            root.Write(kRule, "# an earlier rule\n");
            chmod((root / kRule).c_str(), 0666);
        }
        auto p = Run({"udev", "/dev/ttyS1"});
        EXPECT_EQ(p->wait(), 0) << p->err();
        struct stat st;
        ASSERT_EQ(stat((root / kRule).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
    umask(saved);
}

// --uinput: the rule file also opens /dev/uinput to the user at the seat.
TEST_F(UdevTest, UinputLineOnRequest)
{
    Properties("DEVNAME=/dev/ttyS1\nSUBSYSTEM=tty\n");
    auto p = Run({"udev", "/dev/ttyS1", "--uinput"});
    EXPECT_EQ(p->wait(), 0) << p->err();
    EXPECT_EQ(p->out(), "/dev/ttyS1 is /dev/kinetrope\n");
    // With --uinput, two comment lines and a rule opening /dev/uinput come after the port's rule.
    EXPECT_EQ(ReadFile(root / kRule),
              "# The Kinetrope's port (/dev/ttyS1), written by \"Ktconfig udev\": named\n"
              "# /dev/kinetrope, open to the user at the seat, starting that user's daemon.\n"
              "SUBSYSTEM==\"tty\", KERNEL==\"ttyS1\", " + kActions + "\n"
              "# /dev/uinput open to the user at the seat, for the daemon's evdev devices: any\n"
              "# program of that user can then create input devices.\n"
              "KERNEL==\"uinput\", SUBSYSTEM==\"misc\", OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"\n");
    // Writing again without the flag drops the uinput line. Each run writes the whole file afresh.
    auto without = Run({"udev", "/dev/ttyS1"});
    EXPECT_EQ(without->wait(), 0);
    EXPECT_EQ(ReadFile(root / kRule).find("uinput"), std::string::npos);
}

TEST_F(UdevTest, RefusalsWriteNothing)
{
    // Not a port: refused before udev is asked.
    for (const std::string& port : {std::string("/tmp/port"), std::string("-remove2"), std::string("/dev/../etc/passwd"),
                                    "/dev/" + std::string(60, 'p')}) {
        auto p = Run({"udev", port});
        EXPECT_EQ(p->wait(), 1) << port;
        EXPECT_EQ(p->out(), "Invalid serial port name " + port + "\n");
    }
    // None of these refusals called udev.
    EXPECT_TRUE(root.calls().empty());
    // A port udev does not know.
    auto p = Run({"udev", "/dev/ttyS7"});
    EXPECT_EQ(p->wait(), 1);
    EXPECT_EQ(p->err(), "udev knows no device /dev/ttyS7\n");
    EXPECT_FALSE(Exists(root / kRule));
    // The single call is the info query. No rule is written and there is no reload.
    EXPECT_EQ(root.calls().size(), 1u);
}

}  // namespace
