// SPDX-License-Identifier: MIT
// The daemon with a device on the line: detection, the start beep, the lock
// on the port, and a device that goes away and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <grp.h>
#include <sys/stat.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utmp.h>

#include "harness.h"
#include "ktsim.h"
#include "procinfo.h"
#include "xclient.h"

using namespace qrvtest;

namespace {

const std::string kDaemon = Program("kinetroped");

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

struct DeviceDaemonTest : ::testing::Test {
    TempDir home;
    Xvfb x;
    std::unique_ptr<Process> Start(const Ktsim& sim, std::vector<std::string> options)
    {
        std::vector<std::string> argv{kDaemon, "-d", sim.link()};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<Process>(
            argv, Process::Options{{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path()}});
    }
};

TEST_F(DeviceDaemonTest, OpensTheDeviceAndBeeps)
{
    Ktsim sim(home, "K520");
    auto daemon = Start(sim, {"-debug"});
    ASSERT_TRUE(sim.waitReceived("BCcCcA\r")) << daemon->err();
    ASSERT_TRUE(WaitInLoop(*daemon));
    EXPECT_EQ(IndexOf(sim.received(), "hv\r"), -1);
    std::string log = daemon->err();
    EXPECT_NE(log.find("UdDev: Opening Kinetrope K520 device on serial port " + sim.link() + "\n\n"),
              std::string::npos);
    EXPECT_NE(log.find("UdDev: Kinetrope K520 opened\n"), std::string::npos);
    EXPECT_NE(log.find("UdDev: Beeping the device\n"), std::string::npos);

    // The device's packets are parsed in the loop: a second rest packet is
    // suppressed, which the device module reports.
    sim.play("rest\nrest\n");
    EXPECT_TRUE(WaitFor([&] { return daemon->err().find("UdDev: Unknown packetD") != std::string::npos; }));

    // The port is the daemon's: a probe ends at the lock step.
    Process ping({Program("ktping"), "-q", "-d", sim.link()});
    EXPECT_EQ(ping.wait(), 255);
    EXPECT_EQ(ping.out(), "");
    EXPECT_TRUE(daemon->running());
}

// Nothing wakes the daemon while the device is quiet and no one asks for
// anything: its select waits without a timeout, before and after serving.
TEST_F(DeviceDaemonTest, QuietDeviceLetsTheDaemonSleep)
{
    Ktsim sim(home, "K520");
    auto daemon = Start(sim, {"-debug"});
    ASSERT_TRUE(sim.waitReceived("BCcCcA\r")) << daemon->err();
    EXPECT_TRUE(WaitFor([&] { return SleepsUntilInput(BlockedIn(daemon->pid())); })) << daemon->err();

    sim.play("rest\nrest\n");
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("UdDev: Unknown packetD") != std::string::npos; }));
    EXPECT_TRUE(WaitFor([&] { return SleepsUntilInput(BlockedIn(daemon->pid())); }));
    EXPECT_TRUE(daemon->running());
}

TEST_F(DeviceDaemonTest, LostDeviceIsLookedForAgain)
{
    auto sim = std::make_unique<Ktsim>(home, "K520");
    const std::string link = sim->link();
    auto daemon = Start(*sim, {"-e", "-debug"});
    ASSERT_TRUE(sim->waitReceived("BCcCcA\r")) << daemon->err();
    sim->process().kill(SIGKILL);  // the cable pulled: the link stays, the line hangs up
    sim->process().wait();

    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("Lost the device on serial port " + link + "\n") !=
                                     std::string::npos; }));
    ASSERT_TRUE(WaitInLoop(*daemon));
    // It waits on its X connections alone, and does not spin.
    Blocked b = BlockedIn(daemon->pid());
    EXPECT_EQ(b.arg0, static_cast<unsigned long>(SocketFds(daemon->pid()).back() + 1));
    EXPECT_NE(b.arg4, 0u) << "a timeout, to look for the device again";
    long before = CpuTicks(daemon->pid());
    std::this_thread::sleep_for(1s);  // a measuring window, not a synchronisation
    long used = CpuTicks(daemon->pid()) - before;
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 20) << "more than 5% of a processor";

    sim = std::make_unique<Ktsim>(home, "K520");  // plugged in again, at the same path
    ASSERT_TRUE(sim->waitReceived("\"\r", 2));
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("UdCtl: Found the device again on serial port " + link) !=
                                     std::string::npos; }));
    sim->play("rest\nrest\n");
    EXPECT_TRUE(WaitFor([&] { return Count(daemon->err(), "UdDev: Unknown packetD") == 1; }));
    EXPECT_EQ(Count(daemon->err(), "Lost the device"), 1u);
    EXPECT_TRUE(daemon->running());
}

