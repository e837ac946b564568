// SPDX-License-Identifier: MIT
// ktlauncher as a user runs it, on a private X server: a demo directory of
// recording scripts and a real demo, buttons clicked through XTest where the
// launcher's layout puts them, and what it started read back.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "demolist.h"
#include "font.h"
#include "layout.h"
#include "suite.h"
#include "xwindow.h"

using namespace qrvtest;

namespace {

const std::string kButtonsConfig = std::string(QRV_SHIPPED_RC) + "/buttons.rc";

// A demo directory: ktargs writes its arguments to the file "runs" beside
// it; ktdata is not executable, notademo has the wrong name.
struct DemoDir {
    TempDir dir;
    DemoDir()
    {
        Script("ktargs", "echo \"args:$*\" >> \"$(dirname \"$0\")/runs\"");
        Script("notademo", "exit 0");
        WriteFile(dir / "ktdata", "");
    }
    void Script(const std::string& name, const std::string& body)
    {
        WriteFile(dir / name, "#!/bin/sh\n" + body + "\n");
        chmod((dir / name).c_str(), 0755);
    }
    std::string runs() const { return Exists(dir / "runs") ? ReadFile(dir / "runs") : ""; }
};

struct LauncherTest : ::testing::Test {
    std::unique_ptr<Suite> suite;  // goes last: its X server outlives the connections to it
    DemoDir demos;
    std::unique_ptr<Xvfb> ownX;
    std::string display;
    Display* d = nullptr;
    std::unique_ptr<Process> launcher;
    Window window = 0;
    ktlauncher::Layout layout;

    void TearDown() override
    {
        launcher.reset();
        if (d)
            XCloseDisplay(d);
    }

    // Starts the launcher on the display (a private one unless given) and
    // works out where its buttons are, as it does, from the same font.
    void Start(std::vector<std::string> options, const std::string& on = "", std::vector<std::string> env = {})
    {
        if (on.empty()) {
            ownX = std::make_unique<Xvfb>();
            display = ownX->display();
        } else {
            display = on;
        }
        d = XOpenDisplay(display.c_str());
        ASSERT_TRUE(d);
        std::vector<std::string> argv{Program("ktlauncher"), "-path", demos.dir.path()};
        argv.insert(argv.end(), options.begin(), options.end());
        env.push_back("DISPLAY=" + display);
        launcher = std::make_unique<Process>(argv, Process::Options{env});
        ASSERT_TRUE(window = WaitForTopWindow(d, "ktlauncher")) << launcher->err();

        std::string listing;
        ASSERT_TRUE(ktlauncher::RunListing(demos.dir.path(), listing));
        layout.demos = ktlauncher::ParseListing(listing, {demos.dir.path(), false, "", "ktlauncher"});
        layout.modes = std::find(options.begin(), options.end(), "-gl") != options.end();
        XFontStruct* font = ktlauncher::LoadFont(d);
        ASSERT_TRUE(font);
        ktlauncher::SetWidthHeight(layout, ktlauncher::FontMetrics(font));
        XFreeFont(d, font);
        // Drawn: the last button's face is there.
        const auto& quit = layout.demos.back();
        ASSERT_TRUE(WaitFor([&] { return Capture(d, window).at(quit.x + quit.width / 2, quit.y + 3) != 0; }));
    }
    const ktlauncher::LButton& Demo(const std::string& name)
    {
        for (const auto& b : layout.demos)
            if (b.name == name)
                return b;
        throw std::runtime_error("no button " + name);
    }
    void Click(const ktlauncher::LButton& b, Click what = Click::Both, unsigned button = 1)
    {
        ClickAt(d, window, b.x + b.width / 2, b.y + b.height / 2, what, button);
    }
    // The colour of a button's top left corner: its bevel's light or dark side.
    unsigned long Corner(const ktlauncher::LButton& b) { return Capture(d, window).at(b.x, b.y); }
    bool WaitForRuns(const std::string& expected)
    {
        return WaitFor([&] { return demos.runs() == expected; });
    }
};

std::vector<std::string> Names(const ktlauncher::Layout& l)
{
    std::vector<std::string> n;
    for (const auto& b : l.demos)
        n.push_back(b.name);
    return n;
}

TEST_F(LauncherTest, ListsTheDemosAndStartsTheOneClicked)
{
    Start({});
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"ktargs", "quit"}));
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, window, &a));
    EXPECT_EQ(std::tuple(a.width, a.height, a.border_width), std::tuple(layout.width, layout.height, 4));
    XClassHint cls;
    ASSERT_TRUE(XGetClassHint(d, window, &cls));
    EXPECT_STREQ(cls.res_name, "KtLauncher");
    EXPECT_STREQ(cls.res_class, "KTlauncher");
    XFree(cls.res_name);
    XFree(cls.res_class);

    Click(Demo("ktargs"));
    EXPECT_TRUE(WaitForRuns("args:\n")) << "without -gl no demo gets -x";
    Click(Demo("ktargs"));
    EXPECT_TRUE(WaitForRuns("args:\nargs:\n")) << "once a click";
    EXPECT_TRUE(launcher->running());
}

