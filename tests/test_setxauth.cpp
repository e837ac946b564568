// SPDX-License-Identifier: MIT
// Taking the console user's identity from the login records under a scratch
// system root. Each case runs in a child process, since it may drop root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include "context.h"
#include "harness.h"
#include "startup.h"
#include "udctl.h"

using namespace qrvtest;

namespace {

struct Login {
    short type;
    const char* line;
    const char* user;
};

void WriteLoginRecords(const std::string& root, std::initializer_list<Login> logins)
{
    std::string dir = root + "/var/run";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir + "/utmp", std::ios::binary);
    for (const Login& l : logins) {
        struct utmp u {};
        u.ut_type = l.type;
        strncpy(u.ut_line, l.line, sizeof u.ut_line);
        strncpy(u.ut_user, l.user, sizeof u.ut_user);
        out.write(reinterpret_cast<const char*>(&u), sizeof u);
    }
}

// Runs SetXAuth in a child; the child's exit status reports what it saw.
// Its error output, when given a file, goes there.
int InChild(const std::string& root, const std::function<int(int)>& check, const std::function<void()>& before = {},
            const std::string& errors = "")
{
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QRV_SYSROOT", root.c_str(), 1);
        udCtlData.errorsEnabled = 0;
        udCtlData.logToFile = 0;
        if (!errors.empty()) {
            udCtlData.errorsEnabled = 1;
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(fd, 2);
        }
        if (before)
            before();
        _exit(check(SetXAuth()));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// logind's records as it keeps them under /run: seat0's active session, and
// that session's user, class, type and leader.
struct Session {
    const char* cls;
    const char* type;
    uid_t uid;
};

// A record replaced as logind replaces it, by renaming a new file over it.
// The directories are open to all, so that a test may change the seat after
// the daemon has given up root.
void Replace(const std::string& path, const std::string& content)
{
    WriteFile(path + ".new", content);
    std::filesystem::rename(path + ".new", path);
}

void WriteSeat(const std::string& root, std::optional<Session> active, pid_t leader = 0)
{
    for (const char* dir : {"/run/systemd/seats", "/run/systemd/sessions"}) {
        std::filesystem::create_directories(root + dir);
        chmod((root + dir).c_str(), 0777);
    }
    if (!active) {
        Replace(root + "/run/systemd/seats/seat0", "IS_SEAT0=1\nCAN_GRAPHICAL=1\n");
        return;
    }
    Replace(root + "/run/systemd/sessions/7", "UID=" + std::to_string(active->uid) + "\nACTIVE=1\nSTATE=active\nTYPE=" +
                                                  active->type + "\nCLASS=" + active->cls + "\nSEAT=seat0\nLEADER=" +
                                                  std::to_string(leader) + "\n");
    Replace(root + "/run/systemd/seats/seat0",
            "IS_SEAT0=1\nACTIVE=7\nACTIVE_UID=" + std::to_string(active->uid) + "\nSESSIONS=7\n");
}

// Only a user's own graphical session is served: a login screen, a lock
// screen or a text console on the seat is nobody, and so is no session.
// The user's home and the cookie file the session's leader was given are
// taken with the identity.
TEST(SetXAuth, OnlyAUsersGraphicalSessionIsAdopted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to change identity";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t uid = nobody->pw_uid;
    const std::string home = nobody->pw_dir;
    // The session's leader: a display manager's process of root's, or one
    // of the user's own (read from only as the user).
    Process managers({"/bin/sleep", "60"}, {{"XAUTHORITY=/run/user/65534/cookie"}});
    Process own({"/usr/bin/setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(nobody->pw_gid),
                 "--clear-groups", "/bin/sleep", "60"},
                {{"XAUTHORITY=/run/user/65534/own"}});
    ASSERT_TRUE(WaitFor([&] {
        struct stat st {};
        return stat(("/proc/" + std::to_string(own.pid())).c_str(), &st) == 0 && st.st_uid == uid;
    }));
    struct Case {
        std::optional<Session> active;
        int adopted;
        Process* leader = nullptr;
        const char* cookie = "/run/user/65534/cookie";
    } cases[] = {
        {Session{"user", "x11", uid}, 1},         {Session{"user", "wayland", uid}, 1},
        {Session{"user", "x11", uid}, 1, &own, "/run/user/65534/own"},
        {Session{"user", "tty", uid}, 0},         {Session{"user", "unspecified", uid}, 0},
        {Session{"greeter", "x11", uid}, 0},      {Session{"lock-screen", "x11", uid}, 0},
        {Session{"greeter", "wayland", uid}, 0},  {Session{"background", "x11", uid}, 0},
        {std::nullopt, 0},
    };
    for (const Case& c : cases) {
        TempDir root;
        WriteSeat(root.path(), c.active, (c.leader ? c.leader : &managers)->pid());
        // Login records naming root are there to be misread.
        WriteLoginRecords(root.path(), {{USER_PROCESS, "console", "root"}});
        const std::string what = c.active ? std::string(c.active->cls) + "/" + c.active->type : "no session";
        int rc = InChild(
            root.path(),
            [&](int adopted) {
                if (adopted != c.adopted)
                    return 1;
                if (!adopted)
                    return getuid() == 0 && getenv("HOME") == std::string("/kept") && !getenv("XAUTHORITY") ? 0 : 2;
                if (getuid() != uid || geteuid() != uid || home != getenv("HOME"))
                    return 3;
                const char* cookie = getenv("XAUTHORITY");
                return cookie && cookie == std::string(c.cookie) ? 0 : 4;
            },
            [] {
                setenv("HOME", "/kept", 1);
                unsetenv("XAUTHORITY");
            });
        EXPECT_EQ(rc, 0) << what;
    }
}

// Once the daemon has become the seat's user, the seat going to a login or
// lock screen changes nothing; another user's session on it ends the daemon
// with status 1 and one line, so that it is started again as root for them.
TEST(SetXAuth, AnotherUserAtTheSeatEndsTheDaemon)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to change identity";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t uid = nobody->pw_uid;
    const passwd* other = getpwnam("daemon");
    ASSERT_NE(other, nullptr);
    const uid_t otherUid = other->pw_uid;
    TempDir root;
    chmod(root.path().c_str(), 0755);  // logind's records are readable by all
    WriteSeat(root.path(), Session{"user", "x11", uid});
    const std::string errors = root / "errors";
    const int rc = InChild(
        root.path(),
        [&](int adopted) {
            if (adopted != 1 || getuid() != uid)
                return 2;
            struct Step {
                std::optional<Session> active;
                int adopted;
            } steps[] = {
                {Session{"greeter", "x11", otherUid}, 0},
                {Session{"lock-screen", "wayland", uid}, 0},
                {std::nullopt, 0},
                {Session{"user", "tty", otherUid}, 0},
                {Session{"user", "wayland", uid}, 1},
            };
            for (const Step& s : steps) {
                WriteSeat(root.path(), s.active);
                if (SetXAuth() != s.adopted)
                    return 3;
            }
            WriteSeat(root.path(), Session{"user", "x11", otherUid});
            SetXAuth();
            return 4;  // still running
        },
        {}, errors);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(ReadFile(errors), "The seat's user is now daemon: exiting, to be started again for them\n");
}