// The service manager's end of the daemon's notifications: a datagram
// socket that NOTIFY_SOCKET names, by its path in dir or by an abstract
// name ("@...").
class NotifySocket {
public:
    explicit NotifySocket(const TempDir& dir, bool abstract = false)
        : path_(abstract ? "@" + dir.path() + "/notify" : dir / "notify")
    {
        fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        socklen_t length = 0;
        sockaddr_un addr = address(length);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), length) != 0)
            throw std::runtime_error("bind " + path_);
    }
    std::string env() const { return "NOTIFY_SOCKET=" + path_; }
    // Waits for a message holding the text; every message up to it is kept.
    bool waitFor(const std::string& text, Millis timeout = 20s)
    {
        return WaitFor([&] {
            char buffer[4096];
            ssize_t n;
            while ((n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                messages_.emplace_back(buffer, static_cast<size_t>(n));
            return std::any_of(messages_.begin(), messages_.end(),
                               [&](const std::string& m) { return m.find(text) != std::string::npos; });
        }, timeout);
    }
    const std::vector<std::string>& messages() const { return messages_; }
    // Fills the manager's queue, as a manager too busy to read would have it:
    // senders until a new one finds no room at all.
    void fill()
    {
        socklen_t length = 0;
        sockaddr_un addr = address(length);
        for (bool room = true; room;) {
            int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (connect(sender, reinterpret_cast<sockaddr*>(&addr), length) != 0)
                throw std::runtime_error("connect " + path_);
            senders_.push_back(sender);
            room = send(sender, "x", 1, MSG_DONTWAIT) == 1;
            while (send(sender, "x", 1, MSG_DONTWAIT) == 1) {
            }
        }
    }
    ~NotifySocket()
    {
        close(fd_);
        for (int sender : senders_)
            close(sender);
    }

private:
    sockaddr_un address(socklen_t& length) const
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path_.c_str());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path_.size() + 1);
        if (path_[0] == '@') {
            addr.sun_path[0] = '\0';
            length--;  // an abstract name has no terminating null
        }
        return addr;
    }
    std::string path_;
    int fd_ = -1;
    std::vector<std::string> messages_;
    std::vector<int> senders_;
};

// A service manager hears that the daemon is ready and what it is doing, in
// words for its status line, as the device comes and goes.
TEST_F(DeviceDaemonTest, TellsTheServiceManagerItsStatus)
{
    NotifySocket manager(home);
    auto sim = std::make_unique<Ktsim>(home, "K520");
    const std::string link = sim->link();
    auto daemon = std::make_unique<Process>(std::vector<std::string>{kDaemon, "-d", link},
                                            Process::Options{{x.env(), "HOME=" + home.path(),
                                                              "QRV_SYSROOT=" + home.path(), manager.env()}});
    ASSERT_TRUE(manager.waitFor("READY=1\nSTATUS=serving a Kinetrope K520 on " + link)) << daemon->err();
    sim->process().kill(SIGKILL);
    sim->process().wait();
    EXPECT_TRUE(manager.waitFor("READY=1\nSTATUS=waiting for a Kinetrope on " + link));
    EXPECT_TRUE(daemon->running());
    EXPECT_EQ(daemon->err(), "");
}

