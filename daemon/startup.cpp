// SPDX-License-Identifier: MIT
#include "startup.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "context.h"
#include "notify.h"
#include "portreason.h"
#include "portwatch.h"
#include "seat.h"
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

// The start-up's waits. QRV_TEST_STARTUP_DIVISOR divides them, so that a
// test can watch the whole wait for a user go by.
void StartupPause(int milliseconds)
{
    static const int divisor = [] {
        const char* d = getenv("QRV_TEST_STARTUP_DIVISOR");
        int n = d ? atoi(d) : 1;
        return n >= 1 ? n : 1;
    }();
    UdSleep(milliseconds / divisor);
}

void SetHome(const char* dir)
{
    snprintf(daemonContext.homeDir, sizeof daemonContext.homeDir, "%s", dir);
}

// The identification query is out and its reply not yet taken.
bool detecting;

[[noreturn]] void DeviceFailed()
{
    UdCtlFatal(UdComPortLocked() ? -1 : 1, PortFailureReason(devInfo.devicePath).c_str(),
               "Could not open serial port %s", devInfo.devicePath);
}

// The port was not there, or the user may not open it, when the daemon
// started in the user's session: the main loop waits for it, with this
// watch on it, made before the wait is said, so that a port made usable
// as soon as the user is told is seen.
bool portAwaited;
int portWatch = -1;

// Under the user's service manager a port that is not there yet, or not yet
// the user's, is waited for like a device that went away: ending would only
// have the manager start the daemon again, and again, without a word of
// what to do. Started by hand, the daemon says why it cannot go on and ends.
bool WaitForPort()
{
    const int error = PortOpenError(devInfo.devicePath);
    if (!NotifyUnderServiceManager() || UdComPortLocked() || !PortMayBecomeUsable(error))
        return false;
    portWatch = PortWatchOpen(devInfo.devicePath);
    // The link Ktconfig's rule makes is no port to hand to Ktconfig itself.
    const bool link = std::string_view(devInfo.devicePath) == "/dev/kinetrope";
    const std::string text = std::string("Could not open serial port ") + devInfo.devicePath + ": " +
                             strerror(error) + "; waiting for it (to give it to you: sudo Ktconfig udev " +
                             (link ? "<port>" : devInfo.devicePath) + ")";
    UdCtlWarnf("%s", text.c_str());
    NotifyWaitingForPort(text.c_str());
    portAwaited = true;
    return true;
}

// Opens the port and sends the identification query; the reply comes in
// while the panel is built (FinishDeviceDetection). A port that fails is
// reported at once, as by a whole detection.
void BeginDeviceDetection()
{
    if (UdDevOpenBegin(&devInfo) == 0)
        detecting = true;
    else if (UdDevOpen(&devInfo) != 0 && !WaitForPort())
        DeviceFailed();
}

// The seat user whose identity a daemon started as root has taken. Another
// user at the seat ends the daemon, so that its unit or init starts it
// again as root for them.
std::optional<uid_t> seatUid;

