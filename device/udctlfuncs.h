// SPDX-License-Identifier: MIT
// The control services table and the argument record: the two things the
// daemon hands every module at start-up. The device layer only sees their
// shape; the daemon core fills the table.
#pragma once

#include <cstdarg>

struct UdEvent;
struct UdDevInfo;

// The program's argument count and vector. The daemon's option scan
// (ParseCmdLine) is the only one that reads options from it; the panel
// takes the program's name from it, the client-message translator the whole
// vector for its window's command property (WM_COMMAND).
struct UdArgs {
    int argc;
    char** argv;
};

// Ten services in fixed order. A module may find a slot empty and then skips
// the call.
struct UdCtlFuncs {
    int (*beep)(const char* pattern);
    int (*getDeviceInfo)(UdDevInfo* info);
    int (*grabDevice)(unsigned long* window, int mode);
    int (*outOfBand)(const UdEvent* ev);
    int (*releaseDevice)(void* unused);
    int (*rezero)();
    const char* (*logMessage)(const char* text);
    int (*sendEvent)(UdEvent* ev);
    int (*shutdown)();
    int (*setFlags)(const int flags[2]);
};

// A formatted message through a table's message service; nothing when the
// table has none (modules other than the core log only this way).
void UdCtlLogTo(const UdCtlFuncs* funcs, const char* format, ...) __attribute__((format(printf, 2, 3)));
void UdCtlVLogTo(const UdCtlFuncs* funcs, const char* format, va_list ap);
