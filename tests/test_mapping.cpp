// SPDX-License-Identifier: MIT
// The Button Mapping screen on a real server: its menus show and change the
// map in force, keep the shift function in both layers, offer the custom
// functions and follow the hand.
#include "panel_fixture.h"

#include <Xm/RowColumn.h>

#include "screenshot.h"
#include "uifilter.h"
#include "uikt.h"
#include "uiktlogic.h"
#include "uiktmap.h"

using namespace qrvtest;

namespace {

const int d = TL_DEVICE_K520XTR;

// The labels of an option menu's items.
std::vector<std::string> Items(Widget menu)
{
    Widget pulldown = nullptr;
    XtVaGetValues(menu, XmNsubMenuId, &pulldown, nullptr);
    WidgetList items = nullptr;
    Cardinal n = 0;
    XtVaGetValues(pulldown, XmNchildren, &items, XmNnumChildren, &n, nullptr);
    std::vector<std::string> out;
    for (Cardinal i = 0; i < n; i++)
        out.push_back(gui::Label(items[i]));
    return out;
}

Widget Menu(int shifted, int row)
{
    return UiKtMap_Panel(shifted)->menu[row];
}

std::string Showing(int shifted, int row)
{
    return gui::OptionShown(Menu(shifted, row));
}

bool Usable(int shifted, int row)
{
    return XtIsSensitive(Menu(shifted, row));
}

struct Mapping : PanelTest {
    bool Open(std::vector<std::string> options = {})
    {
        if (!Start(std::move(options)))
            return false;
        More();
        Click(UiKtTab(UI_SCREEN_MAPPING));
        return UdUi_data.activeScreen == UI_SCREEN_MAPPING;
    }
    // The configuration of tests/configs made current.
    void Current(const std::string& file, const std::string& name)
    {
        UserConfig(file);
        WriteFile(home / ".qrvrc", name);
    }
    const TlButtonMap& Entry(int n) { return shaping.config.buttonUser[d][n - 1]; }
};

TEST_F(Mapping, EachMenuShowsItsButtonsFunctionInBothLayers)
{
    ASSERT_TRUE(Open());
    const std::vector<std::string>& primary = kDefaultPrimary;
    const std::vector<std::string>& shifted = kDefaultShifted;
    for (int row = 0; row < UI_MAP_ROWS; row++) {
        EXPECT_EQ(Showing(0, row), primary[static_cast<size_t>(row)]) << row;
        EXPECT_EQ(Showing(1, row), shifted[static_cast<size_t>(row)]) << row;
        // B carries the shift function, so B* must keep it.
        EXPECT_EQ(Usable(1, row), row != 10) << row;
        EXPECT_TRUE(Usable(0, row)) << row;
    }
    EXPECT_EQ(gui::Label(XmOptionLabelGadget(Menu(0, 0))), "1 ");
    EXPECT_EQ(gui::Label(XmOptionLabelGadget(Menu(1, 8))), "9*");
    EXPECT_EQ(gui::Label(XmOptionLabelGadget(Menu(0, 9))), "A");
    EXPECT_EQ(gui::Label(XmOptionLabelGadget(Menu(1, 11))), "C*");
    // Every built-in function, then "None".
    const std::vector<std::string> items = Items(Menu(1, 3));
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items[0], "Translations");
    EXPECT_EQ(items[23], "Menu Toggle");
    EXPECT_EQ(items[24], "None");

    // Left-handed: 1 to 6 on the left, top down, then 7 to 9, then A to C.
    EXPECT_LT(RootY(Menu(0, 0)), RootY(Menu(0, 5)));
    EXPECT_LT(RootX(Menu(0, 0)), RootX(Menu(0, 6)));
    EXPECT_LT(RootX(Menu(0, 6)), RootX(Menu(0, 9)));
    EXPECT_EQ(gui::Label(UiKtMap_Panel(0)->heading[0]), "Left Buttons");
    EXPECT_EQ(gui::Label(UiKtMap_Panel(0)->heading[1]), "Right Buttons");
    Screenshot(x.display(), "panel-mapping-left", 0, 0, 880, 650);

