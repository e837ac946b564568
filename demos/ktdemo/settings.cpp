// SPDX-License-Identifier: MIT
#include "settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sysroot.h"

// Holds the global settings and applies the command line to them from option tables. Switches
// store a fixed value; other options read the following argument as an int, a float or a word. The
// same tables produce the usage text, so an option added to a table is both parsed and listed.
// DefaultSettings only adds the shipped scene's path to the record's defaults.
Settings Gflags;

namespace {

constexpr std::string_view kDefaultScene = "/etc/Qorvane/demos/data/shapes.dat";

template <size_t N>
void CopyText(char (&to)[N], const char* from)
{
    // snprintf cuts the text to N - 1 characters and always ends it with a terminator.
    snprintf(to, N, "%s", from);
}

// A value read as "%s" reads it: its first word, cut to the field.
template <size_t N>
void ReadWord(char (&to)[N], const char* from)
{
    while (*from && isspace(static_cast<unsigned char>(*from)))
        from++;
    size_t n = 0;
    while (from[n] && !isspace(static_cast<unsigned char>(from[n])))
        n++;
    // An empty or all-space value leaves the field as it was; for example "  a.dat b" gives
    // "a.dat".
    if (n > 0)
        snprintf(to, N, "%.*s", static_cast<int>(std::min(n, N - 1)), from);
}

struct Switch {
    const char* option;
    int Settings::*field;
    int value;
};
// Several switches may set one field, and the last one on the command line wins.
constexpr Switch kSwitches[] = {
    {"-wireframe", &Settings::wireframe, 1},       {"-shaded", &Settings::wireframe, 0},
    {"-cull", &Settings::cullBackFaces, 1},        {"-nocull", &Settings::cullBackFaces, 0},
    {"-lit", &Settings::lighting, 1},              {"-unlit", &Settings::lighting, 0},
    {"-smooth", &Settings::smoothShading, 1},      {"-flat", &Settings::smoothShading, 0},
    {"-keepinview", &Settings::keepInView, 1},     {"-nokeepinview", &Settings::keepInView, 0},
    {"-beep", &Settings::beep, 1},                 {"-quiet", &Settings::beep, 0},
    {"-invertnorm", &Settings::invertNormals, 1},  {"-stdnorm", &Settings::invertNormals, 0},
    {"-smoothnorm", &Settings::smoothNormals, 1},  {"-flatnorm", &Settings::smoothNormals, 0},
    {"-reverseorder", &Settings::reverseOrder, 1}, {"-stdorder", &Settings::reverseOrder, 0},
    {"-object", &Settings::motionMode, 0},         {"-eyepoint", &Settings::motionMode, 1},
    {"-dxf", &Settings::fileType, FILE_DXF},       {"-jndv1", &Settings::fileType, FILE_JNDV1},
    {"-jndv2", &Settings::fileType, FILE_JNDV2},   {"-less", &Settings::depthFunction, 0},
    {"-lequal", &Settings::depthFunction, 1},      {"-gequal", &Settings::depthFunction, 2},
    {"-greater", &Settings::depthFunction, 3},     {"-fastantia", &Settings::antialias, 1},
    {"-niceantia", &Settings::antialias, 2},       {"-noantia", &Settings::antialias, 0},
    {"-3dfx", &Settings::width, 640},              {"-3dfx", &Settings::height, 480},
};

struct IntOption {
    const char* option;
    int Settings::*field;
};
constexpr IntOption kIntOptions[] = {
    {"-selobject", &Settings::selectedObject}, {"-width", &Settings::width}, {"-height", &Settings::height}};

struct FloatOption {
    const char* option;
    float Settings::*field;
};
constexpr FloatOption kFloatOptions[] = {
    {"-fov", &Settings::fov}, {"-znear", &Settings::zNear}, {"-zfar", &Settings::zFar}};

// An option with a value; false when the argument is none of them.
bool ValueOption(std::string_view arg, const char* value)
{
    for (const IntOption& o : kIntOptions)
        if (arg == o.option) {
            // An sscanf that finds no number leaves the field unchanged.
            if (value)
                sscanf(value, "%d", &(Gflags.*o.field));
            return true;
        }
    for (const FloatOption& o : kFloatOptions)
        if (arg == o.option) {
            if (value)
                sscanf(value, "%f", &(Gflags.*o.field));
            return true;
        }
    if (arg == "-file" || arg == "-name") {
        if (value) {
            if (arg == "-file")
                ReadWord(Gflags.fileName, value);
            else
                ReadWord(Gflags.name, value);
        }
        return true;
    }
    return false;
}

}  // namespace

Settings DefaultSettings()
{
    Settings s;
    CopyText(s.fileName, qrv::SysPath(kDefaultScene).c_str());
    return s;
}

std::string UsageText(const char* program)
{
    std::string text = std::string("Usage: ") + program + " [<scene file>] [option...]\nOptions:";
    std::string_view last;
    for (const Switch& s : kSwitches) {
        // Entries with the same option next to each other are listed once; the comparison is by
        // text, and last starts empty.
        if (s.option != last)
            text += std::string(" ") + s.option;
        last = s.option;
    }
    text += "\n        ";
    for (const IntOption& o : kIntOptions)
        text += std::string(" ") + o.option + " <n>";
    for (const FloatOption& o : kFloatOptions)
        text += std::string(" ") + o.option + " <x>";
    return text + " -file <path> -name <text>\n";
}

void ParseCommandLine(int argc, const char* const* argv)
{
    // Only a sole non-option argument is a file name; among other arguments a bare name matches
    // nothing and is ignored, so -file is needed there.
    if (argc == 2 && argv[1][0] != '-') {
        CopyText(Gflags.fileName, argv[1]);
        return;
    }
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // The argument after a value option is always taken as its value, even when it starts with
        // '-': "-width -wireframe" leaves width unchanged, because sscanf fails, and skips the
        // switch.
        if (ValueOption(arg, value)) {
            if (value)
                i++;
            continue;
        }
        // There is no break, so every entry with this option is applied; -3dfx relies on this to
        // set both width and height.
        for (const Switch& s : kSwitches)
            if (arg == s.option)
                Gflags.*s.field = s.value;
    }
}
