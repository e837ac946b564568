// SPDX-License-Identifier: MIT
// The control module: the daemon's flags, the control services table that
// joins its modules, event routing and the two reporting routines.
#pragma once

#include <X11/Xlib.h>

#include "uddev.h"

// The control module's working state. What the command line said is in the
// daemon context's options (context.h); the fields here that an option only
// starts (-GL, -nocache, -e, -E, -local) the option scan writes directly.
struct UdCtlData {
    int dialMode;            // events go to the dial translator
    int sendToFocus;         // with no client known: the focus window (1) or the one under the pointer (0)
    int cacheEnabled;        // remember the windows of client applications
    int sendToFocusLocked;   // UdCtlSetFlags may not change sendToFocus
    int cacheChangeable;     // UdCtlSetFlags may change cacheEnabled
    int errorsEnabled;       // UdCtlErrorMessage writes
    int logToFile;           // both write to /tmp instead of standard error
    Display* display;        // the panel's connection
    Window panelWindow;      // never a client application
    int startedByInit;
};

extern UdCtlData udCtlData;
extern UdDevInfo devInfo;

// Parses the command line (exiting for -help, -version and bad arguments) and
// fills the ten service slots.
int UdCtlInit(UdArgs* args, UdCtlFuncs* funcs);

// Diagnostic messages (with "-debug") and errors (with "-e" or "-E"): one
// line on standard error, or appended to a file in /tmp when logging to file.
const char* UdCtlLogMessage(const char* text);
void UdCtlErrorMessage(const char* text);
void UdCtlLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void UdCtlErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Errors the daemon goes on from: reported like errors, as warnings in the
// journal. What the daemon is doing (the device found or waited for): in
// the journal only.
void UdCtlWarnf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void UdCtlInfof(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning the one who started the daemon must read (a feature asked for
// on the command line that cannot work): one line, as UdCtlWarnf reports,
// and on standard error whatever the reporting options.
void UdCtlTellf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A failure the daemon cannot start from: one line, the text and the reason
// when there is one ("...: No such file or directory"), on standard error
// whatever the reporting options, and in the log; then exit with status.
[[noreturn]] void UdCtlFatal(int status, const char* reason, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Every line goes to standard error with its journal priority prefix,
// instead of standard error or /tmp plain.
void UdCtlLogToJournal(bool on);
bool UdCtlLogsToJournal();

// Appends text and a newline to the log file at path in one write. A link,
// anything but a regular file, a file of another user or one with a second
// name is refused; a new file is made readable and writable by its owner
// only. false when it cannot be written.
bool UdCtlAppendLogLine(const char* path, const char* text);

// The services.
int UdCtlBeep(const char* pattern);
int UdCtlGetDeviceInfo(UdDevInfo* info);
int UdCtlGrabDevice(unsigned long* window, int mode);
int UdCtlOutOfBand(const UdEvent* ev);
int UdCtlReleaseDevice(void* unused);
int UdCtlRezero();
int UdCtlSendEvent(UdEvent* ev);
int UdCtlShutdown();
int UdCtlSetFlags(const int flags[2]);
