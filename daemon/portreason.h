// SPDX-License-Identifier: MIT
// Why a serial port could not be opened, in words for its error line.
#pragma once

#include <string>

// Called after the device could not be opened on path: the port is locked
// by another program, the system's reason it cannot be opened ("No such
// file or directory", "Permission denied"), or no device answered on it.
std::string PortFailureReason(const char* path);
