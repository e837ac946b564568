// SPDX-License-Identifier: MIT
// The panel's frame on a real server: start-up, texts from resources, the
// tab rows, More and Less, keep on top, the logo and the help window.
#include "panel_fixture.h"

#include <X11/Xutil.h>
#include <Xm/MessageB.h>
#include <unistd.h>

#include "uidebug.h"
#include "uifilter.h"
#include "uikt.h"

using namespace qrvtest;

namespace {

// The tabs of the row on view, left to right.
std::vector<std::string> ShownTabs()
{
    std::vector<std::string> out;
    WidgetList tabs = nullptr;
    Cardinal n = 0;
    // Only managed children are counted, so a tab that is built but hidden, such as Demo without
    // -demo, is left out of the list.
    XtVaGetValues(UdUi_data.tabRow[0], XmNchildren, &tabs, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
        if (XtIsManaged(tabs[i]))
            out.push_back(gui::Label(tabs[i]));
    return out;
}

// The widget's Dimension values are widened to int, so the result compares directly with
// std::make_pair(250, 375) and similar literals.
std::pair<int, int> Size(Widget w)
{
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    return {width, height};
}

TEST_F(PanelTest, StartsAsTheSmallPanelNamingTheConfigurationInForce)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(info.panelWindow, 0u);
    EXPECT_EQ(info.panelWindow, XtWindow(shell));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_SMALL);
    // The small panel opens at 250 by 375; the large one is 880 by 650, as the More test checks.
    EXPECT_EQ(Size(shell), std::make_pair(250, 375));
    char* title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    EXPECT_STREQ(title, "Qorvane 9.2.17");
    EXPECT_EQ(gui::Label(W("*UiSmToolTip")), "Qorvane 9.2.17 for\nAny Application");
    EXPECT_FALSE(XtIsManaged(UdUi_data.bigForm));
    Picture("panel-small", 250, 375);
    // The screens are built and wait unmanaged.
    for (int i = 0; i < UI_NUM_FORMS; i++)
        EXPECT_FALSE(XtIsManaged(W("*ScreenForm" + std::to_string(i)))) << i;
}

TEST_F(PanelTest, NoBuildsEverythingButShowsNothing)
{
    ASSERT_TRUE(Start({"-nb"}));
    EXPECT_EQ(info.panelWindow, 0u);
    EXPECT_FALSE(XtIsRealized(shell));
    EXPECT_NE(XtNameToWidget(shell, "*ScreenForm6"), nullptr);
    UdUiSetMode(-1);  // the menu toggle cannot show it either
    gui::Settle(app);
    EXPECT_FALSE(XtIsRealized(shell));
    EXPECT_EQ(UdUi_data.panelMapped, 0);
}

struct TabCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> tabs;
    bool debugTab;
};

class TabRow : public PanelTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabRow, FollowsTheOptions)
{
    const TabCase& c = GetParam();
    ASSERT_TRUE(Start(c.options));
    More();
    EXPECT_EQ(ShownTabs(), c.tabs);
    // The Demo tab is made either way; only -demo shows it.
    EXPECT_NE(UiKtTab(UI_SCREEN_DEMO), nullptr);
    // The Demo tab always exists, but the Debug tab is built only when the options ask for it, so
    // the lookup yields null in the other cases.
    EXPECT_EQ(UiKtTab(UI_SCREEN_DEBUG) != nullptr, c.debugTab);
    EXPECT_FALSE(XtIsManaged(UdUi_data.tabRow[1]));  // the LPFK row is built, not shown
}

