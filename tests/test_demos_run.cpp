// SPDX-License-Identifier: MIT
// ktpuzzle, ktvibes and ktsurfer run as a user runs them: on a private X
// server with ktsim as the device and the daemon delivering its events,
// the mouse and keys pressed through XTest, and the state that the picture
// shows read from the demo's trace.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdio>
#include <sstream>

#include "puzzle.h"
#include "suite.h"
#include "surface.h"

using namespace qrvtest;

namespace {

const std::string kButtonsRc = std::string(QRV_SHIPPED_RC) + "/buttons.rc";

struct DemoRun : ::testing::Test, Suite {
    std::unique_ptr<Process> demo;
    Window window = 0;

    // Starts the device, the daemon (buttons for the application) and the
    // demo, gives the demo the focus, and waits until the daemon delivers
    // to it: a rest motion has then come through.
    void Launch(const std::string& name, const std::string& readyLine)
    {
        ASSERT_TRUE(Start({}, {}, kButtonsRc, "Application Buttons")) << daemon->err();
        demo = std::make_unique<Process>(std::vector<std::string>{Program(name)},
                                         Process::Options{{x.env(), "QRV_DEMO_TRACE=1"}});
        ASSERT_TRUE(qrvtest::WaitFor([&] { return Has(readyLine) || !demo->running(); }, 20s)) << demo->err();
        ASSERT_TRUE(demo->running()) << demo->out() << demo->err();
        ASSERT_TRUE(qrvtest::WaitFor([&] { return (window = Find(name)) != 0; }));
        client->focus(window);
        const size_t before = Lines().size();
        ASSERT_TRUE(qrvtest::WaitFor([&] {
            sim->play("rest\n");
            return qrvtest::WaitFor([&] { return Lines().size() > before; }, 300ms);
        }, 20s)) << "no device message reached the demo";
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        std::istringstream in(demo->out());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool Has(const std::string& prefix, size_t count = 1)
    {
        size_t n = 0;
        for (const auto& l : Lines())
            n += l.starts_with(prefix);
        return n >= count;
    }
    std::string Last(const std::string& prefix)
    {
        std::string found;
        for (const auto& l : Lines())
            if (l.starts_with(prefix))
                found = l;
        return found;
    }

    Window Find(const std::string& name)
    {
        Display* d = client->display();
        Window root, parent, *children = nullptr, found = 0;
        unsigned n = 0;
        if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
            return 0;
        for (unsigned i = 0; i < n && !found; i++) {
            char* title = nullptr;
            if (XFetchName(d, children[i], &title) && title) {
                found = name == title ? children[i] : 0;
                XFree(title);
            }
        }
        XFree(children);
        return found;
    }

    void Click(int x, int y)
    {
        Display* d = client->display();
        int rx, ry;
        Window child;
        XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    }
    void Key(KeySym key)
    {
        Display* d = client->display();
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, CurrentTime);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, CurrentTime);
        XSync(d, False);
    }
    // The window's size.
    void Size(int& w, int& h)
    {
        XWindowAttributes a;
        XGetWindowAttributes(client->display(), window, &a);
        w = a.width;
        h = a.height;
    }
    static std::string Repeat(const std::string& line, int times)
    {
        std::string s;
        for (int i = 0; i < times; i++)
            s += line + "\n";
        return s;
    }
};

// The user clicks the scattered piece 0, pushes it back into the cube and
// lets go: it snaps to the grid. Showing the solution solves the puzzle and
// a new game starts.
TEST_F(DemoRun, PuzzlePieceMovesAndSnaps)
{
    Launch("ktpuzzle", "play");
    int w, h;
    Size(w, h);
    puzzle::Puzzle p;
    puzzle::Init(p, w, h);
    puzzle::ScatterEnd(p);
    puzzle::Render(p);
    int x = 0, y = 0, n = 0;
    for (const auto& q : p.drawn)
        if (q.object == 0) {  // the last drawn of piece 0's faces is on top
            x = (q.x[0] + q.x[1] + q.x[2] + q.x[3]) / 4;
            y = (q.y[0] + q.y[1] + q.y[2] + q.y[3]) / 4;
            n++;
        }
    ASSERT_GT(n, 0);
    Click(x, y);
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Last("state").starts_with("state selected 0 "); })) << demo->out();
    EXPECT_NE(Last("state").find(" -20.00,-38.00,-174.00"), std::string::npos) << Last("state");

    // 29 packets of -600 in z: 174 units towards the viewer, into the cube.
    sim->play(Repeat("motion 0 0 -600 0 0 0", 29) + "rest\n");
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Last("state").find(" -40.00,-40.00,0.00") != std::string::npos; }))
        << Last("state");

    Key(XK_s);
    EXPECT_TRUE(qrvtest::WaitFor([&] { return Has("solved") && Has("play", 2); }, 30s)) << demo->out();
    Key(XK_Escape);
    EXPECT_EQ(demo->wait(), 0);
}

