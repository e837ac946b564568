// SPDX-License-Identifier: MIT
// The device front before and without a device, and the model records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "k210.h"
#include "k520.h"
#include "uddev.h"
#include "udmodel.h"

namespace {

// With no device opened, every front operation listed here returns UD_DEVICE_ERROR; UdDevGetInfo
// is the one call expected to return 0 instead.
TEST(Front, ForwardsNothingBeforeADeviceIsOpened)
{
    // Each test here calls UdDevInit with null arguments first, so it starts from the front's
    // initialised state and not from whatever an earlier test left behind.
    UdDevInit(nullptr, nullptr, nullptr);
    UdEvent ev{};
    UdDevInfo info{};
    EXPECT_EQ(UdDevParse(&ev), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevBeep("cC"), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevReset(), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevRezero(), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevOutOfBand(&ev), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevClose(), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevTerm(), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevGetCurrentDeviceInfo(&info), UD_DEVICE_ERROR);
    EXPECT_EQ(UdDevGetInfo(&info), 0);
}

TEST(Front, MissingPortFindsNoFamily)
{
    UdDevInit(nullptr, nullptr, nullptr);
    // Both values of tryFamilyA are tried. With either one, the port cannot be opened, so no
    // family is taken.
    for (int tryFamilyA : {0, 1}) {
        UdDevInfo info{};
        info.fd = -1;
        info.tryFamilyA = tryFamilyA;
        // The path names a directory that is not there, so opening the port fails before any
        // family is probed.
        snprintf(info.devicePath, sizeof info.devicePath, "/nonexistent/kinetrope");
        EXPECT_EQ(UdDevOpen(&info), UD_DEVICE_ERROR);
        // No family was taken, so parse reports a device error without touching its argument, even
        // when that argument is null.
        EXPECT_EQ(UdDevParse(nullptr), UD_DEVICE_ERROR);
    }
}

TEST(Front, ClosedFamiliesRefuseEveryOperation)
{
    UdDevInit(nullptr, nullptr, nullptr);
    // The family tables are called directly, bypassing the front. Neither family has opened a
    // device, so each operation must refuse.
    for (const UdDevFuncs* f : {&udDevFuncsK520, &udDevFuncsK210}) {
        UdEvent ev{};
        UdDevInfo info{};
        EXPECT_EQ(f->close(), UD_DEVICE_ERROR);
        EXPECT_EQ(f->term(), UD_DEVICE_ERROR);
        EXPECT_EQ(f->parse(&ev), UD_DEVICE_ERROR);
        EXPECT_EQ(f->beep("cC"), UD_DEVICE_ERROR);
        EXPECT_EQ(f->reset(), UD_DEVICE_ERROR);
        EXPECT_EQ(f->rezero(), UD_DEVICE_ERROR);
        EXPECT_EQ(f->outOfBand(&ev), UD_DEVICE_ERROR);
        EXPECT_EQ(f->getCurrentDeviceInfo(&info), UD_DEVICE_ERROR);
    }
    UdDevFamilyInfo a{}, b{};
    UdDevGetInfoK210(&a);
    UdDevGetInfoK520(&b);
    // The family ids and names are reported even with no device open.
    EXPECT_EQ(a.id, 6);
    EXPECT_STREQ(a.name, "Kinetrope K210/K310");
    EXPECT_EQ(b.id, 8192);
    EXPECT_STREQ(b.name, "Kinetrope K520 series");
}

// A K520 word holding only 0x40000000 becomes 0x800, and one holding only 0x80000000 becomes
// 0x1000. Once another bit is set, as with 0x40000002 or 0xC0000000, the word comes back
// unchanged.
TEST(ButtonWord, K520HighButtonsFollowButtonTen)
{
    struct Case {
        uint32_t in, out;
    } cases[] = {
        {0x40000000u, 0x800},
        {0x80000000u, 0x1000},
        {0x40000002u, 0x40000002u},  // with button 1 the word is kept
        {0xC0000000u, 0xC0000000u},
        {0x2, 0x2},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(K520ButtonWord(static_cast<int32_t>(c.in))), c.out) << std::hex << c.in;
}

// A device is known by its model name, else by its type (a K310 whose
// name is new still has two buttons), else it is the unknown device, which
// is also what there is before a device: the K520's section, every face.
TEST(Models, ByNameThenByTypeThenUnknown)
{
    struct Case {
        int type;
        const char* model;
        std::string_view found;
        int configClass, faces;
    } const cases[] = {
        {UD_TYPE_K210, "Kinetrope K210C", "Kinetrope K210C", UD_CLASS_K210, 8},
        {UD_TYPE_K310, "Kinetrope K310", "Kinetrope K310A", UD_CLASS_K310, 2},
        {UD_TYPE_K520, "Kinetrope K520", "Kinetrope K520", UD_CLASS_K520XTR, 12},
        {UD_TYPE_UNKNOWN, "Kinetrope Unknown", "Kinetrope Unknown", UD_CLASS_K520XTR, 12},
        {UD_TYPE_UNKNOWN, "", "Kinetrope Unknown", UD_CLASS_K520XTR, 12},
    };
    for (const Case& c : cases) {
        UdDevInfo info{};
        info.type = c.type;
        snprintf(info.model, sizeof info.model, "%s", c.model);
        // Case two traced: "Kinetrope K310" matches no model name, so the type UD_TYPE_K310 picks
        // the "Kinetrope K310A" record with two faces.
        const UdDevModel& m = UdDevModelOf(info);
        EXPECT_EQ(m.name, c.found) << c.model;
        EXPECT_EQ(m.configClass, c.configClass) << c.model;
        EXPECT_EQ(m.faces, c.faces) << c.model;
    }
    // A name that is in no record gives the unknown record, not an error.
    EXPECT_EQ(UdDevModelNamed("Kinetrope K999").name, "Kinetrope Unknown");
    // Looking each record up by its own name must return that same record. A duplicate name would
    // return the first record holding it, and the addresses would differ.
    for (const UdDevModel& m : UdDevModels())
        EXPECT_EQ(&UdDevModelNamed(m.name), &m) << "names are unique: " << m.name;
}

}  // namespace
