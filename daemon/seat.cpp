// SPDX-License-Identifier: MIT
#include "seat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string_view>
#include <systemd/sd-login.h>
#include <unistd.h>
#include <utmp.h>

#include "sysroot.h"

namespace {

// logind keeps its seats here while it runs: the check sd-login itself advises.
constexpr std::string_view kLogindSeats = "/run/systemd/seats/";

bool LogindRuns()
{
    return access(qrv::SysPath(kLogindSeats).c_str(), F_OK) == 0;
}

// The session's leader, from the record logind keeps of it ("LEADER=..."):
// this libsystemd has no call for it.
pid_t SessionLeader(const char* session)
{
    std::ifstream in(qrv::SysPath("/run/systemd/sessions/") + session);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("LEADER=", 0) == 0)
            return static_cast<pid_t>(atol(line.c_str() + 7));
    return 0;
}

// One variable of a process's environment, "" when it has none.
std::string EnvironmentOf(pid_t pid, std::string_view name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string_view rest = all;
    while (!rest.empty()) {
        std::string_view entry = rest.substr(0, rest.find('\0'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
    }
    return {};
}

SeatUser FromLogind()
{
    char* session = nullptr;
    uid_t uid = 0;
    if (sd_seat_get_active("seat0", &session, &uid) < 0 || !session)
        return {};
    SeatUser user;
    if (const passwd* pw = getpwuid(uid))
        user.name = pw->pw_name;
    // The session's leader (the display manager's session process) holds
    // the cookie file the X server was given for this login.
    if (pid_t leader = SessionLeader(session); !user.name.empty() && leader > 0)
        user.xauthority = EnvironmentOf(leader, "XAUTHORITY");
    free(session);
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

SeatUser FindSeatUser(const char* displayName)
{
    if (LogindRuns())
        return FromLogind();
    std::string name = RecordedUser("console");
    if (name.empty() && displayName && *displayName)
        name = RecordedUser(displayName);
    return {name, ""};
}
