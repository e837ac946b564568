// SPDX-License-Identifier: MIT
// The daemon with its panel, ktsim as the device, a client application and a
// window manager: what is done on the panel reaches the client with the next
// event, and the device's menu toggle shows and iconifies the panel.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <bit>
#include <filesystem>

#include "suite.h"
#include "xwindow.h"

namespace fs = std::filesystem;
using namespace qrvtest;

namespace {

const char* kMotion = "KinetropeMotionEventType";

struct PanelDaemon : ::testing::Test, Suite {
    Desktop desktop;
    Display* d = nullptr;  // the test's own connection, as the user's hand

    void SetUp() override
    {
        ASSERT_TRUE(desktop.Open(x)) << desktop.error;
        d = desktop.d;
        // The shipped default is the system directory's only configuration.
        const std::string system = home / "etc/Qorvane/Xdaemon/rc";
        fs::create_directories(system);
        fs::copy_file(std::string(QRV_SHIPPED_RC) + "/default.rc", system + "/default.rc");
    }

    // The panel's shell window: the daemon's window with the version title
    // (its dialogs carry the title too, under names of their own).
    Window Panel()
    {
        Window found = 0;
        qrvtest::WaitFor([&] { return (found = qrvtest::FindTopWindow(d, "Qorvane 9.2.17", "kinetroped")) != 0; });
        return found;
    }
    bool Viewable(Window w)
    {
        XWindowAttributes a;
        return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
    }
    XWindowAttributes Attributes(Window w)
    {
        XWindowAttributes a{};
        XGetWindowAttributes(d, w, &a);
        return a;
    }
    // A click of the left button at a point of a window.
    void ClickAt(Window w, int x, int y)
    {
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d, -1, rx - 1, ry - 1, CurrentTime);
        XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, 300);  // a hand's time after whatever came before
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    }
    // An override-redirect window on view that was not there before: a posted menu.
    Window NewMenu(const std::vector<Window>& before)
    {
        Window menu = 0;
        qrvtest::WaitFor([&] {
            Window root, parent, *children = nullptr;
            unsigned n = 0;
            XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect && a.map_state == IsViewable &&
                    std::find(before.begin(), before.end(), children[i]) == before.end())
                    menu = children[i];
            }
            XFree(children);
            return menu != 0;
        });
        return menu;
    }
    std::vector<Window> Viewables()
    {
        std::vector<Window> out;
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
        for (unsigned i = 0; i < n; i++)
            if (Viewable(children[i]))
                out.push_back(children[i]);
        XFree(children);
        return out;
    }
    std::vector<short> Move(std::vector<int> axes)
    {
        const size_t seen = Of(kMotion).size();
        std::string line = "motion";
        for (int a : axes)
            line += " " + std::to_string(a);
        sim->play(line + "\n");
        if (!Suite::WaitFor(kMotion, seen + 1))
            return {};
        const XClientMessageEvent m = Of(kMotion)[seen];
        return std::vector<short>(m.data.s + 2, m.data.s + 8);
    }
};

TEST_F(PanelDaemon, TheMenuToggleButtonShowsAndIconifiesThePanel)
{
    ASSERT_TRUE(Start()) << daemon->err();
    const Window panel = Panel();
    ASSERT_NE(panel, 0u);
    EXPECT_FALSE(Viewable(panel));  // it starts iconic

    sim->play("press 12\nrelease 12\n");  // C: the menu toggle of the default configuration
    EXPECT_TRUE(qrvtest::WaitFor([&] { return Viewable(panel); })) << daemon->err();
    EXPECT_EQ(Attributes(panel).width, 250);
    EXPECT_EQ(Attributes(panel).height, 375);

    sim->play("press 12\nrelease 12\n");
    EXPECT_TRUE(qrvtest::WaitFor([&] { return !Viewable(panel); })) << daemon->err();
    sim->play("press 12\nrelease 12\n");
    EXPECT_TRUE(qrvtest::WaitFor([&] { return Viewable(panel); })) << daemon->err();
}