TEST(SetXAuth, AdoptsTheConsoleUserCompletely)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to change identity";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    uid_t uid = nobody->pw_uid;
    gid_t gid = nobody->pw_gid;
    std::string home = nobody->pw_dir;

    TempDir root;
    WriteLoginRecords(root.path(), {{USER_PROCESS, "tty1", "root"},
                                    {LOGIN_PROCESS, "console", "someone"},
                                    {USER_PROCESS, "console", "LOGIN"},
                                    {USER_PROCESS, "console", "nobody"}});
    int rc = InChild(root.path(), [&](int adopted) {
        if (adopted != 1)
            return 1;
        if (getuid() != uid || geteuid() != uid || getgid() != gid || getegid() != gid)
            return 2;
        gid_t groups[64];
        int n = getgroups(64, groups);
        for (int i = 0; i < n; i++)
            if (groups[i] == 0)
                return 3;  // root's group must not stay
        if (setuid(0) == 0)
            return 4;
        if (home != daemonContext.homeDir || home != getenv("HOME"))
            return 5;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST(SetXAuth, NoConsoleUserChangesNothing)
{
    TempDir root;
    WriteLoginRecords(root.path(), {{USER_PROCESS, "pts/0", "root"}, {USER_PROCESS, "console", "no-such-user-x"}});
    uid_t before = getuid();
    int rc = InChild(root.path(), [&](int adopted) { return adopted == 0 && getuid() == before ? 0 : 1; });
    EXPECT_EQ(rc, 0);

    TempDir empty;  // no login records at all
    rc = InChild(empty.path(), [&](int adopted) { return adopted == 0 ? 0 : 1; });
    EXPECT_EQ(rc, 0);
}

// Display managers record the display (":0"), not "console": with no
// console line, the line of the daemon's display names the user, whose home
// then holds the X cookie (not a file the daemon's own environment named).
TEST(SetXAuth, DisplayLineWithoutAConsoleLine)
{
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    const std::string name = me->pw_name, home = me->pw_dir;
    struct Case {
        const char* line;
        int adopted;
    } cases[] = {{":0", 1}, {":1", 0}, {"tty7", 0}};
    for (const Case& c : cases) {
        TempDir root;
        WriteLoginRecords(root.path(), {{USER_PROCESS, c.line, name.c_str()}});
        int rc = InChild(
            root.path(),
            [&](int adopted) {
                if (adopted != c.adopted)
                    return 1;
                if (adopted && (home != daemonContext.homeDir || getenv("XAUTHORITY")))
                    return 2;
                return 0;
            },
            [] {
                daemonContext.displayName = ":0";
                setenv("XAUTHORITY", "/elsewhere/.Xauthority", 1);
            });
        EXPECT_EQ(rc, 0) << c.line;
    }
}

// Root logged in at the console is who the daemon started by init is to
// run as: it goes on as root.
TEST(SetXAuth, RootAtTheConsoleIsAdopted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    TempDir root;
    WriteLoginRecords(root.path(), {{USER_PROCESS, "console", "root"}});
    int rc = InChild(root.path(), [&](int adopted) {
        if (adopted != 1)
            return 1;
        return getuid() == 0 && geteuid() == 0 && getpwuid(0)->pw_dir == std::string(daemonContext.homeDir) ? 0 : 2;
    });
    EXPECT_EQ(rc, 0);
}

// A daemon that is not root cannot take another user's identity: it goes on
// as itself and says so.
TEST(SetXAuth, WithoutRootGoesOnAsItself)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user first";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    uid_t uid = nobody->pw_uid;
    gid_t gid = nobody->pw_gid;
    TempDir root;
    WriteLoginRecords(root.path(), {{USER_PROCESS, "console", "root"}});
    chmod(root.path().c_str(), 0755);  // the login records readable once it is no longer root
    const std::string errors = root / "errors";
    int rc = InChild(
        root.path(),
        [&](int adopted) {
            // Going on as itself, it keeps its own home.
            const std::string own = "/its/own";
            return adopted == 1 && getuid() == uid && geteuid() == uid && getenv("HOME") == own &&
                           daemonContext.homeDir == own
                       ? 0
                       : 1;
        },
        [&] {
            if (setgid(gid) != 0 || setuid(uid) != 0)
                _exit(3);
            setenv("HOME", "/its/own", 1);
        },
        errors);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFile(errors), "Could not take the identity of user root, going on as user nobody\n");
}

}  // namespace
