// SPDX-License-Identifier: MIT
// The General and Button Mapping screens of the daemon's own panel, with
// ktsim as the device and a client application: what a user does on them
// reaches the client with the next event.
//
// The daemon's panel is another process, so its widgets cannot be looked up
// by name from here. A copy of the panel, built in this process on a server
// of its own with the same configuration and fonts, is looked up instead:
// where a widget stands in the copy's shell is where it stands in the
// daemon's, and before each click the test waits until the daemon's window
// at that point has the widget's size.
#include "panel_fixture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <Xm/RowColumn.h>

#include <algorithm>

#include "suite.h"
#include "xwindow.h"
#include "uifilter.h"
#include "uikt.h"
#include "uiktgen.h"
#include "uiktmap.h"

using namespace qrvtest;

namespace {

const char* kMotion = "KinetropeMotionEventType";
const char* kPress = "KinetropeButtonPressEventType";

struct Spot {
    int x = 0, y = 0;                // from the corner of the shell, or of a menu
    unsigned width = 0, height = 0;  // of the window there
};

struct ScreensWithDaemon : PanelTest {
    Suite s;
    Desktop desktop;
    Display* d = nullptr;  // the test's own connection to the daemon's server, as the user's hand
    Window panel = 0;

    void SetUp() override
    {
        PanelTest::SetUp();
        ASSERT_TRUE(desktop.Open(s.x)) << desktop.error;
        d = desktop.d;
    }
    void TearDown() override
    {
        desktop.Close();
        PanelTest::TearDown();
    }

    // Where a widget of the copy stands from the corner of `top` (its shell
    // unless given), with the size of the window that shows it (a gadget
    // draws in its parent's).
    Spot Of(Widget w, Widget top = nullptr)
    {
        Position tx = 0, ty = 0, x = 0, y = 0;
        XtTranslateCoords(top ? top : shell, 0, 0, &tx, &ty);
        XtTranslateCoords(w, 0, 0, &x, &y);
        Dimension width = 0, height = 0;
        XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
        Widget windowed = XtIsWidget(w) ? w : XtParent(w);
        Spot spot{x - tx + width / 2, y - ty + height / 2, 0, 0};
        XtVaGetValues(windowed, XmNwidth, &width, XmNheight, &height, nullptr);
        spot.width = width;
        spot.height = height;
        return spot;
    }
    // The size of the innermost window of the daemon's server at a point of w.
    std::pair<unsigned, unsigned> SizeAt(Window w, int x, int y)
    {
        Window at = w, child = 0;
        int cx = x, cy = y;
        while (XTranslateCoordinates(d, w, at, x, y, &cx, &cy, &child) && child)
            at = child;
        XWindowAttributes a{};
        XGetWindowAttributes(d, at, &a);
        return {static_cast<unsigned>(a.width), static_cast<unsigned>(a.height)};
    }
    // Clicks the daemon's window `w` at a spot once what the copy shows there is there.
    bool Press(const Spot& spot, Window w = 0)
    {
        w = w ? w : panel;
        if (!qrvtest::WaitFor([&] { return SizeAt(w, spot.x, spot.y) == std::make_pair(spot.width, spot.height); })) {
            const auto [width, height] = SizeAt(w, spot.x, spot.y);
            ADD_FAILURE() << "at " << spot.x << "," << spot.y << " a window of " << width << "x" << height
                          << " instead of " << spot.width << "x" << spot.height;
            return false;
        }
        // As a hand does: onto the spot, and a moment before pressing.
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), spot.x, spot.y, &rx, &ry, &child);
        XTestFakeMotionEvent(d, -1, rx - 1, ry - 1, CurrentTime);
        XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, 300);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
        return true;
    }

    // The copy, then the daemon, both with the test configuration "Mapping"
    // (application buttons 1 and 2, the menu toggle on C, nothing on 3),
    // the large panel on view at the screen given.
    void Open(int screen)
    {
        UserConfig("mapping.rc");
        WriteFile(home / ".qrvrc", "Mapping");
        ASSERT_TRUE(Start());
        const Spot more = Of(W("*UiSmKtMore"));
        More();
        // The copy is left-handed; so is the daemon, whatever the device's switch says.
        ASSERT_TRUE(s.Start({"-left"}, {}, TestConfig("mapping.rc"), "Mapping")) << s.daemon->err();
        ASSERT_TRUE(s.Handshake());
        // The daemon's panel; its dialogs carry the title under names of their own.
        ASSERT_TRUE(qrvtest::WaitFor(
            [&] { return (panel = qrvtest::FindTopWindow(d, "Qorvane 9.2.17", "kinetroped")) != 0; }));
        s.sim->play("press 12\nrelease 12\n");  // C: the menu toggle
        ASSERT_TRUE(Press(more)) << s.daemon->err();
        if (screen != UI_SCREEN_GENERAL) {
            ASSERT_TRUE(Press(Of(UiKtTab(screen))));
            Click(UiKtTab(screen));
        }
        s.client->focus();
    }
    // Chooses item `index` of an option menu of the copy, and the same in
    // the daemon's panel.
    void Choose(Widget menu, int index)
    {
        const std::vector<Window> before = Menus();
        ASSERT_TRUE(Press(Of(XmOptionButtonGadget(menu))));
        PanelTest::Click(XmOptionButtonGadget(menu));
        Widget chosen = MenuItem(menu, index);
        ASSERT_NE(chosen, nullptr);
        const Spot item = Of(chosen, XtParent(XtParent(chosen)));  // from the menu's shell
        PanelTest::Click(chosen);
        std::vector<Window> now;
        ASSERT_TRUE(qrvtest::WaitFor([&] { return (now = Menus()).size() > before.size(); })) << "the daemon's menu";
        const Window posted = *std::find_if(now.begin(), now.end(), [&](Window w) {
            return std::find(before.begin(), before.end(), w) == before.end();
        });
        ASSERT_TRUE(Press(item, posted));
        // The menu goes in the same turn as the choice is made.
        ASSERT_TRUE(qrvtest::WaitFor([&] { return Menus().size() == before.size(); }));
    }
    // The override-redirect windows on view: menus, and the client's window.
    std::vector<Window> Menus()
    {
        std::vector<Window> out;
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
        for (unsigned i = 0; i < n; i++) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect && a.map_state == IsViewable)
                out.push_back(children[i]);
        }
        XFree(children);
        return out;
    }
    std::vector<short> Move(std::vector<int> axes)
    {
        const size_t seen = s.Of(kMotion).size();
        std::string line = "motion";
        for (int a : axes)
            line += " " + std::to_string(a);
        s.sim->play(line + "\n");
        if (!s.WaitFor(kMotion, seen + 1))
            return {};
        const XClientMessageEvent m = s.Of(kMotion)[seen];
        return std::vector<short>(m.data.s + 2, m.data.s + 8);
    }
    // The button numbers of the presses the client received.
    std::vector<short> Presses()
    {
        std::vector<short> out;
        for (const XClientMessageEvent& m : s.Of(kPress))
            out.push_back(m.data.s[2]);
        return out;
    }
};