TEST_F(PanelDaemon, AConfigurationChosenFromThePulldownShapesTheNextEvent)
{
    // Any Application, and the user's own with translations off.
    std::string text = ReadFile(std::string(QRV_SHIPPED_RC) + "/default.rc");
    text.replace(text.find("\"Any Application\""), 17, "\"No Translations\"");
    const std::string on = "HPFM_BEG_USER = { OFF, OFF, OFF,  ON,  ON,  ON,  ON,  ON,  ON,  ON,  ON }";
    text.replace(text.find(on), on.size(), "HPFM_BEG_USER = { OFF, OFF, OFF, OFF,  ON, OFF, OFF, OFF,  ON,  ON,  ON }");
    fs::create_directories(home / ".qorvane");
    WriteFile(home / ".qorvane/notrans.rc", text);
    WriteFile(home / ".qrvrc", "Any Application");

    ASSERT_TRUE(Start()) << daemon->err();
    ASSERT_TRUE(Handshake());
    EXPECT_EQ(Move({100, 200, 300, 400, 500, 600}), (std::vector<short>{100, 200, 300, 400, 500, 600}));

    const Window panel = Panel();
    sim->play("press 12\nrelease 12\n");
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Viewable(panel); }));
    // "More" sits at the bottom right of the small device panel.
    ClickAt(panel, 250 * 85 / 100, 375 * 80 / 100 * 89 / 100);
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Attributes(panel).width == 880; })) << daemon->err();

    // The application pulldown at (310, 20): posting it, then its second item.
    const std::vector<Window> before = Viewables();
    ClickAt(panel, 310 + 30, 20 + 15);
    const Window menu = NewMenu(before);
    ASSERT_NE(menu, 0u);
    const XWindowAttributes m = Attributes(menu);
    ClickAt(menu, m.width / 2, m.height * 3 / 4);
    ASSERT_TRUE(qrvtest::WaitFor([&] { return ReadFile(home / ".qrvrc") == "No Translations"; })) << daemon->err();

    client->focus();
    EXPECT_EQ(Move({100, 200, 300, 400, 500, 600}), (std::vector<short>{0, 0, 0, 400, 500, 600}));
}

// A configuration's COMMAND_LINE sets the panel's options only: "-demo"
// there never stops the daemon reading its device. The configuration (with
// translations off, so that its being in force shows) is the one started with.
TEST_F(PanelDaemon, DemoInAConfigurationLeavesTheDeviceServed)
{
    std::string text = ReadFile(std::string(QRV_SHIPPED_RC) + "/default.rc");
    text.replace(text.find("\"Any Application\""), 17, "\"Demo Options\"");
    text.replace(text.find("COMMAND_LINE = \"\""), 17, "COMMAND_LINE = \"-demo\"");
    const std::string on = "HPFM_BEG_USER = { OFF, OFF, OFF,  ON,  ON,  ON,  ON,  ON,  ON,  ON,  ON }";
    text.replace(text.find(on), on.size(), "HPFM_BEG_USER = { OFF, OFF, OFF, OFF,  ON, OFF, OFF, OFF,  ON,  ON,  ON }");
    fs::create_directories(home / ".qorvane");
    WriteFile(home / ".qorvane/demo.rc", text);
    WriteFile(home / ".qrvrc", "Demo Options");

    ASSERT_TRUE(Start()) << daemon->err();
    ASSERT_TRUE(Handshake());
    EXPECT_EQ(Move({100, 200, 300, 400, 500, 600}), (std::vector<short>{0, 0, 0, 400, 500, 600})) << daemon->err();
    EXPECT_EQ(Move({1, 2, 3, 4, 5, 6}), (std::vector<short>{0, 0, 0, 4, 5, 6}));
}

// ---- the Sensitivity and Filters screen ----

// The children of a window on view, in reading order: top to bottom, then
// left to right (their stacking order says little: the toolkit makes them
// in reverse).
std::vector<Window> Children(Display* d, Window w)
{
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!w || !XQueryTree(d, w, &root, &parent, &children, &n))
        return {};
    std::vector<std::pair<std::pair<int, int>, Window>> placed;
    for (unsigned i = 0; i < n; i++) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            placed.push_back({{a.y, a.x}, children[i]});
    }
    XFree(children);
    std::sort(placed.begin(), placed.end());
    std::vector<Window> out;
    for (const auto& p : placed)
        out.push_back(p.second);
    return out;
}

// Down the window tree by child positions; 0 when a step is missing.
Window Down(Display* d, Window w, std::initializer_list<size_t> path)
{
    for (size_t i : path) {
        const std::vector<Window> c = Children(d, w);
        w = i < c.size() ? c[i] : 0;
    }
    return w;
}

