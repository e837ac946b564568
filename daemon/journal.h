// SPDX-License-Identifier: MIT
// The daemon under a service manager: whether its standard error is the
// journal's stream, and the priority prefixes the journal reads there.
#pragma once

#include <string_view>

enum class LogPriority { Error = 3, Warning = 4, Info = 6, Debug = 7 };

// True when $JOURNAL_STREAM names the device and inode of standard error, as
// the service manager sets it for a unit whose output goes to the journal.
// A standard error redirected elsewhere since (by hand, by a wrapper) does
// not match and is written to as a plain stream.
bool StderrIsJournal();

// "<3>" ... "<7>": the prefix that gives a line its priority in the journal.
std::string_view JournalPrefix(LogPriority priority);
