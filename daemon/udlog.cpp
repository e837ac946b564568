// SPDX-License-Identifier: MIT
// The daemon's reporting routines. Each message is one line, written with
// one call, to standard error (with its priority prefix on each line when
// that is the journal, so that a message's own newline makes no empty
// entry) or to a file in /tmp that is opened and closed again for every
// line (so that log files can be removed at any time).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "context.h"
#include "journal.h"
#include "udctl.h"
#include "writeall.h"

namespace {

bool toJournal = false;

// The journal reads each line of its stream as an entry of its own, with the
// priority of the line's own prefix: every line of the text gets the prefix,
// and a text's own trailing newline ends its last entry instead of leaving an
// empty one behind.
std::string JournalLines(LogPriority priority, std::string_view text)
{
    std::string lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        if (end > 0)
            lines.append(JournalPrefix(priority)).append(text.substr(0, end)).append("\n");
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Writes "text\n" either to standard error or to the first of two files that
// can be opened. The daemon may run as root in a world-writable /tmp, so a
// file is never followed through a link, and only written when it is ours
// alone: a regular file of the effective user with no second name.
void Report(LogPriority priority, const char* text, const char* primary, const char* fallback)
{
    if (toJournal) {
        qrv::WriteAll(STDERR_FILENO, JournalLines(priority, text));
        return;
    }
    if (!udCtlData.logToFile) {
        qrv::WriteAll(STDERR_FILENO, std::string(text) + '\n');
        return;
    }
    if (!UdCtlAppendLogLine(primary, text))
        UdCtlAppendLogLine(fallback, text);
}

std::string Format(const char* format, va_list ap)
{
    char text[2048];
    vsnprintf(text, sizeof text, format, ap);
    return text;
}

}  // namespace

bool UdCtlAppendLogLine(const char* path, const char* text)
{
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
    bool ok = ours && qrv::WriteAll(fd, std::string(text) + '\n');
    close(fd);
    return ok;
}

const char* UdCtlLogMessage(const char* text)
{
    if (!daemonContext.options.debug)
        return text;
    char primary[64], fallback[64];
    snprintf(primary, sizeof primary, "/tmp/ktrope.txt.%d", static_cast<int>(getpid()));
    snprintf(fallback, sizeof fallback, "/tmp/ktrope.user.%d", static_cast<int>(getpid()));
    Report(LogPriority::Debug, text, primary, fallback);
    return text;
}

void UdCtlErrorMessage(const char* text)
{
    if (udCtlData.errorsEnabled != 1)
        return;
    Report(LogPriority::Error, text, "/tmp/ktrope.txt", "/tmp/ktrope.user");
}

void UdCtlLogToJournal(bool on)
{
    toJournal = on;
}

bool UdCtlLogsToJournal()
{
    return toJournal;
}

void UdCtlLogf(const char* format, ...)
{
    if (!daemonContext.options.debug)
        return;
    va_list ap;
    va_start(ap, format);
    std::string text = Format(format, ap);
    va_end(ap);
    UdCtlLogMessage(text.c_str());
}

void UdCtlErrorf(const char* format, ...)
{
    if (udCtlData.errorsEnabled != 1)
        return;
    va_list ap;
    va_start(ap, format);
    std::string text = Format(format, ap);
    va_end(ap);
    UdCtlErrorMessage(text.c_str());
}

namespace {

void ReportError(LogPriority priority, const char* format, va_list ap)
{
    if (udCtlData.errorsEnabled != 1)
        return;
    std::string text = Format(format, ap);
    Report(priority, text.c_str(), "/tmp/ktrope.txt", "/tmp/ktrope.user");
}

}  // namespace

void UdCtlWarnf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    ReportError(LogPriority::Warning, format, ap);
    va_end(ap);
}

void UdCtlInfof(const char* format, ...)
{
    if (!toJournal)
        return;  // the daemon's status is news to a service's log, not to a terminal
    va_list ap;
    va_start(ap, format);
    ReportError(LogPriority::Info, format, ap);
    va_end(ap);
}

namespace {

// Whoever started the daemon reads standard error: the line goes there
// whatever the reporting options, and only once when the log is there too.
void TellStarter(LogPriority priority, const std::string& line)
{
    const bool logIsStderr = toJournal || (udCtlData.errorsEnabled == 1 && !udCtlData.logToFile);
    if (logIsStderr) {
        Report(priority, line.c_str(), "", "");
    } else {
        if (udCtlData.errorsEnabled == 1)
            Report(priority, line.c_str(), "/tmp/ktrope.txt", "/tmp/ktrope.user");
        qrv::WriteAll(STDERR_FILENO, line + '\n');
    }
}

}  // namespace

void UdCtlTellf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string line = Format(format, ap);
    va_end(ap);
    TellStarter(LogPriority::Warning, line);
}

void UdCtlFatal(int status, const char* reason, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string line = Format(format, ap);
    va_end(ap);
    if (reason && *reason)
        line += std::string(": ") + reason;
    TellStarter(LogPriority::Error, line);
    exit(status);
}
