// SPDX-License-Identifier: MIT
// ktdemo as a user runs it: the real program on a private X server, moved by
// ktsim through the real daemon, typed at and dragged with XTest, its state
// read from the _KTDEMO_STATE property of its window, and its picture of the
// default scene compared with the committed screenshot.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <sstream>

#include "harness.h"
#include "suite.h"
#include "xwindow.h"

using namespace qrvtest;

namespace {

const std::string kSource = QRV_SOURCE_DIR;

using State = std::map<std::string, std::vector<float>>;

// A program of the system (netpbm's converters), found along PATH.
std::string Tool(const std::string& name)
{
    std::istringstream path(getenv("PATH") ? getenv("PATH") : "/usr/bin");
    for (std::string dir; std::getline(path, dir, ':');)
        if (access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return name;
}

// An X connection of the test's own, watching ktdemo's window.
struct Watcher {
    Display* d;
    Window w = 0;

    explicit Watcher(const std::string& display) : d(XOpenDisplay(display.c_str())) {}
    ~Watcher()
    {
        if (d)
            XCloseDisplay(d);
    }

    bool Find()
    {
        return qrvtest::WaitFor([&] { return (w = FindTopWindow(d, "ktdemo")) != 0 && !Read().empty(); });
    }

    State Read()
    {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        State s;
        if (XGetWindowProperty(d, w, XInternAtom(d, "_KTDEMO_STATE", False), 0, 1 << 16, False, XA_STRING, &type,
                               &format, &n, &after, &data) != Success || !data)
            return s;
        std::istringstream in(std::string(reinterpret_cast<char*>(data), n));
        XFree(data);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            for (float v; words >> v;)
                s[name].push_back(v);
        }
        return s;
    }
    float Get(const std::string& name, size_t i = 0)
    {
        auto s = Read();
        return s.count(name) && s[name].size() > i ? s[name][i] : -12345;
    }

    void Key(KeySym sym) { TapKey(d, sym); }
};

struct KtdemoTest : ::testing::Test, Suite {
    TempDir root;
    std::unique_ptr<Process> demo;
    std::unique_ptr<Watcher> watch;

    // The shipped scenes under a system root of the test's own.
    void InstallScenes()
    {
        const std::string data = root / "etc/Qorvane/demos/data";
        std::filesystem::create_directories(data);
        for (const char* f : {"shapes.dat", "ktgldemo.dxf", "tower.dat"})
            std::filesystem::copy_file(kSource + "/demos/data/" + f, data + "/" + f);
    }
    void Run(const std::string& display, std::vector<std::string> args = {})
    {
        InstallScenes();
        std::vector<std::string> argv{Program("ktdemo")};
        argv.insert(argv.end(), args.begin(), args.end());
        demo = std::make_unique<Process>(
            argv, Process::Options{{"DISPLAY=" + display, "KTDEMO_STATE=1", "QRV_SYSROOT=" + root.path()}});
        watch = std::make_unique<Watcher>(display);
        ASSERT_TRUE(watch->d);
        ASSERT_TRUE(watch->Find()) << demo->err();
    }
    // With the device: ktsim and the daemon, whose buttons go to the application.
    void RunWithDevice(std::vector<std::string> args = {})
    {
        ASSERT_TRUE(Start({}, {}, kSource + "/config/rc/buttons.rc", "Application Buttons")) << daemon->err();
        Run(x.display(), args);
        client->focus(watch->w);
        ASSERT_TRUE(sim->waitReceived("BCcCcA\r"));
    }
    bool Becomes(const std::string& name, float value, size_t i = 0)
    {
        return qrvtest::WaitFor([&] { return watch->Get(name, i) == value; });
    }
    // Plays a motion and waits until the state entry has moved in the given
    // direction, then lets go of the ball and waits until the scene is still
    // (a motion arriving with the rest before it would be merged away).
    bool Moves(const std::string& motion, const std::string& name, size_t i, float sign)
    {
        const float start = watch->Get(name, i);
        sim->play(motion + "\n");
        const bool moved = qrvtest::WaitFor([&] { return (watch->Get(name, i) - start) * sign > 0.05f; });
        sim->play("rest\n");
        return moved && Still();
    }
    bool Still()
    {
        return qrvtest::WaitFor([&] {
            const auto before = watch->Read();
            usleep(150000);
            return watch->Read() == before;
        });
    }
};

// View matrix entries: [12], [13], [14] the translation; [2] (row 0,
// column 2) the turn about y.
TEST_F(KtdemoTest, DeviceMotionMovesTheSceneItsWay)
{
    RunWithDevice();
    struct Case {
        const char* motion;
        size_t entry;
        float sign;
    } cases[] = {
        {"motion 60 0 0 0 0 0", 12, +1},   // push right: the scene goes right
        {"motion -60 0 0 0 0 0", 12, -1},
        {"motion 0 60 0 0 0 0", 13, +1},   // up
        {"motion 0 0 60 0 0 0", 14, -1},   // and away
        {"motion 0 0 0 0 60 0", 2, +1},    // a twist turns it about the vertical
    };
    for (const Case& c : cases)  // each lets go at the end, and the scene stays where it is
        EXPECT_TRUE(Moves(c.motion, "view", c.entry, c.sign)) << c.motion << "\n" << demo->err();
}

TEST_F(KtdemoTest, DeviceButtonsToggleAndBeep)
{
    RunWithDevice();
    sim->play("press 7\nrelease 7\n");
    EXPECT_TRUE(Becomes("wireframe", 1));
    sim->play("press 10\nrelease 10\n");
    EXPECT_TRUE(Becomes("antialias", 1));
    sim->play("press 4\nrelease 4\n");
    EXPECT_TRUE(Becomes("motionMode", 1));
    EXPECT_TRUE(sim->waitReceived("BCcC\r", 3)) << "each of the three beeps reaches the device";

    // Button 9 puts the view back, on its release.
    const float framed = watch->Get("view", 12);
    ASSERT_TRUE(Moves("motion 60 0 0 0 0 0", "view", 12, -1)) << "eye point control: the eye goes right";
    sim->play("press 9\n");
    ASSERT_TRUE(Still());
    EXPECT_NE(watch->Get("view", 12), framed);
    sim->play("release 9\n");
    EXPECT_TRUE(Becomes("view", framed, 12));
}

TEST_F(KtdemoTest, KeysAndMouse)
{
    RunWithDevice();
    watch->Key(XK_w);
    EXPECT_TRUE(Becomes("wireframe", 1));
    watch->Key(XK_o);
    EXPECT_TRUE(Becomes("selectedObject", 0));
    watch->Key(XK_b);
    EXPECT_TRUE(Becomes("beep", 0));
    watch->Key(XK_4);
    EXPECT_TRUE(Becomes("motionMode", 1));
    watch->Key(XK_4);
    EXPECT_TRUE(Becomes("motionMode", 0));
    watch->Key(XK_b);
    EXPECT_TRUE(Becomes("beep", 1));
    // Wireframe on, the next object and beeping on beeped; the mode switches
    // in between were quiet.
    ASSERT_TRUE(sim->waitReceived("BCcC\r", 3));
    const auto sent = sim->received();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "BCcC\r"), 3);

    // Dragging with the first button pans the selected object with the pointer.
    const float x0 = watch->Get("matrix0", 12);
    XTestFakeMotionEvent(watch->d, -1, 128, 128, 0);
    XTestFakeButtonEvent(watch->d, 1, True, 0);
    XTestFakeMotionEvent(watch->d, -1, 138, 128, 0);
    XTestFakeMotionEvent(watch->d, -1, 148, 128, 0);
    XSync(watch->d, False);
    EXPECT_TRUE(qrvtest::WaitFor([&] { return watch->Get("matrix0", 12) > x0 + 0.1f; }));
    XTestFakeButtonEvent(watch->d, 1, False, 0);
    XSync(watch->d, False);

    watch->Key(XK_Escape);
    EXPECT_EQ(demo->wait(), 0) << demo->err();
}

