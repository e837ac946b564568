// SPDX-License-Identifier: MIT
// What the device's evdev devices carry, worked out from the event the daemon
// delivers to X applications: the joystick's axis ranges and frames, which
// buttons reach it, and the scroll device's wheel steps. No kernel and no
// descriptor here (daemon/evdevout.cpp writes the frames).
#pragma once

#include <array>
#include <cstdint>
#include <linux/input-event-codes.h>
#include <string>

#include "tlconfig.h"
#include "uddev.h"

inline constexpr std::array<uint16_t, 6> kEvdevAxisCodes = {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ};
// Application buttons 1 to 12 are BTN_TRIGGER to BTN_BASE6, the codes that
// make udev call the device a joystick.
inline constexpr int kEvdevButtons = BTN_BASE6 - BTN_TRIGGER + 1;
// A legacy wheel click is this many high-resolution units.
inline constexpr int32_t kEvdevHiResPerClick = 120;

// The largest magnitude each axis can reach after the shaping of the
// configuration in force: the joystick's range is -range..range.
using EvdevRanges = std::array<int32_t, 6>;

struct EvdevInput {
    uint16_t type;
    uint16_t code;
    int32_t value;
};

// One frame: its events, the last a SYN_REPORT; count 0 when there is nothing to write.
struct EvdevFrame {
    std::array<EvdevInput, 8> events;
    int count;
};

// The high-resolution wheel units not yet written (a fraction of one) and
// those not yet worth a legacy click, vertical [0] and horizontal [1].
struct EvdevScroll {
    std::array<int64_t, 2> fraction;
    std::array<int32_t, 2> hiRes;
};

// The device's name for its evdev devices: its model ("Kinetrope K520 XTR",
// "Kinetrope K210A", ...).
std::string EvdevDeviceName(const UdDevInfo& info);

// The ranges under the configuration and device class (shaping.config,
// shaping.deviceClass). At least 1, so that every axis has a range.
EvdevRanges EvdevAxisRanges(const TlConfig& config, int deviceClass);

// The joystick's frame for an event as the X road delivers it: the six
// shaped values for motion (all 0 for rest), within the ranges; a key for a
// button by the number the application receives (1 = BTN_TRIGGER); nothing
// for other kinds or numbers beyond the twelve.
EvdevFrame EvdevJoystickFrame(const UdEvent& ev, const EvdevRanges& ranges);

// The scroll device's frame for the same event: forward and backward
// translation (TZ) scroll vertically, left and right (TX) horizontally, at a
// rate proportional to the shaped value (so to the sensitivity in force) and
// to the period the packet covers. A rest event drops the fractions and
// writes nothing.
EvdevFrame EvdevScrollFrame(EvdevScroll& scroll, const UdEvent& ev);
