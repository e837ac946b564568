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
        root.path(), [&](int adopted) { return adopted == 1 && getuid() == uid && geteuid() == uid ? 0 : 1; },
        [&] {
            if (setgid(gid) != 0 || setuid(uid) != 0)
                _exit(3);
        },
        errors);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFile(errors), "Could not take the identity of user root, going on as user nobody\n");
}

}  // namespace
