// SPDX-License-Identifier: MIT
#include "journal.h"

#include <cstdlib>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

bool StderrIsJournal()
{
    const char* stream = getenv("JOURNAL_STREAM");
    if (!stream)
        return false;
    unsigned long long dev = 0, ino = 0;
    char extra = 0;
    // The trailing %c must stay unmatched: a value such as "5:9x" converts three fields and is
    // refused, so only two plain numbers joined by a colon count.
    if (sscanf(stream, "%llu:%llu%c", &dev, &ino, &extra) != 2)
        return false;
    // A failed fstat reads as not the journal, as does a match of only the device or only the
    // inode.
    struct stat st {};
    return fstat(STDERR_FILENO, &st) == 0 && st.st_dev == dev && st.st_ino == ino;
}

std::string_view JournalPrefix(LogPriority priority)
{
    switch (priority) {
    case LogPriority::Error: return "<3>";
    case LogPriority::Warning: return "<4>";
    case LogPriority::Info: return "<6>";
    case LogPriority::Debug: return "<7>";
    }
    return "";
}