// A service manager too busy to read its queue holds back only the
// daemon's status, never its work: motion reaches the application, and the
// status follows once the manager reads again.
TEST_F(DeviceDaemonTest, AFullNotifySocketDelaysOnlyTheStatus)
{
    NotifySocket manager(home);
    manager.fill();
    Ktsim sim(home, "K520");
    Process daemon({kDaemon, "-nb", "-d", sim.link()},
                   {{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path(), manager.env()}});
    XClient client(x.display());
    ASSERT_NE(client.daemonWindow(), 0u) << daemon.err();
    Process app({Program("ktevents"), "--focus"}, {{x.env()}});
    ASSERT_TRUE(WaitFor([&] { return app.out().find("ready") != std::string::npos; })) << app.err();
    EXPECT_TRUE(WaitFor([&] {
        sim.play("motion 0 0 0 1 3 0\n");
        return app.out().find("motion") != std::string::npos;
    }))
        << app.out() << daemon.err();
    EXPECT_TRUE(manager.waitFor("READY=1\nSTATUS=serving a Kinetrope K520 on " + sim.link())) << daemon.err();
    EXPECT_TRUE(daemon.running());
}

// NOTIFY_SOCKET names the manager's socket by its path or by an abstract
// name; any other value names none: the daemon serves as without a manager
// and sends nowhere.
TEST_F(DeviceDaemonTest, NotifySocketIsAPathOrAnAbstractName)
{
    NotifySocket byPath(home), abstract(home, true);
    const std::string named = byPath.env().substr(14), abstractName = abstract.env().substr(14);
    struct Case {
        std::string value;
        NotifySocket* told;
    } cases[] = {
        {named, &byPath},
        {abstractName, &abstract},
        {"", nullptr},
        {"@", nullptr},
        {named.substr(1), nullptr},  // a relative path
        {"vsock:2:9999", nullptr},
        {"/" + std::string(200, 'n'), nullptr},
    };
    Ktsim sim(home, "K520");
    int starts = 0;
    for (const Case& c : cases) {
        starts++;
        Process daemon({kDaemon, "-nb", "-d", sim.link()},
                       {{x.env(), "HOME=" + home.path(), "QRV_SYSROOT=" + home.path(), "NOTIFY_SOCKET=" + c.value}});
        if (c.told) {
            EXPECT_TRUE(c.told->waitFor("READY=1\nSTATUS=serving a Kinetrope K520 on " + sim.link()))
                << c.value << ": " << daemon.err();
        }
        EXPECT_TRUE(sim.waitReceived("BCcCcA\r", starts)) << c.value << ": the start's beep";
        EXPECT_TRUE(daemon.running()) << c.value << ": " << daemon.err();
        EXPECT_EQ(daemon.err(), "") << c.value;
        daemon.kill();
        daemon.wait();
    }
    // Nothing went to a socket it did not name.
    EXPECT_EQ(byPath.messages().size() + abstract.messages().size(), 2u);
    for (NotifySocket* s : {&byPath, &abstract}) {
        s->waitFor("no such message", 0ms);
        EXPECT_EQ(s->messages().size(), 1u);
    }
}

// While the device is away another program may take its port: the daemon
// says so once, keeps looking, and takes the device when the lock goes.
TEST_F(DeviceDaemonTest, LockedPortIsTriedAgain)
{
    auto sim = std::make_unique<Ktsim>(home, "K520");
    const std::string link = sim->link();
    auto daemon = Start(*sim, {"-e", "-debug"});
    ASSERT_TRUE(sim->waitReceived("BCcCcA\r")) << daemon->err();
    sim->process().kill(SIGKILL);
    sim->process().wait();
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("Lost the device") != std::string::npos; }));

    // The device comes back on a port another program holds locked.
    TempDir elsewhere;
    Ktsim back(elsewhere, "K520");
    int holder = open(back.link().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(lockf(holder, F_TLOCK, 0), 0);
    unlink(link.c_str());
    ASSERT_EQ(symlink(back.link().c_str(), link.c_str()), 0);

    const std::string locked = "Serial port " + link + " is locked by another program\n";
    const std::string attempt = "UdDev: Opening Kinetrope K520 device";
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find(locked) != std::string::npos || !daemon->running(); }))
        << daemon->err();
    ASSERT_TRUE(daemon->running()) << daemon->err();
    size_t before = Count(daemon->err(), attempt);
    ASSERT_TRUE(WaitFor([&] { return Count(daemon->err(), attempt) >= before + 2; }, 20s));
    EXPECT_EQ(Count(daemon->err(), locked), 1u) << "said once";

    close(holder);
    ASSERT_TRUE(WaitFor([&] { return daemon->err().find("UdCtl: Found the device again") != std::string::npos; },
                        20s))
        << daemon->err();
    EXPECT_TRUE(back.waitReceived("\"\r"));
    EXPECT_TRUE(daemon->running());
}