TEST_F(KtdemoTest, DefaultSceneLooksAsCommitted)
{
    Run(x.display());
    EXPECT_EQ(watch->Get("entities"), 3) << "the shipped shapes.dat";
    const Picture picture = Capture(watch->d, watch->w);
    ASSERT_EQ(picture.width, 256);
    ASSERT_EQ(picture.height, 256);
    std::string shot = "P6\n256 256\n255\n";
    for (unsigned long p : picture.pixels) {
        shot += static_cast<char>((p >> 16) & 0xff);
        shot += static_cast<char>((p >> 8) & 0xff);
        shot += static_cast<char>(p & 0xff);
    }

    const std::string reference = kSource + "/docs/ktdemo.png";
    if (getenv("QRV_UPDATE_SCREENSHOTS")) {  // to renew the committed picture
        WriteFile(root / "shot.ppm", shot);
        Process png({Tool("pnmtopng"), root / "shot.ppm"});
        ASSERT_EQ(png.wait(), 0);
        WriteFile(reference, png.out());
    }
    Process ppm({Tool("pngtopnm"), reference});
    ASSERT_EQ(ppm.wait(), 0) << ppm.err();
    const std::string want = ppm.out();
    ASSERT_EQ(want.size(), shot.size()) << "a 256 x 256 picture";
    // Within tolerance: at most 1% of the pixels differ by more than 24 in a channel.
    const size_t header = std::string("P6\n256 256\n255\n").size();
    int differing = 0;
    for (size_t i = header; i + 2 < shot.size(); i += 3) {
        int most = 0;
        for (size_t c = 0; c < 3; c++)
            most = std::max(most, std::abs(static_cast<unsigned char>(shot[i + c]) -
                                           static_cast<unsigned char>(want[i + c])));
        differing += most > 24;
    }
    EXPECT_LE(differing, 256 * 256 / 100);
    if (differing > 256 * 256 / 100)
        WriteFile("ktdemo-screenshot.ppm", shot);
}

TEST(KtdemoStart, WithoutADisplay)
{
    Process demo({Program("ktdemo")}, Process::Options{{"DISPLAY=:99999"}});
    EXPECT_EQ(demo.wait(), 1);
    EXPECT_EQ(demo.err(), "Unable to open display.\n");
}

}  // namespace
