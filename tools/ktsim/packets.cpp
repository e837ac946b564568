// SPDX-License-Identifier: MIT
#include "packets.h"

#include <cstdio>

namespace ktsim {

namespace {

constexpr Model kModels[] = {
    {"K520", Family::B, 0, 12, ButtonRule::K520, true},
    {"K520L", Family::B, 0, 12, ButtonRule::K520, false},
    {"K210A", Family::A, 5, 9, ButtonRule::NineButtons, false},
    {"K210B", Family::A, 25, 9, ButtonRule::NineButtons, false},
    {"K310A", Family::A, 35, 2, ButtonRule::K310, false},
    {"K210C", Family::A, 45, 8, ButtonRule::EightButtons, false},
    {"K2XX", Family::A, 55, 8, ButtonRule::EightButtons, false},  // an unknown family A model
    {"K310C", Family::A, 65, 2, ButtonRule::K310, false},
    {"silent", Family::Silent, 0, 0, ButtonRule::K520, false},
};

// Writes the low 16 bits high byte first, so a 16 ms period scaled to 256 gives 0x01 0x00, and -1
// gives 0xFF 0xFF.
void Put16(std::string& s, int value)
{
    s += static_cast<char>((value >> 8) & 0xFF);
    s += static_cast<char>(value & 0xFF);
}

// resize either pads the text with spaces or cuts it to exactly length characters.
std::string Padded(std::string text, size_t length)
{
    text.resize(length, ' ');
    return text;
}

// Raw word bit for family A button n (1-based), by the model's rule.
int FamilyARawBit(ButtonRule rule, int n)
{
    // A K310 has only two buttons: button 1 maps to bit 5 and any other number maps to bit 4.
    if (rule == ButtonRule::K310)
        return n == 1 ? 5 : 4;  // L, R
    if (n <= 4)
        return n - 1;
    // Buttons 5 to 7 skip bits 4 to 7 and land on bits 8 to 10.
    if (n <= 7)
        return n + 3;
    // Button 8 takes bit 11 only under NineButtons; EightButtons, and any other rule, put it on
    // bit 12.
    if (n == 8)
        return rule == ButtonRule::NineButtons ? 11 : 12;
    return 12;  // button 9 of the nine-button models
}

}  // namespace

// Linear search in table order; the pointer refers to the static table, so it stays valid for the
// whole program.
const Model* FindModel(std::string_view name)
{
    for (const Model& m : kModels)
        if (m.name == name)
            return &m;
    return nullptr;
}

std::vector<std::string_view> ModelNames()
{
    std::vector<std::string_view> names;
    for (const Model& m : kModels)
        names.push_back(m.name);
    return names;
}

// Each of 0x11, 0x13, 0x0D and '^' becomes '^' plus a letter, so the final carriage return is the
// only raw 0x0D on the line; the body "A^" becomes "A^^\r".
std::string Packet(std::string_view body)
{
    std::string out;
    out.reserve(body.size() + 4);
    for (char c : body) {
        switch (static_cast<unsigned char>(c)) {
        case 0x11: out += "^Q"; break;
        case 0x13: out += "^S"; break;
        case 0x0D: out += "^M"; break;
        case '^': out += "^^"; break;
        default: out += c;
        }
    }
    out += '\r';
    return out;
}

std::string MotionPacket(const std::array<int, 6>& axes, int periodMs)
{
    std::string body = "D";
    // The period goes out in sixteenths of a millisecond; the script's limit of 4095 ms gives
    // 65520, which still fits in 16 bits.
    Put16(body, periodMs * 16);
    for (int a : axes)
        Put16(body, a);
    return Packet(body);
}

// b2 carries buttons 1 to 6 in bits 0 to 5 and button 7 in 0x80, and b1 carries buttons 8 to 12 in
// bits 0 to 4. Pressing buttons 1 and 7 (pressed 0x41) gives b2 = 0x40|0x01|0x80 = 0xC1. Bits
// above button 12 are ignored.
std::string K520ButtonPacket(uint32_t pressed, bool rightHanded)
{
    unsigned b1 = 0x40 | (rightHanded ? 0x20 : 0), b2 = 0x40;
    for (int n = 1; n <= 12; n++) {
        if (!(pressed & (1u << (n - 1))))
            continue;
        if (n <= 6)
            b2 |= 1u << (n - 1);
        else if (n == 7)
            b2 |= 0x80;
        else if (n <= 10)
            b1 |= 1u << (n - 8);
        else
            b1 |= 1u << (n - 8);  // 11 and 12: bits 3 and 4
    }
    std::string body = ".";
    body += static_cast<char>(b1);
    body += static_cast<char>(b2);
    return Packet(body);
}

// Only the model's own button count is read from pressed. With NineButtons, buttons 5 and 9 give
// raw 0x1100, and Packet escapes its first byte, 0x11, to "^Q".
std::string FamilyAButtonPacket(const Model& model, uint32_t pressed)
{
    int raw = 0;
    for (int n = 1; n <= model.buttons; n++)
        if (pressed & (1u << (n - 1)))
            raw |= 1 << FamilyARawBit(model.rule, n);
    std::string body = "K";
    Put16(body, raw);
    return Packet(body);
}

// Four lines; counted from the "1" of the first, the handedness letter
// stands at 29 and the firmware version at 60.
std::vector<std::string> K520Identification(bool rightHanded)
{
    std::string line2 = "\"2 B 12 ";
    line2 += rightHanded ? 'R' : 'L';
    return {
        Packet("\"1 Kinetrope K520 XTR"),
        Packet(Padded(line2 + " handed, 6 axes", 34)),
        Packet(Padded("\"3 V3.10 firmware", 23)),
        Packet("\"4 Dorvell serial 000520 build 2"),
    };
}

std::string FirmwareReply(const Model& model)
{
    char text[96];
    // %02d turns firmwareMinor 5 into "2.05"; snprintf truncates anything beyond the 96-byte
    // buffer.
    snprintf(text, sizeof text, "HvFirmware version 2.%02d Kinetrope %s, Dorvell", model.firmwareMinor,
             model.family == Family::B ? "K520 XTR" : "family A");
    // The reply is space-padded or cut to 60 characters before escaping.
    return Packet(Padded(text, 60));
}

std::string PowerUpText(const Model& model)
{
    std::string text = "@Kinetrope ";
    text += model.name;
    text += " power up, Dorvell";
    return Packet(text);
}

}  // namespace ktsim
