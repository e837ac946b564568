// SPDX-License-Identifier: MIT
#include "seat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utmp.h>

#include "seatrecords.h"
#include "sysroot.h"

namespace {

// logind keeps its seats and sessions here while it runs, each a file of
// NAME=value lines; the seats directory is there exactly while logind runs.
constexpr std::string_view kLogindSeats = "/run/systemd/seats/";
constexpr std::string_view kLogindSessions = "/run/systemd/sessions/";
// More than any record logind writes: a record is never read without end.
constexpr std::streamsize kRecordLimit = 64 * 1024;
// A process's environment read for one variable, at most this much of it.
constexpr size_t kEnvironmentLimit = 1024 * 1024;

bool LogindRuns()
{
    return access(qrv::SysPath(kLogindSeats).c_str(), F_OK) == 0;
}

// A logind record, read once: logind replaces a record as a whole, and
// values read from two readings could belong to two different sessions.
struct Record {
    std::string text;
    std::string operator[](std::string_view name) const { return RecordValue(text, name); }
};

Record ReadRecord(const std::string& path)
{
    std::ifstream in(path);
    Record record{std::string(kRecordLimit, '\0')};
    in.read(record.text.data(), kRecordLimit);
    record.text.resize(static_cast<size_t>(in.gcount()));
    return record;
}

// logind names its sessions with letters and digits ("2", "c1"); anything
// else is no session of its own and is never made into a path.
bool PlainSessionName(std::string_view id)
{
    return !id.empty() && id.size() < 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return isalnum(static_cast<unsigned char>(c)); });
}

// One variable of a process's environment, "" when it has none.
std::string EnvironmentOf(pid_t pid, std::string_view name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    if (!in)
        return {};  // no such process, or not ours to read
    std::string all(kEnvironmentLimit, '\0');
    in.read(all.data(), static_cast<std::streamsize>(all.size()));
    all.resize(static_cast<size_t>(in.gcount()));
    return EnvironmentValue(all, name);
}

// The seat's active session, if it is a user's graphical one.
SeatUser FromLogind()
{
    const std::string session = ReadRecord(qrv::SysPath(kLogindSeats) + "seat0")["ACTIVE"];
    if (!PlainSessionName(session))
        return {};
    const Record record = ReadRecord(qrv::SysPath(kLogindSessions) + session);
    const std::string type = record["TYPE"];
    if (record["CLASS"] != "user" || (type != "x11" && type != "wayland"))
        return {};
    const std::string uid = record["UID"];
    char* end = nullptr;
    const unsigned long id = strtoul(uid.c_str(), &end, 10);
    if (uid.empty() || *end)
        return {};
    const passwd* pw = getpwuid(static_cast<uid_t>(id));
    if (!pw)
        return {};
    SeatUser user{pw->pw_name, pw->pw_uid, "", 0};
    // The session's leader (the display manager's session process) holds
    // the cookie file the X server was given for this login. A leader that
    // is the user's own is read from only as the user.
    const long leader = atol(record["LEADER"].c_str());
    struct stat st {};
    const std::string process = "/proc/" + std::to_string(leader);
    if (leader > 0 && stat(process.c_str(), &st) == 0) {
        if (st.st_uid == 0)
            user.xauthority = SessionCookieFile(static_cast<pid_t>(leader));
        else
            user.leader = static_cast<pid_t>(leader);
    }
    return user;
}

// The user of the first live login record on the line, or "".
std::string RecordedUser(const char* line)
{
    std::string records = qrv::SysPath(qrv::kUtmp);
    utmpname(records.c_str());
    setutent();
    std::string user;
    while (const struct utmp* u = getutent()) {
        if (u->ut_type != USER_PROCESS || strncmp(u->ut_line, line, sizeof u->ut_line) != 0)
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

}  // namespace

std::string SessionCookieFile(pid_t leader)
{
    return EnvironmentOf(leader, "XAUTHORITY");
}

SeatUser FindSeatUser(const char* displayName)
{
    if (LogindRuns())
        return FromLogind();
    std::string name = RecordedUser("console");
    if (name.empty() && displayName && *displayName)
        name = RecordedUser(displayName);
    const passwd* pw = name.empty() ? nullptr : getpwnam(name.c_str());
    if (!pw)
        return {};
    return {pw->pw_name, pw->pw_uid, "", 0};
}

int SeatWatchOpen()
{
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    int watches = 0;
    // logind replaces its records by renaming a new file over the old one;
    // the login records are written in place.
    constexpr uint32_t kReplaced = IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE;
    if (LogindRuns()) {
        for (std::string_view dir : {kLogindSeats, kLogindSessions})
            watches += inotify_add_watch(fd, qrv::SysPath(dir).c_str(), kReplaced) >= 0;
    } else {
        watches += inotify_add_watch(fd, qrv::SysPath(qrv::kUtmp).c_str(), IN_MODIFY | IN_CLOSE_WRITE) >= 0;
    }
    if (watches == 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void SeatWatchDrain(int fd)
{
    alignas(inotify_event) char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}