// The daemon started as init starts it: the child of process 1 of new PID,
// network and mount namespaces, in which display ":0" is the test's own
// server (its socket bound at /tmp/.X11-unix/X0).
class StartedByInit {
public:
    StartedByInit(const Xvfb& x, std::vector<std::string> argv, const std::string& root, const std::string& errors,
                  std::vector<std::string> env = {})
        : StartedByInit("/tmp/.X11-unix/X" + x.display().substr(1), std::move(argv), root, errors, std::move(env))
    {
    }
    // Display ":0" is the socket at socket.
    StartedByInit(const std::string& socket, std::vector<std::string> argv, const std::string& root,
                  const std::string& errors, std::vector<std::string> env = {})
    {
        env.insert(env.end(), {"PATH=/usr/bin:/bin", "QRV_SYSROOT=" + root});
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = getenv(name))
                env.push_back(std::string(name) + "=" + value);
        std::vector<char*> cargv, cenv;
        for (auto& a : argv)
            cargv.push_back(a.data());
        for (auto& e : env)
            cenv.push_back(e.data());
        cargv.push_back(nullptr);
        cenv.push_back(nullptr);

        int pids[2], report[2];
        if (pipe2(pids, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        pid_t helper = fork();
        if (helper == 0) {
            // A directory of our own holding the server's socket as X0
            // takes the place of /tmp/.X11-unix.
            const std::string stage = root + "/X11-unix", x0 = stage + "/X0";
            mkdir(stage.c_str(), 01777);
            close(open(x0.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666));
            if (unshare(CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(socket.c_str(), x0.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                mount(stage.c_str(), "/tmp/.X11-unix", nullptr, MS_BIND | MS_REC, nullptr) != 0)
                _exit(2);
            pid_t init = fork();
            if (init == 0)
                RunInit(cargv.data(), cenv.data(), errors, report[1]);
            (void)!write(pids[1], &init, sizeof init);
            _exit(0);
        }
        close(pids[1]);
        close(report[1]);
        report_ = report[0];
        int status = 0;
        waitpid(helper, &status, 0);
        if (read(pids[0], &init_, sizeof init_) != sizeof init_)
            init_ = -1;
        close(pids[0]);
    }
    ~StartedByInit()
    {
        if (init_ > 0)
            kill(init_, SIGKILL);  // ends everything in its namespace
        close(report_);
    }
    bool started() const { return init_ > 0; }
    // The daemon's exit status once it has ended.
    std::optional<int> ended()
    {
        pollfd p{report_, POLLIN, 0};
        int status = 0;
        if (!ended_ && poll(&p, 1, 0) == 1 && read(report_, &status, sizeof status) == sizeof status)
            ended_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return ended_;
    }

private:
    // Process 1: starts the daemon, reaps what ends, and reports the daemon's end.
    [[noreturn]] static void RunInit(char** argv, char** env, const std::string& errors, int report)
    {
        pid_t daemon = fork();
        if (daemon == 0) {
            int in = open("/dev/null", O_RDONLY), err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(err, 1);
            dup2(err, 2);
            execve(argv[0], argv, env);
            _exit(127);
        }
        for (;;) {
            int status = 0;
            pid_t p = waitpid(-1, &status, 0);
            if (p == daemon) {
                (void)!write(report, &status, sizeof status);
                _exit(0);
            }
            if (p < 0 && errno != EINTR)
                _exit(1);
        }
    }

    pid_t init_ = -1;
    int report_ = -1;
    std::optional<int> ended_;
};

void WriteLogin(const std::string& root, const char* line, const char* user)
{
    std::filesystem::create_directories(root + "/var/run");
    struct utmp u {};
    u.ut_type = USER_PROCESS;
    strncpy(u.ut_line, line, sizeof u.ut_line);
    strncpy(u.ut_user, user, sizeof u.ut_user);
    std::ofstream(root + "/var/run/utmp", std::ios::binary).write(reinterpret_cast<const char*>(&u), sizeof u);
}

// JOURNAL_STREAM naming the file that is to be the daemon's standard error.
std::string JournalStreamOf(const std::string& path)
{
    WriteFile(path, "");
    struct stat st {};
    stat(path.c_str(), &st);
    return "JOURNAL_STREAM=" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The start-up's waits a hundred times shorter.
const std::string kQuickStart = "QRV_TEST_STARTUP_DIVISOR=100";

// Root logged in at the console: the daemon takes root's identity and
// serves the device, instead of ending and being started again for ever.
TEST_F(DeviceDaemonTest, StartedByInitWithRootAtTheConsole)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and identities";
    const std::string root = home / "root";
    WriteLogin(root, "console", "root");
    Ktsim sim(home, "K520");
    const std::string errors = home / "daemon.err";
    StartedByInit daemon(x, {kDaemon, "-d", sim.link()}, root, errors);
    ASSERT_TRUE(daemon.started());

    // After its 15 seconds' wait for the system, the device, the console
    // user and the display, then 7 more before the panel.
    bool beeped = WaitFor([&] {
        return daemon.ended() || IndexOf(sim.received(), "BCcCcA\r") >= 0;
    }, 60s);
    std::optional<int> status = daemon.ended();
    ASSERT_FALSE(status) << "ended with status " << *status << ": " << ReadFile(errors);
    ASSERT_TRUE(beeped) << ReadFile(errors);
    XClient app(x.display());
    EXPECT_NE(app.daemonWindow(5s), 0u) << "it serves display :0";
    EXPECT_FALSE(daemon.ended());
}

// A display manager's login record (line ":0", no "console" line) names the
// user at the desk.
TEST_F(DeviceDaemonTest, StartedByInitFindsTheUserOfTheDisplay)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and identities";
    const std::string root = home / "root";
    WriteLogin(root, ":0", "root");
    Ktsim sim(home, "K520");
    const std::string errors = home / "daemon.err";
    StartedByInit daemon(x, {kDaemon, "-d", sim.link()}, root, errors, {kQuickStart, JournalStreamOf(errors)});
    ASSERT_TRUE(daemon.started());
    ASSERT_TRUE(WaitFor([&] { return daemon.ended() || IndexOf(sim.received(), "BCcCcA\r") >= 0; }, 30s))
        << ReadFile(errors);
    EXPECT_FALSE(daemon.ended()) << ReadFile(errors);
    XClient app(x.display());
    EXPECT_NE(app.daemonWindow(5s), 0u) << "it serves display :0";
    EXPECT_NE(ReadFile(errors).find("<6>serving a Kinetrope K520 on " + sim.link() + "\n"), std::string::npos)
        << ReadFile(errors);
}

// Nobody logged in: the daemon says so after its three minutes and goes on
// waiting, instead of ending for init or the unit to start it again.
TEST_F(DeviceDaemonTest, StartedByInitWaitsForAUserWithoutEnding)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and identities";
    const std::string root = home / "root";
    std::filesystem::create_directories(root);  // no login records at all
    Ktsim sim(home, "K520");
    const std::string errors = home / "daemon.err";
    StartedByInit daemon(x, {kDaemon, "-d", sim.link()}, root, errors, {kQuickStart, JournalStreamOf(errors)});
    ASSERT_TRUE(daemon.started());
    const std::string gaveUp = "<3>Unable to connect to X server after 3 minutes\n";
    ASSERT_TRUE(WaitFor([&] { return daemon.ended() || ReadFile(errors).find(gaveUp) != std::string::npos; }, 30s))
        << ReadFile(errors);
    // Three more minutes' worth of rounds.
    const std::string waiting = "<6>waiting for a user on display :0\n";
    EXPECT_FALSE(WaitFor([&] { return daemon.ended().has_value(); }, 2s)) << ReadFile(errors);
    const std::string log = ReadFile(errors);
    EXPECT_NE(log.find(waiting), std::string::npos) << log;
    EXPECT_EQ(log.find(gaveUp), log.rfind(gaveUp)) << "said once";
    XClient app(x.display());
    EXPECT_EQ(app.daemonWindow(0ms), 0u);
}

// logind's records of seat0 and its active session (none when cls is
// null), each replaced as logind replaces it: a new file renamed over it.
void WriteSeat(const std::string& root, const char* cls, const char* type, uid_t uid)
{
    auto replace = [](const std::string& path, const std::string& content) {
        WriteFile(path + ".new", content);
        std::filesystem::rename(path + ".new", path);
    };
    std::filesystem::create_directories(root + "/run/systemd/seats");
    std::filesystem::create_directories(root + "/run/systemd/sessions");
    if (!cls) {
        replace(root + "/run/systemd/seats/seat0", "IS_SEAT0=1\n");
        return;
    }
    replace(root + "/run/systemd/sessions/4", "UID=" + std::to_string(uid) + "\nACTIVE=1\nTYPE=" + type +
                                                 "\nCLASS=" + cls + "\nSEAT=seat0\nLEADER=0\n");
    replace(root + "/run/systemd/seats/seat0", "IS_SEAT0=1\nACTIVE=4\nACTIVE_UID=" + std::to_string(uid) + "\n");
}

// A listening socket in the place of a display's that notes who connects.
class CredentialListener {
public:
    explicit CredentialListener(std::string path) : path_(std::move(path))
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path_.c_str());
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0 ||
            pipe2(stop_, O_CLOEXEC) != 0)
            throw std::runtime_error("listen " + path_);
        chmod(path_.c_str(), 0777);  // anyone may connect, as to a server's socket
        thread_ = std::thread([this] { Serve(); });
    }
    ~CredentialListener()
    {
        (void)!write(stop_[1], "", 1);
        thread_.join();
        for (int fd : {fd_, stop_[0], stop_[1]})
            close(fd);
    }
    const std::string& path() const { return path_; }
    std::vector<uid_t> uids()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return uids_;
    }