TEST_F(ScreensWithDaemon, AFaceClickedOnTheGeneralScreenArrivesAsAButtonPress)
{
    ASSERT_NO_FATAL_FAILURE(Open(UI_SCREEN_GENERAL));
    ASSERT_TRUE(Press(Of(UiKtGen_Face(1))));  // button 2: application button 2
    ASSERT_TRUE(s.WaitFor(kPress, 1)) << s.daemon->err();
    ASSERT_TRUE(s.WaitFor("KinetropeButtonReleaseEventType", 1));
    ASSERT_TRUE(Press(Of(UiKtGen_Face(0))));
    ASSERT_TRUE(s.WaitFor(kPress, 2));
    EXPECT_EQ(Presses(), (std::vector<short>{2, 1}));
}

TEST_F(ScreensWithDaemon, TheSensitivitySliderScalesTheNextMotion)
{
    ASSERT_NO_FATAL_FAILURE(Open(UI_SCREEN_GENERAL));
    const std::vector<int> axes = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(Move(axes), (std::vector<short>{10, 20, 30, 40, 50, 60}));

    // A click in the slider's bar right of the knob, in the copy and in the
    // daemon's panel: the copy's slider tells the step it gives.
    Widget bar = XtNameToWidget(W("*panelSlider"), "Scrollbar");
    Spot click = Of(bar);
    const int right = static_cast<int>(click.width) / 4;
    click.x += right;
    ASSERT_TRUE(gui::ClickAt(app, bar, static_cast<int>(click.width) / 2 + right, static_cast<int>(click.height) / 2));
    const int step = UiKt_ScaleFactorToSlider(shaping.config.currentSens[TL_DEVICE_K520XTR][6]);
    ASSERT_GT(step, 7);
    ASSERT_TRUE(Press(click));
    ASSERT_TRUE(s.sim->waitReceived("BcC\r")) << "the beep of a slider let go";
    const int factor = 1 << (step - 7);
    EXPECT_EQ(Move(axes), (std::vector<short>{static_cast<short>(10 * factor), static_cast<short>(20 * factor),
                                              static_cast<short>(30 * factor), static_cast<short>(40 * factor),
                                              static_cast<short>(50 * factor), static_cast<short>(60 * factor)}));
}

TEST_F(ScreensWithDaemon, AButtonRemappedInItsMenuSendsItsNewNumber)
{
    ASSERT_NO_FATAL_FAILURE(Open(UI_SCREEN_MAPPING));
    s.sim->play("press 1\nrelease 1\n");
    ASSERT_TRUE(s.WaitFor(kPress, 1));
    Choose(UiKtMap_Panel(0)->menu[2], 1);  // button 3: "App 2"
    Choose(UiKtMap_Panel(0)->menu[0], 6);  // button 1: "None"
    s.sim->play("press 1\nrelease 1\npress 3\nrelease 3\n");
    ASSERT_TRUE(s.WaitFor(kPress, 2)) << s.daemon->err();
    EXPECT_EQ(Presses(), (std::vector<short>{1, 2})) << "1 delivers nothing now, 3 delivers 2";
}

}  // namespace
