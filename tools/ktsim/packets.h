// SPDX-License-Identifier: MIT
// The bytes a simulated Kinetrope sends: packets with their escapes, the
// answers to the host's queries, and the models it can play.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ktsim {

enum class Family { A, B, Silent };

// How a family A model lays its buttons into the raw button word.
enum class ButtonRule { K520, NineButtons, EightButtons, K310 };

struct Model {
    std::string_view name;
    Family family;
    int firmwareMinor;  // family A: selects the model on the host side
    int buttons;        // buttons a script may press, numbered from 1
    ButtonRule rule;
    bool rightHanded;   // K520 handedness switch at power-up
};

// The models ktsim can play; nullptr for an unknown name.
const Model* FindModel(std::string_view name);
std::vector<std::string_view> ModelNames();

// A packet as it goes on the line: bytes 0x11, 0x13, 0x0D and "^" inside it
// escaped, then the carriage return.
std::string Packet(std::string_view body);

// "D": period in milliseconds and six signed axes.
std::string MotionPacket(const std::array<int, 6>& axes, int periodMs);

// Button packets for a set of pressed buttons (bit n-1 for button n).
std::string K520ButtonPacket(uint32_t pressed, bool rightHanded);
std::string FamilyAButtonPacket(const Model& model, uint32_t pressed);

// Answers to queries.
std::vector<std::string> K520Identification(bool rightHanded);
std::string FirmwareReply(const Model& model);
std::string PowerUpText(const Model& model);

}  // namespace ktsim