private:
    // Each connection is taken, its peer's user noted, and ended from this
    // side: the client's wait for the server's answer ends there. What the
    // client writes is read until it closes, so that its writes never meet
    // a closed socket (a broken pipe would end it before it could report).
    void Serve()
    {
        for (;;) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (poll(p, 2, -1) < 0 || p[1].revents)
                return;
            int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            ucred cred{};
            socklen_t length = sizeof cred;
            if (getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                uids_.push_back(cred.uid);
            }
            shutdown(c, SHUT_WR);
            pollfd in{c, POLLIN, 0};
            char buffer[256];
            while (poll(&in, 1, 5000) > 0 && read(c, buffer, sizeof buffer) > 0) {
            }
            close(c);
        }
    }
    std::string path_;
    int fd_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<uid_t> uids_;
};

// Started as root, the daemon connects to display ":0" only once it has
// become the user of a graphical session of the seat: never as root, and
// never for a login screen, a lock screen, a text console or nobody, whose
// server may be anyone's. A whole wait of 18 rounds goes by in each case.
TEST_F(DeviceDaemonTest, StartedByInitConnectsToTheDisplayOnlyAsTheSeatsUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and identities";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t uid = nobody->pw_uid;
    struct Case {
        const char* what;
        bool logind;
        const char* cls;
        const char* type;
        bool connects;
    } cases[] = {
        {"no session", true, nullptr, nullptr, false},
        {"login screen", true, "greeter", "x11", false},
        {"lock screen", true, "lock-screen", "wayland", false},
        {"text console", true, "user", "tty", false},
        {"user on x11", true, "user", "x11", true},
        {"user on wayland", true, "user", "wayland", true},
        {"no logind, nobody at the console", false, nullptr, nullptr, false},
    };
    Ktsim sim(home, "K520");
    for (const Case& c : cases) {
        TempDir dir;
        chmod(dir.path().c_str(), 0755);  // the records readable by the user
        const std::string root = dir / "root";
        std::filesystem::create_directories(root);
        if (c.logind)
            WriteSeat(root, c.cls, c.type, uid);
        CredentialListener display(dir / "X0");
        const std::string errors = dir / "daemon.err";
        StartedByInit daemon(display.path(), {kDaemon, "-d", sim.link()}, root, errors,
                             {kQuickStart, JournalStreamOf(errors)});
        ASSERT_TRUE(daemon.started());
        const std::string gaveUp = "<3>Unable to connect to X server after 3 minutes\n";
        ASSERT_TRUE(WaitFor([&] { return daemon.ended() || ReadFile(errors).find(gaveUp) != std::string::npos; }, 30s))
            << c.what << ": " << ReadFile(errors);
        EXPECT_FALSE(daemon.ended()) << c.what << ": " << ReadFile(errors);
        const std::vector<uid_t> uids = display.uids();
        if (c.connects)
            EXPECT_FALSE(uids.empty()) << c.what;
        else
            EXPECT_TRUE(uids.empty()) << c.what << ": " << uids.size() << " connections, the first from uid "
                                      << uids.front();
        EXPECT_EQ(std::count(uids.begin(), uids.end(), uid), static_cast<long>(uids.size()))
            << c.what << ": a connection from another user than the seat's";
    }
}

