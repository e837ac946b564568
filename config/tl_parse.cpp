// SPDX-License-Identifier: MIT
#include "tltoken.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Space(char c)
{
    // The cast keeps a negative char from reaching isspace, where it would be undefined behaviour.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char* SkipSpace(char* p)
{
    while (*p && Space(*p))
        p++;
    return p;
}

char* SkipSpaceAndCommas(char* p)
{
    while (*p && (Space(*p) || *p == ','))
        p++;
    return p;
}

// To the start of the next line; never past the text's terminator.
char* NextLine(char* p)
{
    while (*p && *p != '\n')
        p++;
    // At the terminator it returns the terminator itself, so scanning loops end by seeing *p == 0.
    return *p ? p + 1 : p;
}

// Does the header name at p match the section? It must be followed by
// "]", "," or white space.
bool NameMatches(const char* p, const char* section)
{
    size_t n = strlen(section);
    // Section "DEVICE" matches "[DEVICE]" and "[DEVICE, K210]" but not "[DEVICES]".
    return strncmp(p, section, n) == 0 && (p[n] == ']' || p[n] == ',' || Space(p[n]));
}

// The header is upper-cased in place, which changes the text for later searches, so a section name
// containing lower case never matches. Each comma-separated name is tried in turn.
bool HeaderNames(char* header, const char* section)
{
    for (char* q = header + 1; *q && *q != ']' && *q != '\n'; q++)
        *q = static_cast<char>(std::toupper(static_cast<unsigned char>(*q)));
    char* q = header + 1;
    for (;;) {
        while (*q == ' ' || *q == '\t')
            q++;
        if (NameMatches(q, section))
            return true;
        while (*q && *q != ',' && *q != ']' && *q != '\n')
            q++;
        // A header without ']' ends at the newline, and its last name is still tried before this
        // stops.
        if (*q != ',')
            return false;
        q++;
    }
}

// The end of the stretch up to the next unescaped "," or "}".
char* ItemEnd(char* p)
{
    // A backslash skips the next character, so "a\,b" stays one item; a trailing lone backslash is
    // taken as a plain character.
    while (*p && *p != ',' && *p != '}') {
        if (*p == '\\' && p[1])
            p++;
        p++;
    }
    return p;
}

char* Copy(const char* from, size_t n)
{
    char* s = static_cast<char*>(malloc(n + 1));
    if (s) {
        memcpy(s, from, n);
        s[n] = '\0';
    }
    return s;
}

size_t Trimmed(const char* start, const char* end)
{
    // Only the end is trimmed; callers skip leading white space before calling.
    while (end > start && Space(end[-1]))
        end--;
    return static_cast<size_t>(end - start);
}

// The number of inner lists of a list of lists starting at p (a "{").
int CountLists(char* p)
{
    int count = 0;
    while (*p == '{') {
        p++;
        while (*p && *p != '}') {
            if (*p == '\\' && p[1])
                p++;
            p++;
        }
        // "{a},{b}" counts 2. A list whose '}' never comes is still counted, running to the end of
        // the text.
        if (!*p)
            return count + 1;  // never closed: ends at the end of the text
        count++;
        p = SkipSpace(p + 1);
        if (*p == ',')
            p = SkipSpace(p + 1);
    }
    return count;
}

// Counts the non-empty items of the list that starts at p (after its "{").
int CountItems(char* p)
{
    // Blank items are not counted: "a, ,b}" gives 2. ReadList's SkipSpaceAndCommas passes over the
    // same blanks, so both agree.
    int n = 0;
    for (;;) {
        char* end = ItemEnd(p);
        bool blank = true;
        for (char* q = p; q < end; q++)
            if (!Space(*q))
                blank = false;
        if (!blank)
            n++;
        if (*end != ',')
            return n;
        p = end + 1;
    }
}

// Reads one list: from p (at or before its "{"), returns the position after
// its "}" and what follows; null when out of memory.
char* ReadList(char* p, TlTokenList* list)
{
    p = SkipSpaceAndCommas(p);
    if (*p == '{')
        p++;
    p = SkipSpaceAndCommas(p);
    list->numItems = CountItems(p);
    // A list with no items keeps items null and numItems 0.
    list->items = list->numItems ? static_cast<char**>(calloc(static_cast<size_t>(list->numItems), sizeof(char*)))
                                 : nullptr;
    if (list->numItems && !list->items)
        return nullptr;
    for (int i = 0; i < list->numItems; i++) {
        p = SkipSpaceAndCommas(p);
        char* end = ItemEnd(p);
        if (!(list->items[i] = Copy(p, Trimmed(p, end))))
            return nullptr;
        p = SkipSpaceAndCommas(end);  // empty items are passed over here
    }
    if (*p == '}')
        p++;
    // The trailing skip also passes the "," between inner lists, leaving p at the next "{".
    return SkipSpaceAndCommas(p);
}

}  // namespace

