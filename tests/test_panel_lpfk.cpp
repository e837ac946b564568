// SPDX-License-Identifier: MIT
// The LPFK side of the panel on a real server, reached through a button
// mapped to the mode change: the small LPFK panel, keys sent from its grid
// and from the device's buttons page by page, the large panel's LPFK tabs,
// and the Labels screen.
#include "panel_fixture.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

#include <filesystem>

#include "uifilter.h"
#include "uikt.h"
#include "uiktlogic.h"
#include "uiktmap.h"

using namespace qrvtest;

namespace {

// The keys of a grid, 1 to 32 in order: its rows from the top, each from the left.
std::vector<Widget> Keys(Widget grid)
{
    std::vector<Widget> out;
    WidgetList rows = nullptr;
    Cardinal n = 0;
    XtVaGetValues(grid, XmNchildren, &rows, XmNnumChildren, &n, nullptr);
    for (Cardinal r = 0; r < n; r++) {
        WidgetList keys = nullptr;
        Cardinal k = 0;
        XtVaGetValues(rows[r], XmNchildren, &keys, XmNnumChildren, &k, nullptr);
        for (Cardinal i = 0; i < k; i++)
            if (XtIsSubclass(keys[i], xmPushButtonWidgetClass))
                out.push_back(keys[i]);
    }
    return out;
}

Pixel Background(Widget w)
{
    Pixel p = 0;
    XtVaGetValues(w, XmNbackground, &p, nullptr);
    return p;
}

struct LpfkPanel : PanelTest {
    // The shipped default with the mode change on button 9.
    void SetUp() override
    {
        PanelTest::SetUp();
        std::string text = ReadFile(std::string(QRV_SHIPPED_RC) + "/default.rc");
        auto replace = [&](const std::string& from, const std::string& to) {
            text.replace(text.find(from), from.size(), to);
        };
        replace("\"Any Application\"", "\"LPFK Test\"");
        replace("{ MENU_TOGGLE, \"Menu Toggle\", 12 }", "{ MENU_TOGGLE, \"Menu Toggle\", 12 },\n   { UI_MODE, \"Mode\", 31 }");
        replace("BUTTON_9_USER = { UI_RESTORE_DEFAULTS, HOLD }", "BUTTON_9_USER = { UI_MODE, HOLD }");
        std::filesystem::create_directories(UserDir());
        WriteFile(UserDir() + "/lpfk.rc", text);
        WriteFile(home / ".qrvrc", "LPFK Test");
    }
    // Starts the panel and changes to the LPFK side with device button 9's face.
    void StartOnLpfkSide(std::vector<std::string> options = {})
    {
        ASSERT_TRUE(Start(options));
        Click(gui::FindLabelled(shell, "button", " 9"));
        ASSERT_EQ(UdUi_data.activeScreen, UI_SCREEN_SMALL_LPFK);
    }
    // A press and release of a device button, as the device's come.
    void Press(int button)
    {
        UdUi_ButtonEvent(button);
        gui::Settle(app);
    }
    std::vector<int> SentKeys()
    {
        std::vector<int> out;
        for (const UdEvent& e : sent)
            out.push_back(e.kind == UD_EVENT_LPFK ? e.value : -e.kind);
        sent.clear();
        return out;
    }
};

TEST_F(LpfkPanel, TheModeChangeSwitchesSmallPanelsBothWays)
{
    StartOnLpfkSide();
    EXPECT_EQ(shaping.lpfkMode, 1);
    EXPECT_TRUE(Until([&] { return gui::Viewable(W("*UiSmLpfkGrid")); }));
    EXPECT_FALSE(XtIsManaged(W("*UiSmKtForm")));
    EXPECT_TRUE(gui::Set(W("*UiSmModeForm.LPFK")));
    EXPECT_FALSE(gui::Set(W("*UiSmModeForm.Kinetrope")));
    EXPECT_EQ(gui::Label(W("*UiSmLpfkRightButtonB")), " B ");
    Shot("panel-small-lpfk");

    // Its own size is remembered apart from the device panel's.
    Resize(300, 400);
    Click(gui::FindLabelled(shell, "UiSmLpfkLeftButton", " 9"));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_SMALL);
    EXPECT_EQ(shaping.lpfkMode, 0);
    EXPECT_TRUE(Until([&] { return gui::Viewable(W("*UiSmKtMore")); }));
    EXPECT_FALSE(XtIsManaged(W("*UiSmLpfk")));
    EXPECT_EQ(UdUi_data.smallSize[0][0], 250);
    EXPECT_EQ(UdUi_data.smallSize[1][0], 300);
}

