// Taking the console user's identity from the login records under a scratch
// system root. Each case runs in a child process, since it may drop root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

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
int InChild(const std::string& root, const std::function<int(int)>& check)
{
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QRV_SYSROOT", root.c_str(), 1);
        udCtlData.errorsEnabled = 0;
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
        if (home != udCtlData.homeDir || home != getenv("HOME"))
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

}  // namespace