char* TlReadText(FILE* file)
{
    size_t count = 0;
    int c;
    // Counting stops at EOF or at a 0xFF byte, and fread then reads only that many bytes from the
    // start, so anything from the first 0xFF on is left out. rewind needs a seekable file, which
    // TlOpenText ensures by admitting regular files only.
    while ((c = getc(file)) != EOF && c != 0xFF)
        count++;
    rewind(file);
    char* text = static_cast<char*>(malloc(count + 2));
    if (!text)
        return nullptr;
    size_t got = fread(text, 1, count, file);
    text[got] = '\0';
    // The buffer ends in two zero bytes, since malloc reserved count + 2.
    text[got + 1] = '\0';
    return text;
}

int TlFindSection(const char* section, char** pos, char* text)
{
    // A null or empty section means the whole text, starting from its beginning.
    if (!section || !*section) {
        *pos = text;
        return 1;
    }
    char* p = text;
    for (;;) {
        p = SkipSpace(p);
        if (!*p)
            return 0;
        // A header counts only where '[' begins a line, after any white space. pos lands on the
        // line after the header.
        if (*p == '[' && HeaderNames(p, section)) {
            *pos = NextLine(p);
            return 1;
        }
        p = NextLine(p);
    }
}

int TlFindToken(const char* key, char** pos)
{
    const size_t n = strlen(key);
    char* p = *pos;
    for (;;) {
        p = SkipSpace(p);
        // Any line starting with '[' ends the search, which keeps it inside the current section.
        if (!*p || *p == '[')
            return 0;
        // Lines starting with ';', '{' or '"' are passed over. The key must be followed by '=' or
        // by white space and then '=', so key "KEY" does not match "KEY2=".
        if (*p != ';' && *p != '{' && *p != '"' && strncmp(p, key, n) == 0 && (p[n] == '=' || Space(p[n]))) {
            char* q = SkipSpace(p + n);
            if (*q == '=') {
                *pos = q + 1;
                return 1;
            }
        }
        p = NextLine(p);
    }
}

int TlExtractToken(char* pos, TlTokenValue* value)
{
    *value = TlTokenValue{};
    char* p = SkipSpace(pos);
    // An unbraced value is the rest of the line, trimmed, stored as one list with one item. An
    // empty value returns -1; a failed allocation returns -2 with value cleared.
    if (*p != '{') {
        char* end = p;
        while (*end && *end != '\n')
            end++;
        size_t n = Trimmed(p, end);
        if (n == 0)
            return -1;
        value->lists = static_cast<TlTokenList*>(calloc(1, sizeof(TlTokenList)));
        char** items = static_cast<char**>(calloc(1, sizeof(char*)));
        char* s = Copy(p, n);
        if (!value->lists || !items || !s) {
            free(value->lists);
            free(items);
            free(s);
            *value = TlTokenValue{};
            return -2;
        }
        value->numLists = 1;
        value->lists[0] = {1, items};
        items[0] = s;
        return 0;
    }
    char* open = p;
    p = SkipSpace(p + 1);
    if (*p == '}')
        return -1;
    // "{{a,b},{c}}" is nested and yields two lists; "{a,b}" yields one list, read from the outer
    // brace.
    const bool nested = *p == '{';
    const int count = nested ? CountLists(p) : 1;
    value->lists = static_cast<TlTokenList*>(calloc(static_cast<size_t>(count), sizeof(TlTokenList)));
    if (!value->lists)
        return -2;
    value->numLists = count;
    // For a flat list ReadList starts again at the "{" itself, so it consumes that brace.
    p = nested ? p : open;
    for (int i = 0; i < count; i++) {
        if (!(p = ReadList(p, &value->lists[i]))) {
            TlFreeTokenValue(value);
            return -2;
        }
    }
    // A flat list holding only blank items counts as empty and returns -1.
    if (!nested && value->lists[0].numItems == 0) {
        TlFreeTokenValue(value);
        return -1;
    }
    return value->numLists > 0 ? 0 : -1;
}

