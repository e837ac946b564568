// SPDX-License-Identifier: MIT
// The real kinetroped binary: its command line, its start-up checks against
// a private X server, its loop, and where it reports.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <climits>
#include <csignal>
#include <memory>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sstream>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "procinfo.h"

using namespace qrvtest;

namespace {

const std::string kDaemon = Program("kinetroped");

std::string Unique()
{
    std::random_device rd;
    return "tok" + std::to_string(getpid()) + "x" + std::to_string(rd());
}

// A top-level window with a given name, as another daemon would leave it.
class NamedWindow {
public:
    NamedWindow(const std::string& display, const char* name) : d_(XOpenDisplay(display.c_str()))
    {
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        XStoreName(d_, w_, name);
        XSync(d_, False);
    }
    ~NamedWindow() { XCloseDisplay(d_); }

private:
    Display* d_;
    Window w_;
};

void MarkRootWindow(const std::string& display, const char* mark)
{
    Display* d = XOpenDisplay(display.c_str());
    long one = 1;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, mark, False), XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&one), 1);
    XCloseDisplay(d);
}

struct DaemonTest : ::testing::Test {
    TempDir home;
    std::vector<std::string> Env(std::vector<std::string> more = {})
    {
        more.push_back("HOME=" + home.path());
        more.push_back("QRV_SYSROOT=" + home.path());
        return more;
    }
};

// ---- command line, no device and no display needed ----

TEST_F(DaemonTest, UsageText)
{
    const std::string expected = "usage: " + kDaemon + R"( -bN <string> -CATIA, -dial -cf <file> -curve245 
	 -d <tty> -debug -demo -D <display> -e -E -evdev -evdev-scroll -enable11 -GL -help
	 -hf <filename> -left -local -map10 -multidaemon -nb, -soft5080 
	 -nobeep -nocache -nocustom -nolpfklabels -nolpfklights -norezero 
	 --oldold -right -t -ug -V5 -version, -v, --version 

	Description of major options:
	-CATIA, -dial
		Enables CATIA specific options.  In particular, it adds the "Rotate 
		About Line Segment" checkbox to the Qorvane General tab.
	-cf <file> 
		Specifies a default mapping file to load.  
		Example: /etc/Qorvane/kinetroped -d /dev/ttyd1 -cf qrvrc.res.
	-curve245 
		Forces the use of linear interpolation instead of the default cubic. 
		(Kinetrope K520 only)
	-d <tty> 
		Specify the serial port.  Example: /etc/Qorvane/kinetroped -d /dev/ttyd1
	-debug 
		Enable debug messaging (if started from /etc/inittab, creates a file in /tmp)
	-demo 
		Loads the Qorvane GUI without a Kinetrope connected to the system.
	-D <display>
	-E 
		Log Qorvane messages to a file (/tmp/ktrope.txt or /tmp/ktrope.user).
	-evdev 
		Also gives the Kinetrope to every application as an evdev joystick (six axes, the buttons) 
		through /dev/uinput, on X and Wayland alike.
	-evdev-scroll 
		Also makes an evdev scroll wheel through /dev/uinput: forward and backward scroll up and 
		down, left and right scroll sideways.
	-help 
		displays command-line usage
	-hf <filename> 
		Specify the helpfile to associate with the GUI help button -hf qorvane.txt
	-left 
		Forces GUI to display button mappings in left-handed mode.
	-multidaemon 
		Enables the use of multiple instances of Qorvane.
	-nb 
		Disables the Qorvane GUI window.
	-nobeep 
		Disables the Kinetrope beep (only affects non application specific [-AP] commands).
	-nocustom 
		Disables the custom mapping function of the Qorvane GUI.
	-right 
		Forces GUI to display button mappings in right-handed mode.
	-t
		The test mode prints packets that are sent to the application.
	-V5 
		Use deprecated version 5.x protocol.
	-version, -v, --version 
		Displays the daemon version and build numbers.
)";
    for (const char* help : {"-help", "--help"}) {
        Process p({kDaemon, "-debug", help, "-bogus"}, {Env({"DISPLAY"})});
        EXPECT_EQ(p.wait(), 0) << help;
        EXPECT_EQ(p.out(), expected) << help;
        EXPECT_EQ(p.err(), "") << help;
    }
}

TEST_F(DaemonTest, VersionBeforeDeviceOrDisplay)
{
    for (const char* option : {"-version", "-v", "--version"}) {
        Process p({kDaemon, "-d", "/nonexistent/tty", option}, {Env({"DISPLAY"})});
        EXPECT_EQ(p.wait(), 0) << option;
        EXPECT_EQ(p.out(), "Qorvane Version 9.2.17 build 2\n");
        EXPECT_EQ(p.err(), "");
    }
}