struct FiltersDaemon : PanelDaemon {
    // The viewable child of a window standing at a place or of a size
    // (negative: any).
    Window Viewable(Window parent, int x, int y, int width, int height)
    {
        for (Window w : Children(d, parent)) {
            const XWindowAttributes a = Attributes(w);
            if (a.map_state == IsViewable && (x < 0 || a.x == x) && (y < 0 || a.y == y) &&
                (width < 0 || a.width == width) && (height < 0 || a.height == height))
                return w;
        }
        return 0;
    }
    using PanelDaemon::Viewable;
    // Opens the large panel at the Sensitivity and Filters screen; its form.
    Window OpenFilters()
    {
        const Window panel = Panel();
        sim->play("press 12\nrelease 12\n");
        if (!qrvtest::WaitFor([&] { return Viewable(panel); }))
            return 0;
        ClickAt(panel, 250 * 85 / 100, 375 * 80 / 100 * 89 / 100);  // "More"
        Window big = 0;
        if (!qrvtest::WaitFor([&] { return (big = Viewable(panel, -1, -1, 880, -1)) != 0; }))
            return 0;
        // The device tab row at (6, 81): its second tab.
        const Window tab = Down(d, Viewable(big, 6, 81, -1, -1), {1});
        if (!tab)
            return 0;
        // The screen form of 490 rows now on view; in it "mainFilterForm".
        Window main = 0;
        auto shown = [&] {
            const std::vector<Window> c = Children(d, Viewable(big, -1, -1, -1, 490));
            main = c.size() == 1 && Viewable(c[0]) ? c[0] : 0;
            return main != 0;
        };
        for (int tries = 0; tries < 3 && !main; tries++) {
            Click(tab);
            qrvtest::WaitFor(shown, std::chrono::seconds(3));
        }
        return main;
    }
    void Click(Window w)
    {
        const XWindowAttributes a = Attributes(w);
        ClickAt(w, a.width / 2, a.height / 2);
    }
    // The motion the client receives for a device motion, once the panel's
    // change has come through.
    bool Receives(const std::vector<int>& sent, const std::vector<short>& expected)
    {
        client->focus();
        return qrvtest::WaitFor([&] { return Move(sent) == expected; });
    }
};

TEST_F(FiltersDaemon, AxisSwitchesTheExchangeAndTheSlidersShapeWhatTheClientReceives)
{
    ASSERT_TRUE(Start()) << daemon->err();
    ASSERT_TRUE(Handshake());
    const std::vector<int> motion = {100, 200, 300, 400, 500, 600};
    EXPECT_EQ(Move(motion), (std::vector<short>{100, 200, 300, 400, 500, 600}));

    const Window screen = OpenFilters();
    ASSERT_NE(screen, 0u) << daemon->err();
    // mainFilterForm: the sliders, the axis filters, the other filters.
    const Window tx = Down(d, screen, {1, 1, 0, 1});
    const Window rz = Down(d, screen, {1, 1, 1, 3});
    const Window reverse = Down(d, screen, {2, 1, 0});
    const Window panning = Down(d, screen, {0, 1, 0, 0});  // the scale's bar
    ASSERT_TRUE(tx && rz && reverse && panning);

    Click(tx);
    EXPECT_TRUE(Receives(motion, {0, 200, 300, 400, 500, 600})) << daemon->err();
    Click(rz);
    EXPECT_TRUE(Receives(motion, {0, 200, 300, 400, 500, 0})) << daemon->err();
    Click(reverse);
    EXPECT_TRUE(Receives(motion, {0, 300, 200, 400, 500, 0})) << daemon->err();
    // A click in the bar at its right end moves the slider up (to Max, as
    // this toolkit does it): panning, and panning alone, grows by a power of two.
    const XWindowAttributes bar = Attributes(panning);
    ClickAt(panning, bar.width - 6, bar.height / 2);
    client->focus();
    std::vector<short> got;
    EXPECT_TRUE(qrvtest::WaitFor([&] {
        got = Move(motion);
        return got.size() == 6 && got[1] != 300;
    })) << daemon->err();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got, (std::vector<short>{0, got[1], 200, 400, 500, 0}));
    const int factor = got[1] / 300;
    EXPECT_TRUE(got[1] % 300 == 0 && factor >= 2 && factor <= 64 && std::has_single_bit(unsigned(factor))) << got[1];
}

}  // namespace