    // Choosing a function changes the map in force at once.
    shaping.configModified = 0;
    Choose(Menu(0, 0), 17);  // "RZ Only" for button 1
    EXPECT_EQ(Showing(0, 0), "RZ Only");
    EXPECT_EQ(Entry(1).type, TL_TYPE_NUMBER);
    EXPECT_EQ(Entry(1).index, 17);
    Choose(Menu(1, 4), 24);  // "None" for 5*
    EXPECT_EQ(Entry(17).type, TL_TYPE_UNDEFINED);
    EXPECT_EQ(shaping.configModified, 1);
}

TEST_F(Mapping, TheShiftFunctionIsKeptInBothLayers)
{
    Current("mapping.rc", "Mapping");
    ASSERT_TRUE(Open());
    const int shift = 2, app2 = 1, none = 6;  // item positions
    ASSERT_EQ(shaping.shiftState, ShiftState::Off);

    Choose(Menu(0, 2), shift);  // button 3 becomes a shift button
    EXPECT_EQ(Showing(1, 2), "Shift");
    EXPECT_FALSE(Usable(1, 2));
    EXPECT_EQ(Entry(15).type, TL_TYPE_NUMBER);
    EXPECT_EQ(Entry(15).index, shift);

    Choose(Menu(0, 2), app2);  // and something else again: 3* loses the shift
    EXPECT_EQ(Showing(1, 2), "None");
    EXPECT_TRUE(Usable(1, 2));
    EXPECT_EQ(Entry(15).type, TL_TYPE_UNDEFINED);

    // Without any shift button the shifted layer cannot be used.
    Choose(Menu(0, 10), none);
    EXPECT_EQ(shaping.shiftState, ShiftState::Unavailable);
    EXPECT_EQ(Showing(1, 10), "None");
    for (int row = 0; row < UI_MAP_ROWS; row++)
        EXPECT_FALSE(Usable(1, row)) << row;
    Pixel grey = 0;
    XtVaGetValues(Menu(1, 0), XmNforeground, &grey, nullptr);
    EXPECT_EQ(grey, UdUi_data.colors[4]);

    // A shift button again: the layer comes back, but for its own row.
    Choose(Menu(0, 5), shift);
    EXPECT_EQ(shaping.shiftState, ShiftState::Off);
    for (int row = 0; row < UI_MAP_ROWS; row++)
        EXPECT_EQ(Usable(1, row), row != 5) << row;
    EXPECT_EQ(Showing(1, 5), "Shift");
}

TEST_F(Mapping, CustomFunctionsAreOfferedAndNewOnesJoinEveryMenu)
{
    Current("mapping.rc", "Mapping");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Items(Menu(0, 0)), (std::vector<std::string>{"App 1", "App 2", "Shift", "Menu Toggle", "Copy",
                                                           "Paste Into The Other Win", "None"}));
    EXPECT_EQ(Showing(1, 0), "Paste Into The Other Win");

    Choose(Menu(0, 3), 4);  // "Copy" for button 4
    EXPECT_EQ(Entry(4).type, TL_TYPE_CHARACTERS);
    EXPECT_EQ(Entry(4).index, 0);

    // A custom function made elsewhere (the Custom Functions screen) shows
    // in every menu at the next visit, with the choices made so far.
    TlConfig& c = shaping.config;
    c.buttonCharacters =
        static_cast<TlFunctionEntry*>(realloc(c.buttonCharacters, sizeof(TlFunctionEntry) * 3));
    c.buttonCharacters[2] = TlFunctionEntry{};
    snprintf(c.buttonCharacters[2].label, sizeof c.buttonCharacters[2].label, "Undo");
    c.numButtonCharacters = 3;
    UdUi_UpdateSyncFlag();
    Click(UiKtTab(UI_SCREEN_GENERAL));
    Click(UiKtTab(UI_SCREEN_MAPPING));
    for (int s = 0; s < 2; s++)
        for (int row = 0; row < UI_MAP_ROWS; row++) {
            const std::vector<std::string> items = Items(Menu(s, row));
            ASSERT_EQ(items.size(), 8u);
            EXPECT_EQ(items[6], "Undo");
            EXPECT_EQ(items[7], "None");
        }
    EXPECT_EQ(Showing(0, 3), "Copy");
    EXPECT_EQ(Showing(0, 4), "None");
    Choose(Menu(0, 4), 6);
    EXPECT_EQ(Entry(5).type, TL_TYPE_CHARACTERS);
    EXPECT_EQ(Entry(5).index, 2);
}

