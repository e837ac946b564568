// SPDX-License-Identifier: MIT
#include "udctlfuncs.h"

#include <cstdio>

// Formats a message into a 512-byte buffer, cutting longer text, and hands it to the table's
// message service; a missing table or service means nothing happens.
void UdCtlVLogTo(const UdCtlFuncs* funcs, const char* format, va_list ap)
{
    if (!funcs || !funcs->logMessage)
        return;
    char text[512];
    vsnprintf(text, sizeof text, format, ap);
    funcs->logMessage(text);
}

void UdCtlLogTo(const UdCtlFuncs* funcs, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    UdCtlVLogTo(funcs, format, ap);
    va_end(ap);
}
