// SPDX-License-Identifier: MIT
#include "udmodel.h"

#include <array>
#include <cstring>

namespace {

using L = UdButtonLayout;
using R = UdFirmwareReply;

// The family-A header of buttons 1 to 7 and P, used by all three K210 rows with 14 checks each.
constexpr std::string_view kFamilyAHeader = "   1  2  3  4  5  6  7  P\n";

// The unknown device is last. A K520's identification gives no model
// beyond the family's.
constexpr std::array kModels{
    UdDevModel{"Kinetrope K520", UD_TYPE_K520, UD_CLASS_K520XTR, 12, 12, L::FamilyB, R::VersionText,
               {"   1  2  3  4  5  6  7  8  9 10 11 12\n", 18}, "Kinetrope K520 XTR"},
    UdDevModel{"Kinetrope K210A", UD_TYPE_K210, UD_CLASS_K210, 9, 9, L::NineButtons, R::FirmwareText,
               {kFamilyAHeader, 14}},
    UdDevModel{"Kinetrope K210B", UD_TYPE_K210, UD_CLASS_K210, 9, 9, L::NineButtons, R::FirmwareText,
               {kFamilyAHeader, 14}},
    UdDevModel{"Kinetrope K210C", UD_TYPE_K210, UD_CLASS_K210, 8, 8, L::EightButtons, R::FirmwareText,
               {kFamilyAHeader, 14}},
    UdDevModel{"Kinetrope K310A", UD_TYPE_K310, UD_CLASS_K310, 2, 2, L::LeftRight, R::FirmwareText,
               {"   L  R\n", 8}},
    UdDevModel{"Kinetrope K310C", UD_TYPE_K310, UD_CLASS_K310, 2, 2, L::LeftRight, R::FirmwareText,
               {"   L  R\n", 8}},
    UdDevModel{"Kinetrope Unknown", UD_TYPE_UNKNOWN, UD_CLASS_K520XTR, 0, 12, L::EightButtons,
               R::VersionText, {"", 0}},
};

// The unknown device's record is the array's last row, so that row must stay last; both lookups
// below fall back to it.
const UdDevModel& Unknown()
{
    return kModels.back();
}

}  // namespace

std::span<const UdDevModel> UdDevModels()
{
    return kModels;
}

// Exact name match, the first row in table order wins; any other name, the empty one included,
// gives the unknown row.
const UdDevModel& UdDevModelNamed(std::string_view name)
{
    for (const UdDevModel& m : kModels)
        if (m.name == name)
            return m;
    return Unknown();
}

const UdDevModel& UdDevModelOf(const UdDevInfo& info)
{
    // The model field is a fixed array that may fill without a NUL, so strnlen keeps the name
    // inside it.
    const std::string_view name(info.model, strnlen(info.model, sizeof info.model));
    // A K210 reported as "Kinetrope K210C" gets the K210C row with 8 buttons.
    for (const UdDevModel& m : kModels)
        if (m.type == info.type && m.name == name)
            return m;
    // A K210 with an unlisted name gets the first K210 row, the K210A with 9 buttons.
    for (const UdDevModel& m : kModels)
        if (m.type == info.type)
            return m;
    // Reached only for a type no row has.
    return Unknown();
}