TEST_F(Mapping, RightHandedPutsTheRightButtonsFirstAndCountsDown)
{
    ASSERT_TRUE(Open());
    Hand(1);
    gui::Settle(app);
    for (int s = 0; s < 2; s++) {
        const UiKtMapPanel* p = UiKtMap_Panel(s);
        EXPECT_LT(RootX(Menu(s, 9)), RootX(Menu(s, 6))) << "A to C leftmost";
        EXPECT_LT(RootX(Menu(s, 6)), RootX(Menu(s, 0)));
        EXPECT_LT(RootY(Menu(s, 5)), RootY(Menu(s, 0))) << "6 at the top";
        EXPECT_LT(RootY(Menu(s, 8)), RootY(Menu(s, 6)));
        EXPECT_LT(RootY(Menu(s, 11)), RootY(Menu(s, 9)));
        EXPECT_EQ(gui::Label(p->heading[1]), "Left Buttons") << "over A to C";
        EXPECT_EQ(gui::Label(p->heading[0]), "Right Buttons") << "over 7 to 9";
        EXPECT_LT(RootX(p->header), RootX(Menu(s, 6)));
    }
    Screenshot(x.display(), "panel-mapping-right", 0, 0, 880, 650);

    Hand(0);
    gui::Settle(app);
    EXPECT_LT(RootX(Menu(0, 0)), RootX(Menu(0, 9)));
    EXPECT_LT(RootY(Menu(0, 0)), RootY(Menu(0, 5)));
    EXPECT_EQ(gui::Label(UiKtMap_Panel(0)->heading[1]), "Right Buttons");
}

// The lookups other screens make: a custom function is found by its exact
// label in either layer; a built-in by its code, in the primary layer when asked.
TEST(MappingLookups, FindMappedFunctions)
{
    TlConfig c{};
    TlInitConfigStructure(&c);
    UdUi_DefaultStrings();
    UiKtMap_DefaultButtonMap(&c);
    UiKtMap_DefaultShiftedButtonMap(&c, 12);
    c.buttonCharacters = static_cast<TlFunctionEntry*>(calloc(2, sizeof(TlFunctionEntry)));
    c.numButtonCharacters = 2;
    snprintf(c.buttonCharacters[0].label, sizeof c.buttonCharacters[0].label, "Copy");
    snprintf(c.buttonCharacters[1].label, sizeof c.buttonCharacters[1].label, "Copy All");
    c.buttonUser[d][20] = {TL_TYPE_CHARACTERS, 1, 0, 0};  // 9*

    int button = -1, index = -1;
    EXPECT_EQ(UiKtMap_CheckForMappedChar(&c, d, "Copy", &button, &index), 0) << "not mapped";
    EXPECT_EQ(UiKtMap_CheckForMappedChar(&c, d, "Copy All", &button, &index), 1);
    EXPECT_EQ(button, 20);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(UiKtMap_CheckForMappedChar(&c, d, "Copy Al", &button, &index), 0) << "exact labels only";

    EXPECT_EQ(UiKtMap_CheckForMappedNum(&c, d, 27, &button, &index), 1);  // rezero, 8*
    EXPECT_EQ(button, 19);
    EXPECT_EQ(index, 19);
    EXPECT_EQ(UiKtMap_CheckForMappedNum(&c, d, 27, &button, &index, true), 0);
    EXPECT_EQ(UiKtMap_CheckForMappedNum(&c, d, 28, &button, &index, true), 1);  // shift on B
    EXPECT_EQ(button, 10);
    TlFreeConfigStructure(&c);
}

}  // namespace
