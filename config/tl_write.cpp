// SPDX-License-Identifier: MIT
// Writing a configuration record as a format 5.1 file that a person can read
// and edit. The text is built whole, then saved by TlSaveFile, so that a
// failed save never leaves a truncated file in place of the user's settings.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tlconfig.h"
#include "tldevkeys.h"
#include "tlsave.h"
#include "tlwrite.h"

namespace {

// The format attribute lets GCC and Clang check each call's arguments against its format string.
void Add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string& out, const char* format, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, format);
    // Text under 512 bytes is appended directly. Longer text is formatted again into a string of
    // the length vsnprintf reported, and va_start is called again because the first pass used up
    // the arguments. A negative result appends nothing.
    int n = vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < static_cast<int>(sizeof buf)) {
        out.append(buf, static_cast<size_t>(std::max(n, 0)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, format);
    vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    big.pop_back();
    out += big;
}

void String(std::string& out, const char* s)
{
    out += '"';
    for (const char* p = s ? s : ""; *p; p++) {
        if (strchr("\",[\\]{}", *p))
            out += '\\';
        out += *p;
    }
    out += '"';
}

void Header(std::string& out)
{
    // The year comes from UTC. The ctime_r stamp is local time and already ends in a newline,
    // which is why the format adds none.
    time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    const int year = utc.tm_year + 1900;
    out += ";\n";
    Add(out, "; Configuration file by Dorvell, (C) %04d-%04d\n", year, year + 1);
    out += ";\n";
    char stamp[64];
    ctime_r(&now, stamp);
    Add(out, "; This file created by TlWriteConfigFile on: %s", stamp);
    out += ";\n\n";
}

void VersionSection(std::string& out, const TlConfig* c)
{
    out += "[VERSION]\n";
    // TlConfigText sets the record to 5.1 before this runs, so the file always says 5.1.
    Add(out, "VERSION = %d.%d\n", c->versionMajor, c->versionMinor);
    Add(out, "APPLICATION_NUMBER = %d.%d\n", c->appNumberMajor, c->appNumberMinor);
    Add(out, "FILE_REVISION_NUMBER = %d.%d\n\n", c->fileRevisionMajor, c->fileRevisionMinor);
}

const char* Name(const char* const* names, int count, int index)
{
    // An index outside the table is written as UNDEFINED.
    return index >= 0 && index < count ? names[index] : "UNDEFINED";
}

void IdentificationSection(std::string& out, const TlConfig* c)
{
    out += "[IDENTIFICATION]\nAPPLICATION_NAME = ";
    String(out, c->appName);
    Add(out, "\nOWNER = %s\n", Name(tlOwnerNames, 3, c->owner));
    Add(out, "PLATFORM = %s\n", Name(tlPlatformNames, 4, c->platform));
    Add(out, "LEVEL = %s\n", Name(tlLevelNames, 3, c->level));
    Add(out, "ORIENTATION = %s\n", Name(tlOrientationNames, 2, c->orientation));
    out += "DRIVER_TYPE = ";
    String(out, c->driverType);
    out += "\n\n";
}

void ConfigurationSection(std::string& out, const TlConfig* c)
{
    out += "[CONFIGURATION]\n";
    Add(out, "HIDE_FILE = %s\n", c->hideFile ? "TRUE" : "FALSE");
    out += "EXECUTABLES = {";
    for (int i = 0; i < c->numExecutables; i++) {
        out += i ? ", " : " ";
        String(out, c->executables[i]);
    }
    out += " }\n";

    // The COPY_FILES entries go two to a line: the first starts a new line, odd ones follow after
    // ", ", and the other even ones start a new line. For example, three files give f0, f1 on one
    // line and f2 on the next.
    out += "COPY_FILES =\n   {";
    for (int i = 0; i < c->numCopyFiles; i++) {
        out += i == 0 ? "\n   " : i % 2 ? ", " : ",\n   ";
        String(out, c->copyFiles[i]);
    }
    out += "\n   }\n\n";

    out += "COMMAND_LINE = ";
    String(out, c->commandLine ? c->commandLine : "");
    out += "\n";

    out += "CUSTOM =\n   {\n";
    // Each CUSTOM list goes on its own line. Every list but the last is followed by a comma.
    for (int l = 0; l < c->numCustom; l++) {
        out += "   {";
        for (int i = 0; i < c->custom[l].numItems; i++) {
            out += i ? ", " : " ";
            String(out, c->custom[l].items[i]);
        }
        out += l + 1 < c->numCustom ? " },\n" : " }\n";
    }
    out += "   }\n\n";

    Add(out, "SHOW_INSTRUCTIONS = %s\n", Name(tlTrivialNames, 3, c->showInstructions));
    out += "INSTRUCTIONS =\n   {\n";
    for (int i = 0; i < c->numInstructions; i++) {
        out += "   ";
        String(out, c->instructions[i]);
        out += i + 1 < c->numInstructions ? ",\n" : "\n";
    }
    out += "   }\n\n";
}

void Flags(std::string& out, uint32_t bits, int first, int count, const char* separator)
{
    // Writes `count` bits starting at `first`, each as TlOnOff. For example, bits 5, first 0 and
    // count 3 give " ON, OFF,  ON".
    for (int i = 0; i < count; i++) {
        if (i)
            out += separator;
        out += TlOnOff(static_cast<int>((bits >> (first + i)) & 1u));
    }
}

void BitField(std::string& out, const char* name, uint32_t bits)
{
    // Writes the 32 bits in four lines of eight. The 19 spaces line each continuation up under the
    // first flag.
    Add(out, "%s = { ", name);
    for (int line = 0; line < 4; line++) {
        if (line)
            out += std::string(19, ' ');
        Flags(out, bits, line * 8, 8, ", ");
        out += line < 3 ? ",\n" : " }\n";
    }
    out += "\n";
}

void Functions(std::string& out, const char* key, int count, const TlFunctionEntry* entries, int type)
{
    Add(out, "%s =\n   {", key);
    for (int i = 0; i < count; i++) {
        const TlFunctionEntry& e = entries[i];
        if (i)
            out += ",";
        // The name is written bare and the label quoted. A mask is written in hex with a 0x
        // prefix, so 31 becomes 0x1f, which the reader's base-16 parse accepts.
        Add(out, "\n   { %s, ", e.name);
        String(out, e.label);
        if (type == TL_TYPE_MASK)
            Add(out, ", 0x%x }", e.mask);
        else if (type == TL_TYPE_NUMBER)
            Add(out, ", %d }", e.number);
        else {
            out += ", ";
            String(out, e.keys);
            out += " }";
        }
    }
    out += "\n   }\n\n";
}

void TuningSection(std::string& out, const TlConfig* c)
{
    out += "[TUNING]\n; Motion Labels\n";
    for (int n = 0; n < TL_NUM_AXES; n++) {
        Add(out, "MOTION_LABEL_%d_POS = ", n + 1);
        String(out, c->motionLabelPos[n]);
        Add(out, "\nMOTION_LABEL_%d_NEG = ", n + 1);
        String(out, c->motionLabelNeg[n]);
        out += "\n";
    }
    out += "\n; Application Minimum and Maximum values\n";
    for (int n = 0; n < TL_NUM_AXES; n++)
        Add(out, "APP_MIN_%d = %.2f\nAPP_MAX_%d = %.2f\n", n + 1, static_cast<double>(c->appMin[n]), n + 1,
            static_cast<double>(c->appMax[n]));
    out += "\n; High Pass Filters and Axis Filters\n";
    out += "; { high axis, high trans, high rot, tran on, rot on, x, y, z, r, u, v }\n";
    static const char* const kMasks[6] = {"HPFM_BEG_DFLT", "HPFM_INT_DFLT", "HPFM_EXP_DFLT",
                                          "HPFM_BEG_USER", "HPFM_INT_USER", "HPFM_EXP_USER"};
    for (int i = 0; i < 6; i++) {
        if (i == 3)
            out += "\n";
        Add(out, "%s = { ", kMasks[i]);
        Flags(out, static_cast<uint32_t>(c->highPassMask[i]), 0, 11, ", ");
        out += " }\n";
    }
    out += "\n; Custom Bit Fields\n";
    BitField(out, "BIT_FIELD_DFLT", c->bitFieldDflt);
    BitField(out, "BIT_FIELD_USER", c->bitFieldUser);
    out += "; Button Functions\n";
    Functions(out, "BUTTON_MASKS", c->numButtonMasks, c->buttonMasks, TL_TYPE_MASK);
    Functions(out, "BUTTON_NUMBERS", c->numButtonNumbers, c->buttonNumbers, TL_TYPE_NUMBER);
    Functions(out, "BUTTON_CHARACTERS", c->numButtonCharacters, c->buttonCharacters, TL_TYPE_CHARACTERS);
}

// The bare name of the function a map refers to, or null when there is none.
const char* FunctionName(const TlConfig* c, int type, int index)
{
    // Type 0 to 2 picks the table in the same order the reader's FindFunction reports. Any type or
    // index out of range gives null.
    const int counts[3] = {c->numButtonMasks, c->numButtonNumbers, c->numButtonCharacters};
    const TlFunctionEntry* tables[3] = {c->buttonMasks, c->buttonNumbers, c->buttonCharacters};
    if (type < 0 || type > 2 || index < 0 || index >= counts[type])
        return nullptr;
    return tables[type][index].name;
}

void MotionMapLine(std::string& out, const char* key, const TlMotionMap& m, const TlConfig* c)
{
    const double a = m.percentA, b = m.percentB, rate = m.rate;
    // Outside the function types, a map is written as UNDEFINED when its type is undefined and as
    // AXIS otherwise.
    if (m.type < TL_TYPE_MASK || m.type > TL_TYPE_CHARACTERS) {
        Add(out, "%s = %s\n", key, m.type == TL_TYPE_UNDEFINED ? "UNDEFINED" : "AXIS");
        return;
    }
    const char* f = FunctionName(c, m.type, m.index);
    // A map whose function cannot be found, or whose mode is outside 0 to 3, is written as
    // UNDEFINED.
    if (!f || m.mode < 0 || m.mode > 3) {
        Add(out, "%s = UNDEFINED\n", key);
        return;
    }
    // Each mode is written with exactly the items ReadMotionMap needs for it, and the default case
    // covers REPEAT_CONSTANT.
    switch (m.mode) {
    case TL_MODE_HOLD:
    case TL_MODE_SINGLE: Add(out, "%s = { %s, %s, %.2f, %.2f }\n", key, f, tlModeNames[m.mode], a, b); break;
    case TL_MODE_REPEAT_FEATHERED: Add(out, "%s = { %s, REPEAT_FEATHERED, %.2f }\n", key, f, rate); break;
    default: Add(out, "%s = { %s, REPEAT_CONSTANT, %.2f, %.2f, %.2f }\n", key, f, a, b, rate); break;
    }
}

void ButtonLine(std::string& out, const char* key, const TlButtonMap& b, const TlConfig* c)
{
    const char* f = FunctionName(c, b.type, b.index);
    // Hold and single modes carry no numbers. REPEAT_CONSTANT adds its rate, and any other mode,
    // or a function that cannot be found, is written as UNDEFINED.
    if (!f || (b.mode != TL_MODE_HOLD && b.mode != TL_MODE_SINGLE && b.mode != TL_MODE_REPEAT_CONSTANT))
        Add(out, "%s = UNDEFINED\n", key);
    else if (b.mode == TL_MODE_REPEAT_CONSTANT)
        Add(out, "%s = { %s, REPEAT_CONSTANT, %.2f }\n", key, f, static_cast<double>(b.rate));
    else
        Add(out, "%s = { %s, %s }\n", key, f, tlModeNames[b.mode]);
}

void Numbers(std::string& out, const char* key, const float* values, int count)
{
    // For example, {-0.1, 0, 0, 0.1} gives "KEY = { -0.10, 0.00, 0.00, 0.10 }".
    Add(out, "%s = {", key);
    for (int i = 0; i < count; i++)
        Add(out, "%s %.2f", i ? "," : "", static_cast<double>(values[i]));
    out += " }\n";
}

void DeviceKeyLine(std::string& out, const TlDeviceKey& k, const TlConfig* c)
{
    // The key's `before` text is written ahead of its line.
    out += k.before;
    const char* key = k.key.c_str();
    if (auto* map = std::get_if<TlAxisMap*>(&k.value)) {
        Add(out, "%s = ", key);
        String(out, (*map)->text);
        out += "\n";
    } else if (auto* motion = std::get_if<TlMotionMap*>(&k.value)) {
        MotionMapLine(out, key, **motion, c);
    } else if (auto* button = std::get_if<TlButtonMap*>(&k.value)) {
        ButtonLine(out, key, **button, c);
    } else if (auto* region = std::get_if<TlNullRegion*>(&k.value)) {
        const TlNullRegion& r = **region;
        const float values[4] = {r.negMax, r.negMin, r.posMin, r.posMax};
        Numbers(out, key, values, 4);
    } else {
        const std::span<float> values = std::get<std::span<float>>(k.value);
        Numbers(out, key, values.data(), static_cast<int>(values.size()));
    }
}

void DeviceSection(std::string& out, const TlConfig* c, int d)
{
    // The header always uses the device's own name, so a device read from a KINETROPE section is
    // written back under that name.
    Add(out, "[%s]\n", tlDeviceNames[d]);
    // The key table points into the record; nothing here writes through it.
    for (const TlDeviceKey& k : TlDeviceKeys(const_cast<TlConfig*>(c), d))
        DeviceKeyLine(out, k, c);
    Add(out, "\n; Sampling Frequency\nSAMPLING_FREQUENCY = %d\n\n", c->samplingFrequency[d]);

    for (int k = 0; k < TL_NUM_CURVES; k++) {
        if (!c->controlPointsPresent[d][k])
            continue;
        Add(out, "%s_CP =\n   {", tlCurveNames[k]);
        const auto& cp = c->controlPoints[d][k];
        // Line j holds item j of each of the five rows, which reverses the transposition
        // ReadControlPoints made.
        for (int j = 0; j < TL_CP_ITEMS; j++)
            Add(out, "%s\n   { %.6f, %.6f, %.6f, %.6f, %.6f }", j ? "," : "", static_cast<double>(cp[0][j]),
                static_cast<double>(cp[1][j]), static_cast<double>(cp[2][j]), static_cast<double>(cp[3][j]),
                static_cast<double>(cp[4][j]));
        out += "\n   }\n\n";
    }
    for (int k = 0; k < TL_NUM_CURVES; k++) {
        // Only curves read from the file are written. Defaults the reader built are left out, and
        // the reader builds them again next time.
        if (!c->curvePresent[d][k])
            continue;
        const TlCurve& curve = c->curves[d][k];
        Add(out, "%s =\n   {", tlCurveNames[k]);
        for (int i = 0; i < curve.numPoints; i++)
            Add(out, "%s\n   { %.6f, %.6f }", i ? "," : "", static_cast<double>(curve.points[i].x),
                static_cast<double>(curve.points[i].y));
        out += "\n   }\n\n";
    }
}

}  // namespace

const char* TlOnOff(int flag)
{
    // " ON" is padded to the width of "OFF" so the columns of flags line up.
    return flag ? " ON" : "OFF";
}

int TlConfigText(TlConfig* c, std::string& out)
{
    if (!c)
        return TL_NULL_RECORD;
    // The record itself is set to 5.1 here, which is why it is not const. The text is appended to
    // `out`, which is not cleared first.
    if (c->versionMajor <= 4)
        return TL_OLD_FORMAT;
    c->versionMajor = 5;
    c->versionMinor = 1;
    Header(out);
    VersionSection(out, c);
    IdentificationSection(out, c);
    ConfigurationSection(out, c);
    TuningSection(out, c);
    // Devices not marked present get no section.
    for (int d = 0; d < TL_NUM_DEVICES; d++)
        if (c->devicePresent[d])
            DeviceSection(out, c, d);
    return TL_OK;
}

int TlWriteConfigFile(TlConfig* c, const char* path)
{
    std::string text;
    int rc = TlConfigText(c, text);
    // The text is built in full before TlSaveFile is called, so a record that fails here writes
    // nothing.
    return rc == TL_OK ? TlSaveFile(path, text) : rc;
}
