// SPDX-License-Identifier: MIT
// Who is at the desk: the user whose graphical session the daemon started
// as root (by init or a system unit) is to serve.
#pragma once

#include <string>
#include <sys/types.h>

struct SeatUser {
    std::string name;
    uid_t uid = 0;
    std::string xauthority;  // the session's X cookie file; "" for ~/.Xauthority
    pid_t leader = 0;        // the session's leader, when it is the user's own process
};

// The user of the active session on seat0 when logind runs, if that session
// is a user's own ("user") with a graphical type ("x11", "wayland"): a login
// screen, a lock screen, a text console or no session at all is nobody.
// Without logind: the login records' user on the line "console", or else on
// the line equal to the display's name (":0", as display managers record
// it). An empty name when there is none.
//
// logind's records are read from the files it keeps under /run (through
// the system root, so that tests can lay stand-in sessions there). Nothing
// the user controls is read: the cookie file's name comes from the
// environment of the session's leader when that is a process of root's (a
// display manager's); a leader of the user's own is only named (`leader`),
// for SessionCookieFile once the daemon is that user. The cookie file
// itself is read by the X library, as the user.
SeatUser FindSeatUser(const char* displayName);

// The cookie file named in the environment of the session's leader, "" when
// there is none or the leader is not this process's to read.
std::string SessionCookieFile(pid_t leader);

// An inotify descriptor that becomes readable when the seat may have
// changed hands (logind's seats and sessions, or the login records), or -1.
// SeatWatchDrain takes what it has to say.
int SeatWatchOpen();
void SeatWatchDrain(int fd);
