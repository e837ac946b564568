// SPDX-License-Identifier: MIT
// The keys of a device section of a configuration file, each with the
// place in the record its value lives in, in the order the writer puts
// them. The reader and the writer both walk this one list, so that a key
// cannot be read without being written, or written without being read.
#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "tlconfig.h"

struct TlDeviceKey {
    std::string key;     // "AXIS_MAP_HRZ_DFLT", "BUTTON_3_USER", ...
    // Where the value lives; its type says how it is written.
    std::variant<TlAxisMap*, TlMotionMap*, TlButtonMap*, TlNullRegion*, std::span<float>> value;
    const char* before;  // what the writer puts before the key's line: comments, blank lines
};

// The keys of device d's section of record c (the samples, control points
// and curves that follow them are read and written apart).
std::vector<TlDeviceKey> TlDeviceKeys(TlConfig* c, int d);