TEST_F(LauncherTest, ModeButtonsChooseX11OrOpenGL)
{
    Start({"-gl"});
    const unsigned long raised = Corner(layout.x11), sunk = Corner(layout.gl);
    EXPECT_NE(raised, sunk) << "GL is pressed at the start";
    Click(Demo("ktargs"));
    ASSERT_TRUE(WaitForRuns("args:\n"));
    Click(layout.x11);
    ASSERT_TRUE(WaitFor([&] { return Corner(layout.gl) == raised && Corner(layout.x11) == sunk; }));
    Click(Demo("ktargs"));
    EXPECT_TRUE(WaitForRuns("args:\nargs:-x\n"));
    Click(layout.gl);
    ASSERT_TRUE(WaitFor([&] { return Corner(layout.x11) == raised && Corner(layout.gl) == sunk; }));
    Click(Demo("ktargs"));
    EXPECT_TRUE(WaitForRuns("args:\nargs:-x\nargs:\n"));
}

// Pressing "quit" only draws it pressed: the launcher still answers a
// second pointer button on a mode button; the next release ends it.
TEST_F(LauncherTest, QuitEndsOnRelease)
{
    Start({"-gl"});
    const auto& quit = Demo("quit");
    const unsigned long sunk = Corner(layout.gl);  // GL starts pressed
    ASSERT_NE(Corner(quit), sunk);
    Click(quit, Click::Press);
    ASSERT_TRUE(WaitFor([&] { return Corner(quit) == sunk; })) << "drawn pressed";
    Click(layout.x11, Click::Press, 2);
    EXPECT_TRUE(WaitFor([&] { return Corner(layout.x11) == sunk; })) << "still running after the press";
    Click(layout.x11, Click::Release, 2);
    EXPECT_EQ(launcher->wait(), 0);
    ClickAt(d, DefaultRootWindow(d), 0, 0, Click::Release);  // button 1 up again
}

TEST_F(LauncherTest, AnyKeyEnds)
{
    Start({});
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    TapKey(d, XK_a);
    EXPECT_EQ(launcher->wait(), 0);
}

// The real thing: with the daemon running, each demo's button brings up
// its window; several run at once.
TEST_F(LauncherTest, StartsEachDemo)
{
    const std::vector<std::string> all = {"ktdemo", "ktpuzzle", "ktsurfer", "ktvibes", "skyglide"};
    suite = std::make_unique<Suite>();
    ASSERT_TRUE(suite->Start({}, {}, kButtonsConfig, "Application Buttons")) << suite->daemon->err();
    for (const auto& demo : all)
        std::filesystem::copy_file(Program(demo), demos.dir / demo);
    // ktdemo opens its default scene under the system root the demos inherit.
    TempDir root;
    const std::string data = root / "etc/Qorvane/demos/data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(std::string(QRV_SOURCE_DIR) + "/demos/data/shapes.dat", data + "/shapes.dat");
    Start({"-gl"}, suite->x.display(), {"QRV_SYSROOT=" + root.path()});
    std::vector<std::string> expected = {"ktargs"};
    expected.insert(expected.end(), all.begin(), all.end());
    expected.push_back("quit");
    EXPECT_EQ(Names(layout), expected);
    Click(layout.x11);
    // ktdemo's window is large enough to cover the launcher's buttons: it goes last.
    std::vector<std::string> order(all.begin() + 1, all.end());
    order.push_back("ktdemo");
    for (const auto& demo : order) {
        Click(Demo(demo));
        EXPECT_NE(WaitForTopWindow(d, demo), 0u) << demo << ": " << launcher->err();
    }
    const Window glide = FindTopWindow(d, "skyglide");
    ASSERT_NE(glide, 0u);
    XSetInputFocus(d, glide, RevertToPointerRoot, CurrentTime);
    TapKey(d, XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return FindTopWindow(d, "skyglide") == 0; })) << "skyglide ends on Escape";
    EXPECT_TRUE(launcher->running());
}

TEST(LauncherStart, Failures)
{
    TempDir empty;
    WriteFile(empty / "ktdata", "");
    Xvfb x;
    Process none({Program("ktlauncher"), "-path", empty.path()}, {{x.env()}});
    EXPECT_EQ(none.wait(), 20);
    EXPECT_EQ(none.err(), "No Kinetrope demos found.\n");

    DemoDir demos;
    Process noDisplay({Program("ktlauncher"), "-path", demos.dir.path()}, {{"DISPLAY=" + (empty / "gone:0")}});
    EXPECT_EQ(noDisplay.wait(), 20);
    EXPECT_EQ(noDisplay.err(), "Cannot open display!\n");
}

}  // namespace