void TlToUpper(TlTokenValue* value)
{
    for (int l = 0; l < value->numLists; l++) {
        TlTokenList& list = value->lists[l];
        for (int i = 0; i < list.numItems; i++) {
            char* s = list.items[i];
            size_t n = strlen(s);
            // A quoted item loses its quotes and keeps its case; any other item is upper-cased.
            if (n >= 2 && s[0] == '"' && s[n - 1] == '"') {
                memmove(s, s + 1, n - 2);
                s[n - 2] = '\0';
            } else {
                for (char* c = s; *c; c++)
                    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            }
            char* out = s;
            // Backslash escapes are then removed in both cases, so `"a\,b"` becomes `a,b` and `ab`
            // becomes `AB`.
            for (char* c = s; *c; c++) {
                if (*c == '\\' && c[1])
                    c++;
                *out++ = *c;
            }
            *out = '\0';
        }
    }
}

void TlFreeTokenValue(TlTokenValue* value)
{
    // A zeroed value has numLists 0, so it passes through with only a free of its null lists
    // pointer.
    for (int l = 0; l < value->numLists && value->lists; l++) {
        for (int i = 0; i < value->lists[l].numItems; i++)
            free(value->lists[l].items[i]);
        free(value->lists[l].items);
    }
    free(value->lists);
    *value = TlTokenValue{};
}

// The key is looked for only up to the next line starting with '['. A missing section or key
// leaves value cleared and returns 0.
int TlGetToken(const char* key, const char* section, char* text, TlTokenValue* value)
{
    char* pos = text;
    if (!TlFindSection(section, &pos, text)) {
        TlFreeTokenValue(value);
        return 0;
    }
    return TlGetTokenAt(key, pos, value);
}

int TlGetTokenAt(const char* key, char* pos, TlTokenValue* value)
{
    // The old contents are freed first, so value must be zeroed or hold an earlier result before
    // the first call.
    TlFreeTokenValue(value);
    if (!TlFindToken(key, &pos) || TlExtractToken(pos, value) != 0) {
        TlFreeTokenValue(value);
        return 0;
    }
    TlToUpper(value);
    // A result whose first list is empty is rejected, so on success lists[0].items[0] always
    // exists.
    if (value->numLists < 1 || value->lists[0].numItems < 1) {
        TlFreeTokenValue(value);
        return 0;
    }
    return 1;
}

namespace {

// The file's format version: from [VERSION], or a bare VERSION before any
// header (only 4.0 is known there).
int CheckVersion(char* text)
{
    TlTokenValue v{};
    float version;
    if (TlGetToken("VERSION", "VERSION", text, &v)) {
        version = strtof(v.lists[0].items[0], nullptr);
    } else if (TlGetToken("VERSION", nullptr, text, &v)) {
        // A bare VERSION of 4.0 yields 4.0, and any other bare value yields 0; both end as
        // TL_VERSION_OLD.
        version = strtof(v.lists[0].items[0], nullptr) == 4.0f ? 4.0f : 0.0f;
    } else {
        return TL_NO_VERSION;
    }
    TlFreeTokenValue(&v);
    if (version < 5.0f)
        return TL_VERSION_OLD;
    if (version > 5.1f)
        return TL_VERSION_NEW;
    // Versions 5.0 and 5.1 are accepted; a value in between such as 5.05 gives TL_VERSION_BAD.
    if (version != 5.0f && version != 5.1f)
        return TL_VERSION_BAD;
    return TL_FOUND;
}

}  // namespace

FILE* TlOpenText(const char* path)
{
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    FILE* file = nullptr;
    // Only regular files are kept, and clearing the status flags then drops O_NONBLOCK so that
    // later reads block as usual. FIFOs, directories and devices are closed and yield null.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0)
        file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

// Each call opens, reads and version-checks the whole file. A version failure returns its code and
// leaves value untouched. On TL_FOUND the caller owns value and frees it with TlFreeTokenValue.
int TlGetSingleToken(const char* key, const char* section, const char* path, TlTokenValue* value)
{
    FILE* file = TlOpenText(path);
    if (!file)
        return TL_CANNOT_OPEN;
    char* text = TlReadText(file);
    fclose(file);
    if (!text)
        return TL_NO_MEMORY;
    int rc = CheckVersion(text);
    if (rc == TL_FOUND)
        rc = TlGetToken(key, section, text, value) ? TL_FOUND : TL_KEY_NOT_FOUND;
    free(text);
    return rc;
}