[[noreturn]] void SeatChangedHands(const std::string& user)
{
    UdCtlErrorf("The seat's user is now %s: exiting, to be started again for them", user.c_str());
    exit(1);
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

void FinishDeviceDetection()
{
    if (!detecting)
        return;
    detecting = false;
    if (UdDevOpen(&devInfo) != 0)
        DeviceFailed();
}

int StartupDeviceInfo(UdDevInfo* info)
{
    // The panel asks for the device's type before the parts that depend on
    // it: the family is known from the reply's first line, the rest of the
    // reply may still be on the wire. Without that line, the whole detection.
    const int family = detecting ? UdDevAnsweringFamily() : 0;
    if (detecting && !family)
        FinishDeviceDetection();
    *info = devInfo;
    if (detecting)
        info->type = family;
    return 0;
}

void InitSignalHandler()
{
    signal(SIGHUP, SIG_IGN);
}

void CommandLineStartup()
{
    UdComExitWhenLocked(0);  // a port held by another program is reported below
    if (!daemonContext.options.demoMode)
        BeginDeviceDetection();
    const char* display = getenv("DISPLAY");
    daemonContext.displayName = display ? display : ":0";

    UdCtlLogf("UdCtl: calling XOpenDisplay with display=%s\n", daemonContext.displayName);
    bool answers = DisplayAnswers(daemonContext.displayName);
    UdCtlLogf("UdCtl: called XOpenDisplay with display=%s\n", daemonContext.displayName);
    if (!answers) {
        FinishDeviceDetection();  // a device that fails is said first
        UdCtlFatal(1, nullptr, "No connection to Xserver %s - aborting", daemonContext.displayName);
    }
    const char* home = getenv("HOME");
    SetHome(home ? home : "/");
}

void InittabStartup()
{
    // A service manager waits for the daemon's word before it counts it as
    // started: the wait for the device may be long.
    NotifyWaitingForDevice(devInfo.devicePath);
    StartupPause(15000);
    while (UdDevOpen(&devInfo) != 0)
        StartupPause(3000);
    // Whatever needs root is opened above this line: SetXAuth gives root up
    // for the seat user's identity.
    daemonContext.displayName = ":0";
    NotifyWaitingForUser(daemonContext.displayName);
    // Nobody may log in for a long time. Ending would only have init or the
    // unit start the daemon again, and the wait again: it says so once and
    // goes on waiting. The display is tried only as the seat's user: root
    // never connects to a server, nor reads a cookie file, a user may have
    // put there.
    for (int round = 0;; round++) {
        if (SetXAuth() == 1 && DisplayAnswers(daemonContext.displayName)) {
            StartupPause(7000);
            return;
        }
        CloseTrialConnection();
        if (round == 17)
            UdCtlErrorMessage("Unable to connect to X server after 3 minutes");
        StartupPause(10000);
    }
}

int SetXAuth()
{
    const SeatUser seat = FindSeatUser(daemonContext.displayName);
    if (seat.name.empty())
        return 0;
    if (seatUid) {
        if (seat.uid != *seatUid)
            SeatChangedHands(seat.name);
        return 1;
    }
    const passwd* found = getpwnam(seat.name.c_str());
    if (!found)
        return 0;
    // Copied: the identity change below may look up names again.
    const passwd pw = *found;
    const std::string name = pw.pw_name, home = pw.pw_dir;
    switch (BecomeUser(&pw)) {
    case Identity::Taken:
        break;
    case Identity::Kept: {
        // Going on as itself, with its own home.
        const passwd* self = getpwuid(getuid());
        UdCtlWarnf("Could not take the identity of user %s, going on as user %s", name.c_str(),
                    self ? self->pw_name : std::to_string(getuid()).c_str());
        const char* own = getenv("HOME");
        SetHome(own ? own : self ? self->pw_dir : "/");
        return 1;
    }
    case Identity::Failed:
        // Never go on as root for another user.
        UdCtlErrorf("Could not take the identity of user %s, exiting", name.c_str());
        exit(-1);
    }
    seatUid = pw.pw_uid;
    // Only now, as the user: the home and the session's cookie file (or the
    // one in the user's home) are the user's to name and to read.
    SetHome(home.c_str());
    setenv("HOME", daemonContext.homeDir, 1);
    const std::string cookie = seat.leader > 0 ? SessionCookieFile(seat.leader) : seat.xauthority;
    if (cookie.empty())
        unsetenv("XAUTHORITY");
    else
        setenv("XAUTHORITY", cookie.c_str(), 1);
    return 1;
}

bool PortAwaited()
{
    return portAwaited;
}

int AwaitedPortWatch()
{
    return portWatch;
}

int OpenSeatWatch()
{
    if (!seatUid)
        return -1;
    const int fd = SeatWatchOpen();
    CheckSeatUser();  // a change before the watch began
    return fd;
}

void CheckSeatUser()
{
    if (!seatUid)
        return;
    const SeatUser seat = FindSeatUser(daemonContext.displayName);
    if (!seat.name.empty() && seat.uid != *seatUid)
        SeatChangedHands(seat.name);
}
