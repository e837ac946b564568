// SPDX-License-Identifier: MIT
// The version the panel shows, and the title texts that carry it.
#pragma once

#include <string>

#include "qrvversion.h"

inline constexpr int UI_VERSION[3] = {kVersionMajor, kVersionMinor, kVersionRelease};

// A title text (10, 11) with its first three "%d" filled with the version
// numbers (9, 2, 17); any other character stays as it is. The texts come from
// resources that whoever reaches the display can set, so they are never
// used as a printf format.
std::string UdUi_versionTitle(const char* format);