TEST_F(LpfkPanel, DeviceButtonsSendTheKeysOfThePageAndTurnIt)
{
    StartOnLpfkSide();
    Widget grid = W("*UiSmLpfkGrid");
    for (int b = 1; b <= 6; b++)
        Press(b);
    EXPECT_EQ(SentKeys(), (std::vector<int>{1, 2, 3, 4}));

    WidgetList rows = nullptr;
    XtVaGetValues(grid, XmNchildren, &rows, nullptr);
    EXPECT_EQ(Background(rows[0]), UdUi_data.colors[0]);  // page 0 highlighted
    Press(12);  // C: the next page
    EXPECT_EQ(shaping.lpfkPage, 1);
    EXPECT_EQ(Background(rows[0]), UdUi_data.colors[4]);
    EXPECT_EQ(Background(rows[1]), UdUi_data.colors[0]);
    Press(1);
    Press(6);
    EXPECT_EQ(SentKeys(), (std::vector<int>{5, 10}));

    Press(10);  // A: back to page 0, then round to the last page
    Press(10);
    EXPECT_EQ(shaping.lpfkPage, 5);
    for (int b = 1; b <= 6; b++)
        Press(b);
    EXPECT_EQ(SentKeys(), (std::vector<int>{29, 30, 31, 32}));
    Press(12);
    EXPECT_EQ(shaping.lpfkPage, 0);

    // The arrows turn the pages too.
    Click("*UiSmLpfkDown");
    Click("*UiSmLpfkDown");
    EXPECT_EQ(shaping.lpfkPage, 2);
    Click("*UiSmLpfkUp");
    EXPECT_EQ(shaping.lpfkPage, 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(LpfkPanel, GridKeysSendTheirNumberAndShowTheirLabel)
{
    StartOnLpfkSide();
    const std::vector<Widget> keys = Keys(W("*UiSmLpfkGrid"));
    ASSERT_EQ(keys.size(), 32u);
    Click(keys[5]);
    Click(keys[31]);
    EXPECT_EQ(SentKeys(), (std::vector<int>{6, 32}));
    PointAt(keys[0]);
    EXPECT_TRUE(Until([&] { return gui::Label(W("*UiSmToolTip")) == "POINT"; }));
    PointAt(W("*UiSmLpfkMore"));
    EXPECT_TRUE(Until([&] { return gui::Label(W("*UiSmToolTip")) == "Qorvane 9.2.17 for\nLPFK Test"; }));
}

TEST_F(LpfkPanel, TheLabelsScreenPutsNamesOnKeys)
{
    StartOnLpfkSide();
    EXPECT_EQ(shaping.config.numCustom, 0);
    Click("*UiSmLpfkMore");
    ASSERT_TRUE(Until([] { return gui::Viewable(UdUi_data.bigForm); }));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_LPFK_GENERAL);
    EXPECT_TRUE(gui::Viewable(UdUi_data.tabRow[1]));
    EXPECT_FALSE(gui::Viewable(UdUi_data.tabRow[0]));

    Click(UiKtTab(UI_SCREEN_LPFK_LABELS));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_LPFK_LABELS);
    const std::vector<Widget> keys = Keys(W("*UiLpfkLabelGrid"));
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(gui::Label(keys[0]), "POINT");
    EXPECT_EQ(gui::Label(keys[31]), "NO");
    Widget list = W("*UiLpfkLabelList");
    std::vector<std::string> names = gui::Items(list);
    EXPECT_EQ(names.size(), 135u);  // the built-in names but the default labels
    EXPECT_EQ(names.front(), "ADMBASE");
    EXPECT_EQ(shaping.config.numCustom, 2);  // the help line and the palette
    EXPECT_EQ(shaping.configModified, 0);

    Click(keys[1]);
    EXPECT_EQ(Background(keys[1]), UdUi_data.colors[0]);
    Pick(list, 1);  // ADMBASE
    EXPECT_EQ(gui::Label(keys[1]), "ADMBASE");
    EXPECT_EQ(Background(keys[1]), UdUi_data.colors[3]);
    EXPECT_STREQ(shaping.config.custom[1].items[2], "ADMBASE");
    EXPECT_EQ(shaping.configModified, 1);
    names = gui::Items(list);
    EXPECT_EQ(names.front(), "ADMCSB");
    EXPECT_NE(std::find(names.begin(), names.end(), "LINE"), names.end());  // the old label is offered again
    Shot("panel-lpfk-labels");

    // Reset: the key goes blank and its name back into the list.
    Click(keys[0]);
    Click("*UiLpfkLabelReset");
    EXPECT_EQ(gui::Label(keys[0]), " ");
    EXPECT_STREQ(shaping.config.custom[1].items[1], " ");
    names = gui::Items(list);
    EXPECT_NE(std::find(names.begin(), names.end(), "POINT"), names.end());
    EXPECT_TRUE(gui::Items(list).size() == 136u);

    // Less returns to the small LPFK panel.
    Click("*less");
    ASSERT_TRUE(Until([&] { return gui::Viewable(W("*UiSmLpfkGrid")); }));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_SMALL_LPFK);
}

