// SPDX-License-Identifier: MIT
// The two texts the seat's user is read from: logind's records (NAME=value
// lines) and a process's environment (NAME=value entries ended by NUL).
#pragma once

#include <string>
#include <string_view>

// The value of the first NAME=value line of a logind record, "" when it
// has none.
std::string RecordValue(std::string_view record, std::string_view name);

// The value of NAME in a process's environment, "" when it has none.
std::string EnvironmentValue(std::string_view environment, std::string_view name);