// A sideways push bends the beam; let go, it swings through its rest shape
// to the other side and rings down to rest.
TEST_F(DemoRun, BeamBendsAndRingsDown)
{
    Launch("ktvibes", "ready");
    sim->play(Repeat("motion 500 0 0 0 0 0", 10));
    ASSERT_TRUE(qrvtest::WaitFor([&] {
        double e, theta, sx;
        return sscanf(Last("load").c_str(), "load e %lf theta %lf shear_x %lf", &e, &theta, &sx) == 3 && sx < -1e-2;
    })) << demo->out();
    const size_t before = Lines().size();
    sim->play("rest\n");
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Last("rest") != Lines()[before - 1] && Lines().back().starts_with("rest"); }))
        << demo->out();

    // The first ring-down frame swings to the other side; the last is at rest.
    double first = 0, last = 1;
    int rings = 0;
    const auto lines = Lines();
    for (size_t i = before; i < lines.size(); i++) {
        const std::string& l = lines[i];
        double e, sx, sz;
        if (sscanf(l.c_str(), "ring e %lf shear_x %lf shear_z %lf", &e, &sx, &sz) == 3) {
            if (rings++ == 0)
                first = sx;
        }
        if (sscanf(l.c_str(), "rest e %lf shear_x %lf shear_z %lf", &e, &sx, &sz) == 3)
            last = sx;
    }
    EXPECT_GT(rings, 10);
    EXPECT_GT(first, 1e-3);
    EXPECT_LT(std::abs(last), 1e-5);

    // Button 5 halves the sensitivity; Escape ends the program.
    sim->play("press 5\nrelease 5\n");
    EXPECT_TRUE(qrvtest::WaitFor([&] { return Last("settings").find("sensitivity 0.5") != std::string::npos; }));
    Key(XK_Escape);
    EXPECT_EQ(demo->wait(), 0);
}

// The user picks a control point, moves the selection with an arrow key
// and pushes the ball: the selected point moves.
TEST_F(DemoRun, SurfaceControlPointMoves)
{
    Launch("ktsurfer", "ready");
    int w, h;
    Size(w, h);
    surfer::Surfer s;
    surfer::Init(s, w, h);
    QRV_Matrix toWindow;
    QRV_Mult44x44(toWindow, s.world_to_eye, s.eye_to_window);
    const QRV_Vector p = {s.geomx[2][1], s.geomy[2][1], s.geomz[2][1]};
    QRV_Vector at;
    QRV_MultFull14x44(at, p, toWindow);
    Click(static_cast<int>(at[0]), static_cast<int>(at[1]));
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Last("state").ends_with("selected 2,1=100.00,100.00,-300.00"); }))
        << Last("state");
    Key(XK_Right);
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Last("state").ends_with("selected 3,1=300.00,0.00,-300.00"); }))
        << Last("state");
    sim->play(Repeat("motion 0 -20 0 0 0 0", 5));
    EXPECT_TRUE(qrvtest::WaitFor([&] { return Last("state").ends_with("selected 3,1=300.00,-100.00,-300.00"); }))
        << Last("state");
    Key(XK_Escape);
    EXPECT_EQ(demo->wait(), 0);
}

// Without the daemon each demo says so and ends with status 1.
TEST(DemoStart, NoDaemon)
{
    Xvfb x;
    const std::pair<const char*, const char*> cases[] = {
        {"ktpuzzle", "Fatal Error: No kinetrope present!\n"},
        {"ktvibes", " Error: No Kinetrope found\n"},
        {"ktsurfer", "Error: No Kinetrope found.\n"}};
    for (auto [name, text] : cases) {
        Process demo({Program(name)}, Process::Options{{x.env()}});
        EXPECT_EQ(demo.wait(), 1) << name;
        EXPECT_EQ(demo.out(), text) << name;
    }
    Process noDisplay({Program("ktvibes")}, Process::Options{{"DISPLAY=:59999"}});
    EXPECT_EQ(noDisplay.wait(), 1);
    EXPECT_EQ(noDisplay.err(), "Could not open X Display\n");
}

}  // namespace