TEST_F(LpfkPanel, ALabelFileGivesTheLabelsAndTheNames)
{
    WriteFile(InstallDir() + "/qrvlpfk.cfg", "FIRST\nSECOND\n");
    StartOnLpfkSide();
    Click("*UiSmLpfkMore");
    Click(UiKtTab(UI_SCREEN_LPFK_LABELS));
    const std::vector<Widget> keys = Keys(W("*UiLpfkLabelGrid"));
    EXPECT_EQ(gui::Label(keys[0]), "FIRST");
    EXPECT_EQ(gui::Label(keys[2]), " ");
    EXPECT_TRUE(gui::Items(W("*UiLpfkLabelList")).empty());
}

// Buttons 7, 8, 9 and B are the user's on the LPFK side: the mapping screen
// offers menus for them alone, says A and C turn the pages, and keeps the
// shift button's shifted row fixed.
TEST_F(LpfkPanel, TheMappingScreenOffersTheButtonsBesideTheKeys)
{
    StartOnLpfkSide();
    Click("*UiSmLpfkMore");
    ASSERT_TRUE(Until([] { return gui::Viewable(UdUi_data.bigForm); }));
    Click(UiKtTab(UI_SCREEN_LPFK_MAPPING));
    ASSERT_EQ(UdUi_data.activeScreen, UI_SCREEN_LPFK_MAPPING);
    const std::vector<Widget> keys = Keys(W("*UiLpfkMapGrid"));
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(gui::Label(keys[0]), "POINT");
    Click(keys[2]);
    EXPECT_EQ(SentKeys(), std::vector<int>{3});

    auto menus = [&](const char* form) {
        std::vector<Widget> out;
        for (const char* name : {"*UiKtMapCol0", "*UiKtMapCol1", "*UiKtMapCol2"}) {
            Widget col = XtNameToWidget(W(form), name);
            WidgetList children = nullptr;
            Cardinal n = 0;
            if (col)
                XtVaGetValues(col, XmNchildren, &children, XmNnumChildren, &n, nullptr);
            for (Cardinal i = 0; i < n; i++)
                if (XtIsSubclass(children[i], xmRowColumnWidgetClass))
                    out.push_back(children[i]);
        }
        return out;
    };
    EXPECT_EQ(menus("*UiLpfkMapPrimaryForm").size(), 6u);  // 7, 8, 9, A, B, C
    EXPECT_EQ(menus("*UiLpfkMapShiftedForm").size(), 6u);

    const TlConfig& c = shaping.config;
    const TlButtonMap* map = c.buttonUser[shaping.deviceClass];
    std::vector<std::string> fixed;
    for (Widget w : menus("*UiLpfkMapPrimaryForm"))
        if (!XtIsSensitive(w))
            fixed.push_back(gui::OptionShown(w));
    EXPECT_EQ(fixed, (std::vector<std::string>{"Scroll Up", "Scroll Down"}));

    // Button 7 (the first menu of the middle column) gets "Rotations".
    Widget menu7 = menus("*UiLpfkMapPrimaryForm")[0];
    int rotations = -1;
    for (int i = 0; i < c.numButtonNumbers; i++)
        if (std::string(c.buttonNumbers[i].label) == "Rotations")
            rotations = i;
    ASSERT_GE(rotations, 0);
    Choose(menu7, rotations);
    EXPECT_EQ(map[6].type, TL_TYPE_NUMBER);
    EXPECT_EQ(map[6].index, rotations);
    EXPECT_EQ(shaping.configModified, 1);

    // B carries the shift function: its shifted row cannot be changed.
    ASSERT_TRUE(UiKtMap_IsShift(&c, map[10]));
    int shiftedB = 0;
    for (Widget w : menus("*UiLpfkMapShiftedForm"))
        if (gui::Label(XmOptionLabelGadget(w)) == "B*") {
            shiftedB++;
            EXPECT_FALSE(XtIsSensitive(w));
        }
    EXPECT_EQ(shiftedB, 1);
    Shot("panel-lpfk-mapping");
}

