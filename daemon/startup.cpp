#include "startup.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utmp.h>

#include "sysroot.h"
#include "udcom.h"
#include "udctl.h"

namespace {

// The connection that showed the display answers. A server whose only
// client it is resets when it closes, and a connection made meanwhile fails:
// it stays open until the panel has its own.
Display* trialDisplay;

bool DisplayAnswers(const char* name)
{
    CloseTrialConnection();
    trialDisplay = XOpenDisplay(name);
    return trialDisplay != nullptr;
}

void SetHome(const char* dir)
{
    snprintf(udCtlData.homeDir, sizeof udCtlData.homeDir, "%s", dir);
}

// The user of the first live login record on the console, or "".
std::string ConsoleUser()
{
    std::string records = qrv::SysPath(qrv::kUtmp);
    utmpname(records.c_str());
    setutent();
    std::string user;
    while (const struct utmp* u = getutent()) {
        if (u->ut_type != USER_PROCESS || strncmp(u->ut_line, "console", sizeof u->ut_line) != 0)
            continue;
        std::string name(u->ut_user, strnlen(u->ut_user, sizeof u->ut_user));
        if (name.empty() || name == "LOGIN")
            continue;
        user = name;
        break;
    }
    endutent();
    return user;
}

enum class Identity { Taken, Kept, Failed };

// Drops every privilege of root for the user's: group, supplementary groups,
// then user id, each checked. A daemon that is not root cannot become
// anyone else and keeps its own identity.
Identity BecomeUser(const passwd* pw)
{
    if (geteuid() != 0)
        return getuid() == pw->pw_uid ? Identity::Taken : Identity::Kept;
    if (setgid(pw->pw_gid) != 0 || initgroups(pw->pw_name, pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)
        return Identity::Failed;
    if (pw->pw_uid == 0)
        return Identity::Taken;  // root at the console: root is who was asked for
    // Any other user: root must be gone for good.
    bool gone = getuid() == pw->pw_uid && geteuid() == pw->pw_uid && getgid() == pw->pw_gid && setuid(0) != 0;
    return gone ? Identity::Taken : Identity::Failed;
}

}  // namespace

void CloseTrialConnection()
{
    if (trialDisplay)
        XCloseDisplay(trialDisplay);
    trialDisplay = nullptr;
}

void InitSignalHandler()
{
    signal(SIGHUP, SIG_IGN);
}

void CommandLineStartup()
{
    if (!udCtlData.demoMode && UdDevOpen(&devInfo) != 0) {
        UdCtlErrorf("Could not open serial port %s", devInfo.devicePath);
        exit(1);
    }
    const char* display = getenv("DISPLAY");
    udCtlData.displayName = display ? display : ":0";

    UdCtlLogf("UdCtl: calling XOpenDisplay with display=%s\n", udCtlData.displayName);
    bool answers = DisplayAnswers(udCtlData.displayName);
    UdCtlLogf("UdCtl: called XOpenDisplay with display=%s\n", udCtlData.displayName);
    if (!answers) {
        UdCtlErrorf("No connection to Xserver %s - aborting", udCtlData.displayName);
        exit(1);
    }
    const char* home = getenv("HOME");
    SetHome(home ? home : "/");
}

void InittabStartup()
{
    UdSleep(15000);
    while (UdDevOpen(&devInfo) != 0)
        UdSleep(3000);
    udCtlData.displayName = ":0";
    for (int round = 0; round < 18; round++) {
        int adopted = SetXAuth();
        if (DisplayAnswers(udCtlData.displayName) && adopted == 1) {
            UdSleep(7000);
            return;
        }
        CloseTrialConnection();
        UdSleep(10000);
    }
    UdCtlErrorMessage("Unable to connect to X server after 3 minutes");
    exit(-1);
}

int SetXAuth()
{
    std::string user = ConsoleUser();
    if (user.empty())
        return 0;
    const passwd* pw = getpwnam(user.c_str());
    if (!pw)
        return 0;
    SetHome(pw->pw_dir);
    setenv("HOME", udCtlData.homeDir, 1);
    switch (BecomeUser(pw)) {
    case Identity::Taken:
        break;
    case Identity::Kept: {
        const passwd* self = getpwuid(getuid());
        UdCtlErrorf("Could not take the identity of user %s, going on as user %s", user.c_str(),
                    self ? self->pw_name : std::to_string(getuid()).c_str());
        break;
    }
    case Identity::Failed:
        // Never go on as root for another user.
        UdCtlErrorf("Could not take the identity of user %s, exiting", user.c_str());
        exit(-1);
    }
    return 1;
}
