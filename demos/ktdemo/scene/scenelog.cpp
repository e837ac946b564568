// SPDX-License-Identifier: MIT
#include "scenelog.h"

#include <cstdarg>
#include <cstdio>

// Formats printf-style texts into a 512-byte buffer and hands them to grLog when set.
void (*grLog)(const char* text) = nullptr;

void grLogf(const char* format, ...)
{
    if (!grLog)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    grLog(text);
}