TEST_F(DaemonTest, InvalidArgumentsEndTheDaemon)
{
    struct Case {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"-D", ":1"}, "-D"},
        {{"-bN", "x"}, "-bN"},
        {{"-enable11"}, "-enable11"},
        {{"-map10"}, "-map10"},
        {{"-demo", "-d"}, "-d"},  // -d without its value
        {{"-r"}, "-r"},
        {{"-debug", "nonsense"}, "nonsense"},
        {{""}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{kDaemon};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Process p(argv, {Env({"DISPLAY"})});
        EXPECT_EQ(p.wait(), 255) << c.named;
        EXPECT_EQ(p.err(), "Invalid arguement " + c.named + ", exiting\n");
        EXPECT_EQ(p.out(), "");
    }
}

// A start that cannot go on says why on standard error in one line, whatever
// the reporting options, and only once when errors go there anyway.
TEST_F(DaemonTest, FatalStartErrorsReachStandardError)
{
    // A display whose socket cannot exist: no other test's server can take its place.
    const std::string gone = home / "no-such-server:0";
    const std::string noPort = "Could not open serial port /nonexistent/tty: No such file or directory\n";
    const std::string noDisplay = "No connection to Xserver " + gone + " - aborting\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-d", "/nonexistent/tty"}, noPort},
        {{"-e", "-d", "/nonexistent/tty"}, noPort},
        {{"-demo"}, noDisplay},
        {{"-demo", "-e"}, noDisplay},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{kDaemon};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Process p(argv, {Env({"DISPLAY=" + gone})});
        EXPECT_EQ(p.wait(), 1) << c.err;
        EXPECT_EQ(p.err(), c.err);
    }
    // Written to the log file as well, when that is where errors go.
    std::string token = Unique();
    Process p({kDaemon, "-E", "-d", "/nonexistent/" + token}, {Env()});
    EXPECT_EQ(p.wait(), 1);
    const std::string line = "Could not open serial port /nonexistent/" + token + ": No such file or directory\n";
    EXPECT_EQ(p.err(), line);
    EXPECT_NE(ReadFile("/tmp/ktrope.txt").find(line), std::string::npos);
}

// A port that is there but answers nothing is told apart from one that is not.
TEST_F(DaemonTest, SilentPortIsNamedAsSuch)
{
    PtyPair pty;
    Process p({kDaemon, "-d", pty.slavePath()}, {Env({"DISPLAY"})});
    EXPECT_EQ(p.wait(60s), 1);
    EXPECT_EQ(p.err(), "Could not open serial port " + pty.slavePath() + ": no Kinetrope answers on it\n");
}

// ---- on a private X server ----

struct OnXTest : DaemonTest {
    Xvfb x;
};

TEST_F(OnXTest, DemoLoopWatchesOnlyTheDisplay)
{
    PtyPair pty;
    Process p({kDaemon, "-demo", "-d", pty.slavePath()}, {Env({x.env()})});
    ASSERT_TRUE(WaitInLoop(p)) << p.err();

    for (auto& [fd, target] : OpenFiles(p.pid()))
        EXPECT_EQ(target.find("/dev/pts"), std::string::npos) << "the port must stay closed";
    // Its X connections, and nothing else.
    std::vector<int> xfds = SocketFds(p.pid());
    ASSERT_FALSE(xfds.empty());
    Blocked b = BlockedIn(p.pid());
    EXPECT_EQ(b.arg0, static_cast<unsigned long>(xfds.back() + 1));
    fd_set readSet;
    if (SelectReadSet(p.pid(), b, readSet)) {
        for (int fd = 0; fd <= xfds.back(); fd++)
            EXPECT_EQ(FD_ISSET(fd, &readSet) != 0, std::count(xfds.begin(), xfds.end(), fd) == 1) << fd;
    }
    EXPECT_EQ(pty.read(1, 0ms), "") << "no beep in demo mode";
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.err(), "");
}

TEST_F(OnXTest, AnotherDaemonsWindowEndsTheStart)
{
    NamedWindow other(x.display(), "ktroped_XCM");
    for (const char* errors : {"-e", "-nobeep"}) {  // with and without error reporting
        Process p({kDaemon, "-demo", errors}, {Env({x.env()})});
        EXPECT_EQ(p.wait(), 255);
        EXPECT_EQ(p.err(), "There is another Qorvane daemon running\n");
    }

    Process multi({kDaemon, "-demo", "-e", "-multidaemon"}, {Env({x.env()})});
    ASSERT_TRUE(WaitInLoop(multi)) << multi.err();
    EXPECT_EQ(multi.err(), "There is another Qorvane daemon running\n");
}

