// SPDX-License-Identifier: MIT
// LPFK keys and labels without a display: which key a device button sends
// on each page, the label file, and the palette line of a configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"
#include "tlconfig.h"
#include "tlwrite.h"
#include "uilpfk.h"
#include "uilpfklabels.h"

using namespace qrvtest;

namespace {

struct KeyCase {
    int button, page, key;
};

TEST(LpfkKeys, DeviceButtonsAddressTheRowOfThePage)
{
    const KeyCase cases[] = {
        {1, 0, 0},  {2, 0, 1},  {5, 0, 4},   {6, 0, 0},    // the first row has four keys, under 2 to 5
        {1, 1, 5},  {6, 1, 10}, {1, 4, 23},  {6, 4, 28},   // full rows under 1 to 6
        {1, 5, 0},  {2, 5, 29}, {5, 5, 32},  {6, 5, 0},    // the last row has four too
        {7, 2, 0},  {10, 2, 0}, {12, 2, 0},  {3, 6, 0},    // other buttons and pages send nothing
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(UiLpfk_KeyOfButton(c.button, c.page), c.key) << "button " << c.button << " page " << c.page;
}

std::string Lines(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; i++)
        text += "L" + std::to_string(i) + "\n";
    return text;
}

TEST(LpfkLabelFile, DefaultsThenNamesEachCut)
{
    const std::string longName(40, 'X');
    LpfkStrings s = LpfkParseLabels(Lines(1, 31) + longName + "\nFIRST\nSECOND");
    ASSERT_EQ(s.defaults.size(), 32u);
    EXPECT_EQ(s.defaults[0], "L1");
    EXPECT_EQ(s.defaults[31], std::string(32, 'X'));
    EXPECT_EQ(s.names, (std::vector<std::string>{"FIRST", "SECOND"}));

    // A short file gives fewer defaults and no names; a long one at most 255 names.
    s = LpfkParseLabels("ONE\n\nTHREE\n");
    EXPECT_EQ(s.defaults, (std::vector<std::string>{"ONE", "", "THREE"}));
    EXPECT_TRUE(s.names.empty());
    s = LpfkParseLabels(Lines(1, 400));
    EXPECT_EQ(s.names.size(), 255u);
    EXPECT_EQ(s.names.back(), "L287");
}

struct LabelFileTest : ::testing::Test {
    TempDir root;
    void SetUp() override
    {
        setenv("QRV_SYSROOT", root.path().c_str(), 1);
        LpfkForgetStrings();
    }
    void TearDown() override
    {
        unsetenv("QRV_SYSROOT");
        LpfkForgetStrings();
    }
};

TEST_F(LabelFileTest, WithoutAFileTheBuiltInListsServe)
{
    const LpfkStrings& s = loadStrings();
    ASSERT_EQ(s.defaults.size(), 32u);
    EXPECT_EQ(s.defaults[0], "POINT");
    EXPECT_EQ(s.defaults[31], "NO");
    ASSERT_EQ(s.names.size(), 167u);
    EXPECT_EQ(s.names[0], "ADMBASE");
    EXPECT_EQ(s.names[166], "YES");
    // Every default label is one of the names: the Labels screen offers the rest.
    std::vector<const char*> labels, names, offered(167);
    for (const std::string& l : s.defaults)
        labels.push_back(l.c_str());
    for (const std::string& n : s.names)
        names.push_back(n.c_str());
    EXPECT_EQ(ExclusiveList(offered.data(), labels.data(), names.data(), 32, 167), 135);
    EXPECT_STREQ(offered[0], "ADMBASE");
}

TEST_F(LabelFileTest, TheInstalledFileReplacesThem)
{
    std::filesystem::create_directories(root / "etc/Qorvane");
    WriteFile(root / "etc/Qorvane/qrvlpfk.cfg", Lines(1, 32) + "ALPHA\nBETA\n");
    const LpfkStrings& s = loadStrings();
    EXPECT_EQ(s.defaults[3], "L4");
    EXPECT_EQ(s.names, (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_EQ(LpfkDefaultLabel(3), "L4");
}

struct PaletteTest : LabelFileTest {
    TlConfig c{};
    void SetUp() override
    {
        LabelFileTest::SetUp();
        TlInitConfigStructure(&c);
    }
    void TearDown() override
    {
        TlFreeConfigStructure(&c);
        LabelFileTest::TearDown();
    }
};

TEST_F(PaletteTest, AConfigurationWithoutOneGainsItOnceAfterItsHelpLine)
{
    TlTokenList* palette = UiLpfk_EnsurePalette(&c);
    ASSERT_NE(palette, nullptr);
    // The first line names the help file, and stays the default's.
    ASSERT_EQ(c.numCustom, 2);
    ASSERT_EQ(c.custom[0].numItems, 1);
    EXPECT_STREQ(c.custom[0].items[0], "README.Qorvane");
    ASSERT_EQ(palette->numItems, 33);
    EXPECT_STREQ(palette->items[0], "LPFK Palette 1");
    EXPECT_STREQ(palette->items[1], "POINT");
    EXPECT_EQ(UiLpfk_EnsurePalette(&c), palette);
    EXPECT_EQ(c.numCustom, 2);
}

TEST_F(PaletteTest, IsFoundAfterOtherLinesAndRestoredToTheDefaults)
{
    const char* help[] = {"Help"};
    const char* tool[] = {"Tool", "x"};
    addCustomString(&c, "help.txt", help, 1);
    addCustomString(&c, "tool", tool, 2);
    UiLpfk_EnsurePalette(&c);
    UiLpfk_EnsurePalette(&c);
    EXPECT_EQ(c.numCustom, 3);

    UiLpfk_SetPaletteLabel(&c, 5, "FD&T, {new}");
    EXPECT_EQ(UiLpfk_KeyLabel(&c, 5), "FD&T, {new}");
    // What is saved is read back: the palette keeps its case and its marks.
    TempDir dir;
    snprintf(c.appName, sizeof c.appName, "Palette");
    c.versionMajor = 5;
    c.versionMinor = 1;
    c.owner = TL_OWNER_USER;
    c.platform = TL_PLATFORM_XWINDOWS;
    ASSERT_EQ(TlWriteConfigFile(&c, (dir / "p.rc").c_str()), 0);
    TlConfig back{};
    TlInitConfigStructure(&back);
    ASSERT_EQ(TlReadConfigFile(&back, (dir / "p.rc").c_str()), 0);
    EXPECT_EQ(UiLpfk_KeyLabel(&back, 5), "FD&T, {new}");
    EXPECT_EQ(UiLpfk_KeyLabel(&back, 0), "POINT");
    TlFreeConfigStructure(&back);

    UiLpfk_RestoreDefaultPalette(&c);
    EXPECT_EQ(UiLpfk_KeyLabel(&c, 5), "SURF1");
    EXPECT_EQ(c.numCustom, 3);
}

TEST_F(PaletteTest, AShortLabelFileLeavesTheOtherKeysBlank)
{
    std::filesystem::create_directories(root / "etc/Qorvane");
    WriteFile(root / "etc/Qorvane/qrvlpfk.cfg", "ONLY\n");
    UiLpfk_EnsurePalette(&c);
    EXPECT_EQ(UiLpfk_KeyLabel(&c, 0), "ONLY");
    EXPECT_EQ(UiLpfk_KeyLabel(&c, 1), " ");
}

}  // namespace