// The large panel opens on the LPFK General screen: the grid with the page's
// row lit, A and C turning the pages, the other buttons' functions named,
// and the motion switches of the configuration in force.
TEST_F(LpfkPanel, TheGeneralScreenShowsThePageAndTheButtonsBesideTheKeys)
{
    StartOnLpfkSide();
    Click("*UiSmLpfkMore");
    ASSERT_TRUE(Until([] { return gui::Viewable(UdUi_data.bigForm); }));
    ASSERT_EQ(UdUi_data.activeScreen, UI_SCREEN_LPFK_GENERAL);
    Widget screen = W("*ScreenForm7");
    Widget grid = gui::Find(screen, "lpfkGeneralGuiGrid");
    const std::vector<Widget> keys = Keys(grid);
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(gui::Label(keys[31]), "NO");
    WidgetList rows = nullptr;
    XtVaGetValues(grid, XmNchildren, &rows, nullptr);
    EXPECT_EQ(Background(rows[0]), UdUi_data.colors[0]);

    char seven[1024];
    UdUi_GetButtonName(&shaping.config, 7, seven, 1);
    EXPECT_NE(gui::FindLabelled(screen, "lpfkButtonLabel", seven), nullptr);
    EXPECT_NE(gui::FindLabelled(screen, "lpfkButtonLabel", "Scroll Up"), nullptr);
    EXPECT_NE(gui::FindLabelled(screen, "lpfkButtonLabel", "Scroll Down"), nullptr);

    Click(gui::FindLabelled(screen, "lpfkButton", " A "));
    EXPECT_EQ(shaping.lpfkPage, 5);
    EXPECT_EQ(Background(rows[5]), UdUi_data.colors[0]);
    EXPECT_EQ(Background(rows[0]), UdUi_data.colors[4]);
    Click(gui::FindLabelled(screen, "lpfkButton", " C "));
    EXPECT_EQ(shaping.lpfkPage, 0);
    Click(keys[1]);
    EXPECT_EQ(SentKeys(), std::vector<int>{2});

    PointAt(keys[3]);
    EXPECT_TRUE(Until([&] { return gui::Label(gui::Find(screen, "lpfkTooltipLabel")) == "PLANE"; }));

    Widget translations = gui::Find(screen, "lpfkToggle1");
    EXPECT_EQ(gui::Label(translations), "Translations ON");
    Click(translations);
    EXPECT_FALSE(shaping.config.currentHighPassMask & 0x008);
    EXPECT_EQ(gui::Label(translations), "Translations OFF");
    Shot("panel-lpfk-general");

    // For the right hand the keys and 7 to 9 go right, A to C left.
    Widget a = gui::FindLabelled(screen, "lpfkButton", " A ");
    ASSERT_LT(RootX(grid), RootX(a));
    Hand(1);
    gui::Settle(app);
    EXPECT_GT(RootX(grid), RootX(a));
    EXPECT_GT(RootX(gui::FindLabelled(screen, "lpfkButton", " 7")), RootX(a));
}

}  // namespace
