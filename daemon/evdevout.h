// SPDX-License-Identifier: MIT
// The device's evdev devices ("-evdev": a joystick of six axes and the
// buttons; "-evdev-scroll": a pointer whose wheels the ball turns), made
// through uinput while the device is there, so that every application of
// the desktop can read the device, on X or Wayland. Without either option
// nothing here does anything.
#pragma once

#include "uddev.h"

// The uinput node, under $QRV_SYSROOT: tests point it elsewhere.
inline constexpr const char* kUinputPath = "/dev/uinput";

// Started as root: opens uinput for each device asked for and keeps the
// descriptors, to make the devices with after root is given up. Called
// before the start-up takes the user's identity; nothing when not root.
void EvdevKeepUinput();

// The device is identified (at start-up or found again): makes the devices,
// named after its model, with the ranges of the configuration in force.
// Without access to uinput it says once what grants it and leaves the X
// road as it is.
void EvdevDeviceFound(const UdDevInfo& info);

// The device is lost: its evdev devices go. (When the daemon ends, the
// kernel removes them with the descriptors.)
void EvdevDeviceLost();

// An event the daemon delivers to X applications, shaped: motion and rest
// to both devices, a button to the joystick. A configuration whose ranges
// differ from the joystick's makes it anew.
void EvdevSend(const UdEvent* ev);
