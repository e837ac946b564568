// SPDX-License-Identifier: MIT
// Reading a DXF file group by group: a line with the group code, then a
// line with the value, whose kind follows from the code.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dxf.h"

namespace {

// Ranges of codes and their kinds; codes below the first range are text.
struct CodeRange {
    int first, last;
    DxfValue kind;
};
constexpr CodeRange kCodeKinds[] = {
    {10, 59, DxfValue::Float},     {60, 79, DxfValue::Int},       {140, 147, DxfValue::Float},
    {170, 175, DxfValue::Int},     {210, 239, DxfValue::Float},   {999, 999, DxfValue::Comment},
    {1010, 1059, DxfValue::Float}, {1060, 1079, DxfValue::Int},
};

bool ParseInt(const char* s, int& out)
{
    char* end;
    errno = 0;
    const long v = strtol(s, &end, 10);
    if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const char* s, float& out)
{
    char* end;
    out = strtof(s, &end);
    return end != s;
}

// Trailing white space and control characters go.
void TrimEnd(char* s)
{
    size_t n = strlen(s);
    while (n > 0 && (static_cast<unsigned char>(s[n - 1]) <= ' ' || s[n - 1] == 0x7f))
        s[--n] = '\0';
}

}  // namespace

DxfValue DxfValueKind(int code)
{
    for (const CodeRange& r : kCodeKinds)
        if (code >= r.first && code <= r.last)
            return r.kind;
    return DxfValue::Text;
}

bool DxfGroup::Is(int c, const char* value) const
{
    return code == c && kind == DxfValue::Text && strcmp(text, value) == 0;
}

DxfLineReader::DxfLineReader(const char* fileName) : file_(fopen(fileName, "r")) {}

DxfLineReader::~DxfLineReader()
{
    if (file_)
        fclose(file_);
}

bool DxfLineReader::Next(char (&line)[kDxfLineMax + 1])
{
    size_t n = 0;
    int c;
    while ((c = getc_unlocked(file_)) != EOF && c != '\n')
        if (n < kDxfLineMax)
            line[n++] = static_cast<char>(c);
    line[n] = '\0';
    return c != EOF || n > 0;
}

int ReadGroup(DxfLineReader& in, DxfGroup& group)
{
    char line[kDxfLineMax + 1];
    if (!in.Next(line) || !ParseInt(line, group.code))
        return 0;
    group.kind = DxfValueKind(group.code);
    if (!in.Next(group.text))
        return 0;
    switch (group.kind) {
    case DxfValue::Text: TrimEnd(group.text); return 1;
    case DxfValue::Comment: return 1;
    case DxfValue::Float: return ParseFloat(group.text, group.f) ? 1 : 0;
    case DxfValue::Int: return ParseInt(group.text, group.i) ? 1 : 0;
    }
    return 0;
}