// The last argument names each instance after its case, giving test names ending in Plain,
// DebugDemo and NoCustom.
INSTANTIATE_TEST_SUITE_P(
    Options, TabRow,
    ::testing::Values(
        TabCase{"Plain",
                {},
                {"General", "Sensitivity and Filters", "Button Mapping", "Custom Functions",
                 "Remove User Configurations"},
                false},
        TabCase{"DebugDemo",
                {"-debug", "-demo"},
                {"General", "Sensitivity and Filters", "Button Mapping", "Custom Functions",
                 "Remove User Configurations", "Debug", "Demo"},
                true},
        TabCase{"NoCustom",
                {"-nocustom"},
                {"General", "Sensitivity and Filters", "Button Mapping", "Remove User Configurations"},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, MoreTabsAndLessMoveBetweenThePanelsAndTheirScreens)
{
    ASSERT_TRUE(Start());
    // The toolkit's complaints (a form whose children's edges contradict
    // each other, say) would go to the daemon's log on every switch.
    static std::vector<std::string> warnings;
    XtAppSetWarningMsgHandler(UdUi_data.appContext, [](String name, String, String, String text, String*, Cardinal*) {
        warnings.push_back(std::string(name) + ": " + text);
    });
    More();
    // The list is checked after More and again at the end, after Less and a second More, so a
    // warning raised by any of these switches fails the test.
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(Size(shell), std::make_pair(880, 650));
    Picture("panel-large", 880, 650);
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_GENERAL);
    EXPECT_TRUE(gui::Set(UiKtTab(UI_SCREEN_GENERAL)));
    EXPECT_TRUE(XtIsManaged(W("*ScreenForm0")));

    Click(UiKtTab(UI_SCREEN_RMCONFIG));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_RMCONFIG);
    EXPECT_TRUE(XtIsManaged(W("*ScreenForm6")));
    EXPECT_FALSE(XtIsManaged(W("*ScreenForm0")));
    EXPECT_FALSE(gui::Set(UiKtTab(UI_SCREEN_GENERAL)));
    Pixel selected = 0, unselected = 0;
    XtVaGetValues(UiKtTab(UI_SCREEN_RMCONFIG), XmNborderColor, &selected, nullptr);
    XtVaGetValues(UiKtTab(UI_SCREEN_GENERAL), XmNborderColor, &unselected, nullptr);
    // The selected tab's border takes colours[0] and the others colours[3]; the Unigraphics test
    // shows these indices resolving to black and grey35 in that scheme.
    EXPECT_EQ(selected, UdUi_data.colors[0]);
    EXPECT_EQ(unselected, UdUi_data.colors[3]);

    Click("*less");
    // Less takes effect through later events, so the test polls instead of checking at once.
    ASSERT_TRUE(Until([] { return gui::Viewable(UdUi_data.smallForm); }));
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_SMALL);
    EXPECT_FALSE(XtIsManaged(UdUi_data.bigForm));
    EXPECT_FALSE(XtIsManaged(W("*ScreenForm6")));
    EXPECT_TRUE(Until([&] { return Size(shell) == std::make_pair(250, 375); }));

    // More opens on the General screen again, whatever was shown last.
    More();
    EXPECT_EQ(UdUi_data.activeScreen, UI_SCREEN_GENERAL);
    EXPECT_TRUE(XtIsManaged(W("*ScreenForm0")));
    EXPECT_FALSE(gui::Set(UiKtTab(UI_SCREEN_RMCONFIG)));
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PanelTest, TheSmallPanelKeepsTheSizeTheUserGaveIt)
{
    ASSERT_TRUE(Start());
    XResizeWindow(UdUi_data.display, XtWindow(shell), 300, 420);
    // The resize goes through the server, and smallSize changes only once the panel has seen the
    // new size, hence the wait.
    ASSERT_TRUE(Until([] { return UdUi_data.smallSize[0][0] == 300 && UdUi_data.smallSize[0][1] == 420; }));
    More();
    // The large panel's own size is not the small panel's.
    EXPECT_EQ(UdUi_data.smallSize[0][0], 300);
    Click("*less");
    // Back on the small panel, the shell returns to the remembered 300 by 420 rather than to the
    // default 250 by 375.
    EXPECT_TRUE(Until([&] { return Size(shell) == std::make_pair(300, 420); }));
}