TEST_F(OnXTest, UnknownWindowManagerWhenOneIsRequired)
{
    Process p({kDaemon, "-demo", "-debug", "-require_supported_wm"}, {Env({x.env()})});
    EXPECT_EQ(p.wait(), 255);
    EXPECT_NE(p.err().find("Can't find a known window manager, exiting\n"), std::string::npos) << p.err();

    MarkRootWindow(x.display(), "_MOTIF_WM_INFO");
    Process q({kDaemon, "-demo", "-require_supported_wm"}, {Env({x.env()})});
    EXPECT_TRUE(WaitInLoop(q)) << q.err();
}

// A server whose only client was the start's trial connection resets when
// it closes, and a connection made during the reset fails.
TEST_F(DaemonTest, StartsOnAServerThatResetsWhenIdle)
{
    Xvfb x(true);
    for (int start = 0; start < 40; start++) {
        SCOPED_TRACE(start);
        Process p({kDaemon, "-demo", "-e"}, {Env({x.env()})});
        ASSERT_TRUE(WaitInLoop(p)) << p.err();
        p.kill(SIGKILL);
        p.wait();
    }
}

// A FIFO or a device among the configuration files is passed over: neither
// blocks the start.
TEST_F(OnXTest, SpecialFilesAmongTheConfigurationsDoNotBlock)
{
    const std::string dir = home / ".qorvane";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo.rc").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.rc").c_str()), 0);
    ASSERT_EQ(mkfifo((home / ".qrvrc").c_str(), 0600), 0);
    Process p({kDaemon, "-demo"}, {Env({x.env()})});
    EXPECT_TRUE(WaitInLoop(p)) << p.err();
}

// ---- reporting ----

TEST_F(OnXTest, SilentWithoutReportingOptions)
{
    NamedWindow other(x.display(), "ktroped_XCM");  // gives it an error to report
    Process p({kDaemon, "-demo", "-multidaemon"}, {Env({x.env()})});
    ASSERT_TRUE(WaitInLoop(p));
    std::string pid = std::to_string(p.pid());
    EXPECT_EQ(p.err(), "");
    EXPECT_EQ(p.out(), "");
    EXPECT_FALSE(Exists("/tmp/ktrope.txt." + pid));
    EXPECT_FALSE(Exists("/tmp/ktrope.user." + pid));
}

TEST_F(DaemonTest, ErrorsGoToTheSharedFileWithE)
{
    std::string token = Unique();
    Process p({kDaemon, "-E", token}, {Env({"DISPLAY"})});
    EXPECT_EQ(p.wait(), 255);
    EXPECT_EQ(p.err(), "");
    EXPECT_NE(ReadFile("/tmp/ktrope.txt").find("Invalid arguement " + token + ", exiting\n"), std::string::npos);
}

// Messages of a daemon logging to file go to files named by its process id; a
// link planted at the first name is passed over for the second.
TEST_F(OnXTest, MessagesNeverFollowAPlantedLink)
{
    Process p({kDaemon, "-demo", "-debug", "-E"}, {Env({x.env()}), true});
    std::string pid = std::to_string(p.pid());
    std::string primary = "/tmp/ktrope.txt." + pid, fallback = "/tmp/ktrope.user." + pid;
    std::string victim = home / "victim";
    WriteFile(victim, "keep\n");
    unlink(primary.c_str());
    unlink(fallback.c_str());
    ASSERT_EQ(symlink(victim.c_str(), primary.c_str()), 0);
    p.release();

    ASSERT_TRUE(WaitInLoop(p)) << p.err();
    std::string logged = ReadFile(fallback);
    unlink(primary.c_str());
    unlink(fallback.c_str());
    EXPECT_EQ(ReadFile(victim), "keep\n");
    EXPECT_NE(logged.find("UdCtl: Home directory: " + home.path() + "\n"), std::string::npos) << logged;
    EXPECT_EQ(p.err(), "");
}

