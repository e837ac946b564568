// SPDX-License-Identifier: MIT
// Who is at the desk: the user whose graphical session the daemon started
// as root (by init or a system unit) is to serve.
#pragma once

#include <string>

struct SeatUser {
    std::string name;
    std::string xauthority;  // the session's X cookie file; "" for ~/.Xauthority
};

// The user of the active session on seat0 when logind runs; otherwise the
// login records' user on the line "console", or else on the line equal to
// the display's name (":0", as display managers record it). An empty name
// when there is none.
SeatUser FindSeatUser(const char* displayName);
