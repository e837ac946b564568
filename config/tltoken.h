// SPDX-License-Identifier: MIT
// The configuration token reader: the value of key K in section S of a
// configuration file, as a list of lists of strings. It knows nothing of
// what the keys mean.
#pragma once

#include <cstdio>

struct TlTokenList {
    int numItems;
    char** items;  // each a heap string
};

struct TlTokenValue {
    int numLists;
    TlTokenList* lists;
};

// Result codes of TlGetSingleToken.
enum : int {
    TL_FOUND = 0,
    TL_KEY_NOT_FOUND = -1,
    TL_VERSION_OLD = -2,
    TL_CANNOT_OPEN = -3,
    TL_VERSION_NEW = -4,
    TL_NO_MEMORY = -5,
    TL_NO_VERSION = -6,
    TL_VERSION_BAD = -7,
};

// One key from one file, after the file's version has been checked.
int TlGetSingleToken(const char* key, const char* section, const char* path, TlTokenValue* value);

// 1 when the key was found in the section (null or "": before any header)
// with at least one string; the value then belongs to the caller.
int TlGetToken(const char* key, const char* section, char* text, TlTokenValue* value);

// TlGetToken for a section already found: the search starts at its first
// line (from TlFindSection). The record reader finds each section once.
int TlGetTokenAt(const char* key, char* sectionStart, TlTokenValue* value);

// 1 and *pos at the line after the section's header; 0 without one.
int TlFindSection(const char* section, char** pos, char* text);
// 1 and *pos just after the key's "="; 0 before the next header or the end.
int TlFindToken(const char* key, char** pos);
// 0 done; -1 no items; -2 out of memory.
int TlExtractToken(char* pos, TlTokenValue* value);
// Quotes dropped (case kept), other strings upper-cased, backslashes resolved.
void TlToUpper(TlTokenValue* value);
void TlFreeTokenValue(TlTokenValue* value);

// Opens a configuration file for reading; null when it cannot be opened or
// is not a regular file (a FIFO or a device in a configuration directory
// would block or never end). A link to a regular file is followed.
FILE* TlOpenText(const char* path);

// The whole text of an open file, up to its end or a 0xFF byte, followed by
// two NULs; null when out of memory. Release with free().
char* TlReadText(FILE* file);