// The daemon serves the seat's user; a login or lock screen on the seat
// changes nothing, another user's session ends it (status 1, one line), so
// that its unit or init starts it again as root for them.
TEST_F(DeviceDaemonTest, StartedByInitEndsWhenTheSeatChangesHands)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and identities";
    const passwd* pw = getpwnam("nobody");
    ASSERT_NE(pw, nullptr);
    const uid_t uid = pw->pw_uid;
    pw = getpwnam("daemon");
    ASSERT_NE(pw, nullptr);
    const uid_t other = pw->pw_uid;
    chmod(home.path().c_str(), 0755);
    const std::string root = home / "root";
    WriteSeat(root, "user", "x11", uid);
    Ktsim sim(home, "K520");
    const std::string errors = home / "daemon.err";
    StartedByInit daemon(x, {kDaemon, "-d", sim.link()}, root, errors, {kQuickStart, JournalStreamOf(errors)});
    ASSERT_TRUE(daemon.started());
    ASSERT_TRUE(WaitFor([&] { return daemon.ended() || IndexOf(sim.received(), "BCcCcA\r") >= 0; }, 30s))
        << ReadFile(errors);
    ASSERT_FALSE(daemon.ended()) << ReadFile(errors);
    XClient app(x.display());
    ASSERT_NE(app.daemonWindow(5s), 0u) << ReadFile(errors);

    WriteSeat(root, "greeter", "x11", other);
    EXPECT_FALSE(WaitFor([&] { return daemon.ended().has_value(); }, 2s)) << ReadFile(errors);
    WriteSeat(root, "user", "x11", other);
    ASSERT_TRUE(WaitFor([&] { return daemon.ended().has_value(); })) << ReadFile(errors);
    EXPECT_EQ(daemon.ended(), 1);
    const std::string log = ReadFile(errors);
    EXPECT_EQ(Count(log, "The seat's user"), 1u) << log;
    EXPECT_NE(log.find("<3>The seat's user is now daemon: exiting, to be started again for them\n"),
              std::string::npos)
        << log;
}

