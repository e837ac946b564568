// SPDX-License-Identifier: MIT
// Why a serial port could not be opened, in words for its error line.
#pragma once

#include <string>

// Called after the device could not be opened on path: the port is locked
// by another program, the system's reason it cannot be opened ("No such
// file or directory", "Permission denied"), or no device answered on it.
std::string PortFailureReason(const char* path);

// The system's reason (errno) the port cannot be opened now, 0 when it can.
int PortOpenError(const char* path);

// A port that is not there yet, or that the user may not open yet (no udev
// rule gives it to the seat's user): one to wait for in the user's session.
// Any other failure has nothing to wait for.
bool PortMayBecomeUsable(int error);
