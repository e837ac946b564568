// SPDX-License-Identifier: MIT
// The configuration writer.
#pragma once

#include <cstdio>
#include <string>

#include "tlconfig.h"

// Writes the record as a format 5.1 file (and marks it 5.1). 0; -1 for no
// record; -2 for a record of format 4 or older; -3 when the file cannot be
// written and -7 when its owner could not be kept, in which case any file
// already at the path is left as it was (see TlSaveFile).
int TlWriteConfigFile(TlConfig* config, const char* path);

// The text TlWriteConfigFile writes.
int TlConfigText(TlConfig* config, std::string& out);

// " ON" or "OFF", so that flag columns line up.
const char* TlOnOff(int flag);