// ---- in the user's session ----

// Under the user's service manager a port the user may not open yet (no
// udev rule gives it to them), or one that is not there yet, is waited for:
// one line saying what to do and a status saying the same, no end (which
// would only have the manager start the daemon again and again); the
// device is served once the port is usable.
TEST_F(DeviceDaemonTest, UserSessionWaitsForAPortUntilItIsUsable)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the port to another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    enum class Fault { NotTheUsers, NotThere };
    struct Case {
        Fault fault;
        const char* reason;
    } cases[] = {{Fault::NotTheUsers, "Permission denied"}, {Fault::NotThere, "No such file or directory"}};
    for (const Case& c : cases) {
        TempDir portDir, userHome;
        chmod(portDir.path().c_str(), 0755);
        ASSERT_EQ(chown(userHome.path().c_str(), uid, gid), 0);
        Ktsim sim(portDir, "K520");
        const std::string pty = std::filesystem::read_symlink(sim.link());
        std::string port = sim.link();
        if (c.fault == Fault::NotTheUsers) {
            ASSERT_EQ(chown(pty.c_str(), 0, 0), 0);
            ASSERT_EQ(chmod(pty.c_str(), 0600), 0);
        } else {
            ASSERT_EQ(chown(pty.c_str(), uid, gid), 0);
            port = portDir / "later";
        }
        NotifySocket manager(portDir);
        chmod((portDir / "notify").c_str(), 0777);
        Process daemon({"/bin/sh", "-c", "JOURNAL_STREAM=$(stat -L -c %d:%i /dev/stderr) exec \"$@\"", "sh",
                        "/usr/bin/setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                        "--clear-groups", kDaemon, "-nb", "-d", port},
                       {{x.env(), "HOME=" + userHome.path(), "QRV_SYSROOT=" + portDir.path(), manager.env()}});
        const std::string line = "Could not open serial port " + port + ": " + c.reason +
                                 "; waiting for it (to give it to you: sudo Ktconfig udev " + port + ")";
        ASSERT_TRUE(manager.waitFor("STATUS=" + line)) << c.reason << ": " << daemon.err();
        ASSERT_TRUE(WaitFor([&] { return daemon.err().find("<4>" + line + "\n") != std::string::npos; }))
            << daemon.err();
        EXPECT_TRUE(daemon.running());

        if (c.fault == Fault::NotTheUsers)
            ASSERT_EQ(chown(pty.c_str(), uid, gid), 0);  // as udev's uaccess tag gives it to the seat's user
        else
            ASSERT_EQ(symlink(pty.c_str(), port.c_str()), 0);  // as udev makes the link
        EXPECT_TRUE(manager.waitFor("STATUS=serving a Kinetrope K520 on " + port)) << daemon.err();
        EXPECT_TRUE(sim.waitReceived("BCcCcA\r")) << "the start's beep";
        EXPECT_TRUE(daemon.running());
        EXPECT_EQ(Count(daemon.err(), "Could not open serial port"), 1u) << daemon.err();
    }
}