TEST_F(PanelTest, ResourceFileReplacesTextsThatHaveAName)
{
    // In the C++ source, \\n writes a literal backslash-n into the file, which the reader turns
    // into a newline ("Sichern\nnow"). The title format has its three %d filled with 9, 2 and 17.
    WriteFile(InstallDir() + "/Ktroped",
              "Ktroped.strings.UI_MORE_STR: Mehr\n"
              "Ktroped.strings.UI_QRVTITLEFOR_STR: %d-%d-%d %s%n fuer\n"
              "Ktroped.strings.UI_SAVE_STR: Sichern\\nnow\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(gui::Label(W("*UiSmKtMore")), "Mehr");
    EXPECT_STREQ(UdUi_data.strings[15], "Sichern\nnow");
    // Only the three numbers are filled; anything else in the text stays.
    EXPECT_EQ(gui::Label(W("*UiSmToolTip")), "9-2-17 %s%n fuer\nAny Application");
    // An entry that the file does not name keeps its built-in text.
    EXPECT_STREQ(UdUi_data.strings[120], "The maximum number of config files are already created.");
}

TEST_F(PanelTest, UnigraphicsColoursReplaceTheUsualOnes)
{
    // This is called before Start so that the colours are chosen when the panel is built.
    UdUi_setUnigraphics();  // what the panel does at start-up for the daemon's -ug
    ASSERT_TRUE(Start());
    auto pixel = [&](const char* name) {
        XColor screen, exact;
        // Allocating the same named colour in the default colormap gives the pixel to compare with
        // the panel's.
        XAllocNamedColor(UdUi_data.display, DefaultColormap(UdUi_data.display, 0), name, &screen, &exact);
        return screen.pixel;
    };
    EXPECT_EQ(UdUi_data.colors[0], pixel("black"));
    EXPECT_EQ(UdUi_data.colors[1], pixel("light gray"));
    EXPECT_EQ(UdUi_data.colors[3], pixel("grey35"));
    Pixel background = 0;
    XtVaGetValues(UdUi_data.smallForm, XmNbackground, &background, nullptr);
    EXPECT_EQ(background, pixel("light gray"));
}

TEST_F(PanelTest, DebugAlsoReadsTheResourceFileOfTheCurrentDirectory)
{
    // The installed file sets both More and Less, while the local one sets More only. So "Local"
    // shows that the local file wins, and "Fewer" shows that the installed file is still read.
    WriteFile(InstallDir() + "/Ktroped", "Ktroped.strings.UI_MORE_STR: Installed\nKtroped.strings.UI_LESS_STR: Fewer\n");
    TempDir here;
    WriteFile(here / "Ktroped", "Ktroped.strings.UI_MORE_STR: Local\n");
    char* was = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    // The start result is kept and the old directory is restored before asserting, so a failed
    // start does not leave the process inside the temporary directory.
    const bool started = Start({"-debug"});
    ASSERT_EQ(chdir(was), 0);
    free(was);
    ASSERT_TRUE(started);
    EXPECT_EQ(gui::Label(W("*UiSmKtMore")), "Local");
    EXPECT_EQ(gui::Label(W("*less")), "Fewer");
}

TEST_F(PanelTest, KeepOnTopRaisesThePanelWhenCovered)
{
    ASSERT_TRUE(Start());
    More();
    // A second connection makes the covering window belong to another client, as another
    // application's window would.
    Display* other = XOpenDisplay(x.display().c_str());
    ASSERT_NE(other, nullptr);
    auto topmost = [&] {
        Window rootWin, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(other, DefaultRootWindow(other), &rootWin, &parent, &children, &n);
        // XQueryTree lists children bottom to top, so the last one is the topmost; an empty root
        // gives 0.
        Window top = n ? children[n - 1] : 0;
        XFree(children);
        return top;
    };
    auto cover = [&] {
        // At 900 by 700 from the origin, the window covers the whole 880 by 650 large panel.
        Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 900, 700, 0, 0, 0);
        XMapRaised(other, w);
        XSync(other, False);
        return w;
    };

    Click("*UiKtOnTop");
    EXPECT_EQ(shaping.keepOnTop, 1);
    EXPECT_EQ(beeps, std::vector<std::string>{"cC"});
    cover();
    EXPECT_TRUE(Until([&] { return topmost() == XtWindow(shell); }));

    Click("*UiKtOnTop");
    EXPECT_EQ(shaping.keepOnTop, 0);
    const Window w = cover();
    // With keep-on-top off, the events are processed and the cover must still be the topmost
    // window.
    gui::Settle(app);
    EXPECT_EQ(topmost(), w);
    XCloseDisplay(other);
}

TEST_F(PanelTest, LogoShowsTheVersion)
{
    ASSERT_TRUE(Start());
    More();
    Click("*eye");
    EXPECT_EQ(UdUi_data.messageReason, 10);
    EXPECT_EQ(Shown("UiErrorDialog"), "Qorvane 9.2.17");
    Click(XmMessageBoxGetChild(W("*UiErrorDialog"), XmDIALOG_OK_BUTTON));
    // Shown gives an empty string once the dialog is dismissed.
    EXPECT_EQ(Shown("UiErrorDialog"), "");
}

struct HelpCase {
    const char* name;
    bool installReadme;
    bool ownFile;
    std::string shown;  // empty: the installed help text
};

