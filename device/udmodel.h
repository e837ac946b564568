// SPDX-License-Identifier: MIT
// One record per device model: what the daemon, the panel and the line
// tools know of a model. Code that differs by model reads these fields
// rather than testing the device type or the model's name; a new model is
// a new row here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "uddev.h"

// The configuration's device sections, numbered as the configuration
// numbers them (the daemon core checks that they agree).
enum : int { UD_CLASS_K520XTR = 1, UD_CLASS_K210 = 2, UD_CLASS_K310 = 3 };

// The sections as the panel offers them (its Demo screen), by name.
struct UdDevClass {
    int id;
    const char* name;
};
inline constexpr UdDevClass kUdDevClasses[] = {
    {UD_CLASS_K210, "K210"}, {UD_CLASS_K310, "K310"}, {UD_CLASS_K520XTR, "K520 XTR"}};

// How the family's parser lays a button packet's bits out in the button
// word: bit n for button n (family A), after the raw bits the models use.
enum class UdButtonLayout {
    FamilyB,       // the K520's own parser (buttons 11 and 12 in bits 30 and 31)
    NineButtons,   // family A: 1 to 7, 8 and 9 from raw bits 11 and 12
    EightButtons,  // family A: 1 to 7, 8 from raw bit 12
    LeftRight,     // family A: L and R as buttons 1 and 2, the pick button as 0
};

// What an application asking for the firmware version is told.
enum class UdFirmwareReply {
    FirmwareText,  // the firmware's own reply, as the device gave it
    VersionText,   // "HvFirmware version <major>.<minor> created on"
};

// The line tools' test screen: the header after the axes, and which
// button word bits it marks as which of its checks.
struct UdDevTestLayout {
    std::string_view header;  // after " Per   Tx    Ty    Tz    Rx    Ry    Rz"
    int checks;               // axes and buttons
};

struct UdDevModel {
    std::string_view name;  // UdDevInfo::model once identified
    int type;               // UdDevInfo::type
    int configClass;        // the configuration section the model's buttons use
    int numButtons;         // UdDevInfo::numButtons
    int faces;              // the panel's twelve button faces the model has, from the first
    UdButtonLayout layout;
    UdFirmwareReply firmwareReply;
    UdDevTestLayout test;
    // The model's full name where the device layer's is only the family's
    // (the K520 XTR's identification line names it); empty: the name above.
    std::string_view fullName = {};
};

// Every model the device layer reports, and the record for a device not
// (yet) known, last.
std::span<const UdDevModel> UdDevModels();
// The record of a device: by its model name, else the first of its type,
// else the unknown device's (no device yet included).
const UdDevModel& UdDevModelOf(const UdDevInfo& info);
// The record of a model name the device layer gives; the unknown device's
// for any other.
const UdDevModel& UdDevModelNamed(std::string_view name);