// The daemon as the session's user unit runs it: as an ordinary user (here
// "nobody", whose port is its own as udev's uaccess tag leaves it), on the
// session's display, with the arguments of the unit. Login records that
// name root at the console are there to be misread: a daemon that looked
// would try to become root and say so.
TEST_F(DeviceDaemonTest, RunsInTheUsersSessionAsTheUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the port to another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    TempDir userHome, portDir, root;
    ASSERT_EQ(chown(userHome.path().c_str(), uid, gid), 0);
    chmod(portDir.path().c_str(), 0755);
    chmod(root.path().c_str(), 0755);
    WriteLogin(root.path(), "console", "root");
    std::filesystem::create_directories(root / "etc/Qorvane/Xdaemon/rc");
    std::filesystem::copy(QRV_SHIPPED_RC, root / "etc/Qorvane/Xdaemon/rc");
    WriteFile(userHome / ".qrvrc", "Application Buttons");  // the buttons go to the application
    ASSERT_EQ(chown((userHome / ".qrvrc").c_str(), uid, gid), 0);

    Ktsim sim(portDir, "K520");
    const std::string port = std::filesystem::read_symlink(sim.link());
    ASSERT_EQ(chown(port.c_str(), uid, gid), 0);
    NotifySocket manager(portDir);
    chmod((portDir / "notify").c_str(), 0777);

    Process daemon({"/usr/bin/setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                    "--clear-groups", kDaemon, "-nb", "-e", "-d", sim.link()},
                   {{x.env(), "HOME=" + userHome.path(), "QRV_SYSROOT=" + root.path(), manager.env()}});
    ASSERT_TRUE(manager.waitFor("STATUS=serving a Kinetrope K520 on " + sim.link())) << daemon.err();

    Process app({Program("ktevents"), "--focus"}, {{x.env()}});
    XClient client(x.display());
    ASSERT_NE(client.daemonWindow(), 0u);
    ASSERT_TRUE(WaitFor([&] { return app.out().find("ready") != std::string::npos; })) << app.err();
    EXPECT_TRUE(WaitFor([&] {
        sim.play("motion 0 0 0 1 3 0\npress 1\nrelease 1\n");
        return app.out().find("motion") != std::string::npos && app.out().find("release 1") != std::string::npos;
    }))
        << app.out() << app.err() << daemon.err();

    // Still the user it was started as, and no word of another.
    std::string status = ReadFile("/proc/" + std::to_string(daemon.pid()) + "/status");
    const std::string ids = "\t" + std::to_string(uid);
    EXPECT_NE(status.find("Uid:" + ids + ids + ids + ids + "\n"), std::string::npos) << status;
    EXPECT_TRUE(daemon.running());
    EXPECT_EQ(daemon.err(), "");
}

}  // namespace