// Root's messages never go into a file another user prepared at their name.
TEST_F(OnXTest, MessagesSkipAFilePreparedByAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to prepare a file for another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    Process p({kDaemon, "-demo", "-debug", "-E"}, {Env({x.env()}), true});
    std::string pid = std::to_string(p.pid());
    std::string primary = "/tmp/ktrope.txt." + pid, fallback = "/tmp/ktrope.user." + pid;
    unlink(fallback.c_str());
    WriteFile(primary, "");
    ASSERT_EQ(chown(primary.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    p.release();

    ASSERT_TRUE(WaitInLoop(p)) << p.err();
    std::string prepared = ReadFile(primary), logged = ReadFile(fallback);
    unlink(primary.c_str());
    unlink(fallback.c_str());
    EXPECT_EQ(prepared, "");
    EXPECT_NE(logged.find("UdCtl: Home directory: " + home.path() + "\n"), std::string::npos) << logged;
}

// ---- under a service manager ----

// Standard error made the journal's stream: JOURNAL_STREAM names its device
// and inode, as the service manager sets it.
std::vector<std::string> InJournal(std::vector<std::string> args)
{
    std::vector<std::string> argv{"/bin/sh", "-c",
                                  "JOURNAL_STREAM=$(stat -L -c %d:%i /dev/stderr) exec \"$@\"", "sh", kDaemon};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

TEST_F(OnXTest, LinesGoToTheJournalWithTheirPriority)
{
    NamedWindow other(x.display(), "ktroped_XCM");  // an error it goes on from
    Process p(InJournal({"-demo", "-debug", "-multidaemon"}), {Env({x.env()})});
    ASSERT_TRUE(WaitInLoop(p)) << p.err();
    ASSERT_TRUE(WaitFor([&] { return p.err().find("<6>running without a device\n") != std::string::npos; }))
        << p.err();
    const std::string err = p.err();
    EXPECT_NE(err.find("<7>UdCtl: Home directory: " + home.path() + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("<3>There is another Qorvane daemon running\n"), std::string::npos) << err;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {  // debug texts of their own end in a newline
            EXPECT_TRUE(line.size() > 3 && line[0] == '<' && line[2] == '>') << line;
        }
    }
    const std::string pid = std::to_string(p.pid());
    EXPECT_FALSE(Exists("/tmp/ktrope.txt." + pid));
    EXPECT_FALSE(Exists("/tmp/ktrope.user." + pid));

    // A fatal error is one line there too; a stream that is not standard
    // error's is no journal.
    Process fatal(InJournal({"-d", "/nonexistent/tty"}), {Env()});
    EXPECT_EQ(fatal.wait(), 1);
    EXPECT_EQ(fatal.err(), "<3>Could not open serial port /nonexistent/tty: No such file or directory\n");
    Process elsewhere({kDaemon, "-d", "/nonexistent/tty"}, {Env({"JOURNAL_STREAM=1:2"})});
    EXPECT_EQ(elsewhere.wait(), 1);
    EXPECT_EQ(elsewhere.err(), "Could not open serial port /nonexistent/tty: No such file or directory\n");
}

// ---- started by init ----

// Starts the daemon as a child of process 1 of a new PID namespace, as init
// would start it; nullptr where namespaces cannot be made.
std::unique_ptr<Process> StartUnderInit(std::vector<std::string> args, std::vector<std::string> env)
{
    static const bool possible = [] {
        Process probe({"/usr/bin/unshare", "--pid", "--fork", "--kill-child", "/bin/true"});
        return probe.wait() == 0;
    }();
    if (!possible)
        return nullptr;
    std::vector<std::string> argv{"/usr/bin/unshare", "--pid", "--fork", "--kill-child", "/bin/sh", "-c",
                                  "\"$@\"; exit $?", "sh", kDaemon};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<Process>(argv, Process::Options{std::move(env)});
}

TEST_F(DaemonTest, StartedByInitLogsToFile)
{
    std::string token = Unique();
    auto p = StartUnderInit({"-local", token}, Env({"DISPLAY"}));
    if (!p)
        GTEST_SKIP() << "no PID namespaces here";
    EXPECT_EQ(p->wait(), 255);
    EXPECT_EQ(p->err(), "") << "errors of a daemon started by init go to /tmp";
    EXPECT_NE(ReadFile("/tmp/ktrope.txt").find("Invalid arguement " + token + ", exiting\n"), std::string::npos);
}

TEST_F(OnXTest, LocalStartsByHandUnderInit)
{
    NamedWindow other(x.display(), "ktroped_XCM");
    // By hand it checks $DISPLAY at once and meets the other daemon's window;
    // a start by init would wait for the device first.
    // Its errors go to /tmp as under init, and this one, which ends the
    // start, to standard error as well.
    auto p = StartUnderInit({"-local", "-demo", "-e"}, Env({x.env()}));
    if (!p)
        GTEST_SKIP() << "no PID namespaces here";
    EXPECT_EQ(p->wait(), 255);
    EXPECT_EQ(p->err(), "There is another Qorvane daemon running\n");
}

}  // namespace