class Help : public PanelTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(Help, ShowsTheHelpFileOrTheVersion)
{
    const HelpCase& c = GetParam();
    TempDir files;
    // The help text is read from the panel's source directory. The cases that install it copy it
    // into the install directory, and the expected text is compared against it.
    const std::string shipped = ReadFile(QRV_PANEL_DIR "/README.Qorvane");
    if (c.installReadme)
        WriteFile(InstallDir() + "/README.Qorvane", shipped);
    std::vector<std::string> options;
    if (c.ownFile) {
        WriteFile(files / "mine.txt", "My own help\n");
        options = {"-hf", files / "mine.txt"};
        SetHelpFile(options[1].c_str());  // what the panel does at start-up for the daemon's -hf
    }
    ASSERT_TRUE(Start(options));
    More();
    Click("*UiKtHelp");
    Widget dialog = W("*UiHelpDialog");
    EXPECT_TRUE(Until([&] { return gui::Viewable(dialog); }));
    // An empty expected string stands for the shipped README itself; without an installed file,
    // the version string is shown instead.
    EXPECT_EQ(gui::Text(W("*UiHelpText")), c.shown.empty() ? shipped : c.shown);
    if (c.installReadme && !c.ownFile)
        Picture("panel-help");
    Click("*UiHelpDismiss");
    EXPECT_FALSE(XtIsManaged(dialog));
}

INSTANTIATE_TEST_SUITE_P(Files, Help,
                         ::testing::Values(HelpCase{"Installed", true, false, ""},
                                           HelpCase{"Missing", false, false, "Qorvane 9.2.17"},
                                           HelpCase{"GivenWithHf", true, true, "My own help\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, OnlyTheShellGoingAwayUnmapsThePanel)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Until([] { return UdUi_data.panelMapped == 1; }));
    More();
    Click("*eye");  // a dialog comes and goes
    Click(XmMessageBoxGetChild(W("*UiErrorDialog"), XmDIALOG_OK_BUTTON));
    // The predicate never holds, so this only lets events run for 200 ms, giving any late unmap
    // from the dialog time to arrive before the check.
    Until([] { return false; }, Millis(200));
    EXPECT_EQ(UdUi_data.panelMapped, 1);

    // Unmapping the shell window from outside must clear panelMapped, and the mode toggle must map
    // the panel again.
    XUnmapWindow(UdUi_data.display, XtWindow(shell));
    EXPECT_TRUE(Until([] { return UdUi_data.panelMapped == 0; }));
    UdUiSetMode(-1);
    EXPECT_TRUE(Until([] { return UdUi_data.panelMapped == 1; }));
}

TEST_F(PanelTest, WithoutDebugThereIsNoLog)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_OUT_OF_BAND;
    ASSERT_TRUE(Start());
    EXPECT_EQ(UiDebugText(), nullptr);
    EXPECT_EQ(XtNameToWidget(shell, "*UiDebugText"), nullptr);
    // Without -debug there is no debug text widget, so both calls must return without writing
    // anything.
    UdUiOutOfBand(&ev);  // nothing to write to, nothing happens
    UiDebugLogError("text");
}

TEST_F(PanelTest, DebugScreenLogsOutOfBandMessages)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_OUT_OF_BAND;
    // The message is copied into the event's text buffer, bounded by UD_EVENT_TEXT_MAX.
    snprintf(UdEventText(&ev), UD_EVENT_TEXT_MAX, "%s", "E42 overheat");

    ASSERT_TRUE(Start({"-debug"}));
    More();
    Click(UiKtTab(UI_SCREEN_DEBUG));
    EXPECT_TRUE(XtIsManaged(W("*ScreenForm4")));
    UdUiOutOfBand(&ev);
    // The log holds other lines too, so the test looks for the prefixed message anywhere in the
    // text.
    EXPECT_NE(gui::Text(UiDebugText()).find("Out of Band Message: E42 overheat\n"), std::string::npos);
    Picture("panel-debug", 880, 650);
}

TEST_F(PanelTest, DemoScreenChoosesHandAndDevice)
{
    ASSERT_TRUE(Start({"-demo"}));
    More();
    Click(UiKtTab(UI_SCREEN_DEMO));
    EXPECT_TRUE(XtIsManaged(W("*ScreenForm5")));
    // Left is selected by default, and choosing Right sets rightHanded to 1.
    EXPECT_TRUE(gui::Set(W("*ScreenForm5*Left")));
    Click("*ScreenForm5*Right");
    EXPECT_EQ(shaping.rightHanded, 1);
    Click("*ScreenForm5*K310");
    EXPECT_EQ(shaping.deviceClass, TL_DEVICE_K310);
    Picture("panel-demo", 880, 650);
    // The device buttons behave as one radio set: after K310 is picked, K210 is no longer set.
    EXPECT_FALSE(gui::Set(W("*ScreenForm5*K210")));
    // The widget name contains a space and is matched exactly as written.
    Click("*ScreenForm5*K520 XTR");
    EXPECT_EQ(shaping.deviceClass, TL_DEVICE_K520XTR);
    Click("*ScreenForm5*Left");
    EXPECT_EQ(shaping.rightHanded, 0);
}

}  // namespace
