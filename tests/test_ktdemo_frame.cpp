// SPDX-License-Identifier: MIT
// ktdemo's frame in process, on a GL context of its own on a private X
// server: the command line, keys, device buttons and mouse, the toggles and
// the GL state they set, navigation, the scene fall-back chain and drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <X11/keysym.h>
#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <unistd.h>

#include "frame.h"
#include "glxwindow.h"
#include "harness.h"
#include "toggles.h"
#include "winhooks.h"

using namespace qrvtest;

// Mesa unloads its software renderer when the display goes; the leak checker
// then cannot name the module behind the few allocations the renderer keeps
// to the end, and tests/lsan.supp's entry for it cannot match. Held loaded
// here, the module keeps its name.
[[maybe_unused]] static void* const kRendererHeld = dlopen(QRV_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);

// The front-end hooks, recording what the frame asks for.
namespace {
// Counters filled by the hooks below; each test resets them, and Start resets them again so that
// loading a scene does not count.
int g_beeps = 0;
std::string g_messages;
}  // namespace
// The frame calls these front-end hooks; here help and redraw do nothing, and the others record
// what was asked for.
void WinShowHelp() {}
void WinRedraw() {}
// Gdone is the frame's flag for ending its loop.
void WinExit()
{
    Gdone = 1;
}
// Messages are appended, so a sequence of them reads as consecutive lines, such as "Eyepoint
// Control\nObject Control\n".
void WinLogMessage(const char* text)
{
    g_messages += text;
}
void WinBeep()
{
    g_beeps++;
}

namespace {

// One X server and GL window for the whole program.
struct GlEnvironment : ::testing::Environment {
    std::unique_ptr<Xvfb> x;
    Display* d = nullptr;
    std::unique_ptr<GlWindow> w;
    void SetUp() override
    {
        x = std::make_unique<Xvfb>();
        d = XOpenDisplay(x->display().c_str());
        ASSERT_TRUE(d);
        w = std::make_unique<GlWindow>();
        // CreateOpenGLWindow returns nullptr on success.
        ASSERT_EQ(CreateOpenGLWindow(*w, d, 256, 256), nullptr);
        XMapWindow(d, w->window);
        XSync(d, False);
    }
    void TearDown() override
    {
        // Teardown runs in reverse order: the window before its display, and the display before
        // its server.
        w.reset();
        if (d)
            XCloseDisplay(d);
        x.reset();
    }
};
// AddGlobalTestEnvironment takes ownership; the typed pointer lets the tests reach the connection.
GlEnvironment* const g_gl = static_cast<GlEnvironment*>(::testing::AddGlobalTestEnvironment(new GlEnvironment));

// JnDv2 text of unit squares side by side along x, one entity each.
std::string Squares(int count)
{
    std::string points, edges, polygons, entities;
    for (int i = 0; i < count; i++) {
        const int x = 3 * i, p = 4 * i;
        points += std::to_string(x) + " 0 0 " + std::to_string(x + 1) + " 0 0 " + std::to_string(x + 1) + " 1 0 " +
                  std::to_string(x) + " 1 0\n";
        for (int k = 0; k < 4; k++)
            edges += std::to_string(p + k) + " " + std::to_string(p + (k + 1) % 4) + "\n";
        polygons += "4 " + std::to_string(i % 8) + " " + std::to_string(p + 3) + " " + std::to_string(p) + " " +
                    std::to_string(p + 1) + " " + std::to_string(p + 2) + "\n";
        entities += "1 " + std::to_string(i) + "\n";
    }
    // The header gives the counts of points, edges, polygons and entities, in the order the
    // sections follow it; Squares(4) spans x 0 to 10.
    return std::to_string(4 * count) + " " + std::to_string(4 * count) + " " + std::to_string(count) + " " +
           std::to_string(count) + "\n" + points + edges + polygons + entities;
}

struct FrameTest : ::testing::Test {
    TempDir dir;

    void SetUp() override
    {
        // Every test starts from the default settings and a freshly initialised frame, which
        // TearDown ends again with WinCbTerm.
        Gflags = DefaultSettings();
        WinCbInit();
        g_beeps = 0;
        g_messages.clear();
    }
    void TearDown() override { WinCbTerm(); }

    // Opens a scene file as the viewer does at start-up.
    void Open(const std::string& jndv2)
    {
        WriteFile(dir / "scene.dat", jndv2);
        // snprintf truncates a path that is too long to fit the fixed-size field.
        snprintf(Gflags.fileName, sizeof Gflags.fileName, "%s", (dir / "scene.dat").c_str());
        Start();
    }
    void Start()
    {
        // Loading may fall back to other scenes, but a scene must exist; the resize then applies
        // the settings' window size.
        WinCbDrawInit();
        ASSERT_TRUE(Gscene);
        WinCbResize(Gflags.width, Gflags.height);
        g_beeps = 0;
        g_messages.clear();
    }
    static void Keys(const char* keys)
    {
        for (const char* k = keys; *k; k++)
            WinCbKeyPress(FrameKey(*k));
    }
    // Four slots, because some queries such as GL_POLYGON_MODE write more than one value; only the
    // first is returned.
    static GLint Get(GLenum what)
    {
        GLint v[4] = {};
        glGetIntegerv(what, v);
        return v[0];
    }
    // Where the point lands in eye coordinates with the scene's view.
    static std::array<float, 3> Eye(const float* world)
    {
        QRV_Vector e;
        QRV_Mult14x44(e, world, Gscene->view);
        return {e[0], e[1], e[2]};
    }
};

TEST(KtdemoCommandLine, Options)
{
    // 200 characters overflow the name field, which keeps 79 of them.
    const std::string longName(200, 'n');
    struct Case {
        std::vector<const char*> args;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {{"scene.dxf"}, [](const Settings& s) {
             EXPECT_STREQ(s.fileName, "scene.dxf");
             EXPECT_EQ(s.fileType, FILE_JNDV2) << "one file name: read as JnDv2";
         }},
        {{"-wireframe", "-nocull", "-unlit", "-flat", "-nokeepinview", "-quiet", "-invertnorm", "-smoothnorm",
          "-reverseorder", "-eyepoint", "-dxf", "-greater", "-niceantia"},
         [](const Settings& s) {
             EXPECT_EQ(s.wireframe, 1);
             EXPECT_EQ(s.cullBackFaces, 0);
             EXPECT_EQ(s.lighting, 0);
             EXPECT_EQ(s.smoothShading, 0);
             EXPECT_EQ(s.keepInView, 0);
             EXPECT_EQ(s.beep, 0);
             EXPECT_EQ(s.invertNormals + s.smoothNormals + s.reverseOrder, 3);
             EXPECT_EQ(s.motionMode, 1);
             EXPECT_EQ(s.fileType, FILE_DXF);
             EXPECT_EQ(s.depthFunction, 3);
             EXPECT_EQ(s.antialias, 2);
         }},
        {{"-nocull", "-cull", "-jndv1", "-less", "-fastantia", "-bogus"}, [](const Settings& s) {
             EXPECT_EQ(s.cullBackFaces, 1) << "the last word counts";
             EXPECT_EQ(s.fileType, FILE_JNDV1);
             EXPECT_EQ(s.depthFunction, 0);
             EXPECT_EQ(s.antialias, 1);
         }},
        {{"-height", "300", "-width"}, [](const Settings& s) {
             // -width is the last word and has no value after it, so the width stays at the
             // default 256.
             EXPECT_EQ(s.width, 256) << "a value option without its value changes nothing";
             EXPECT_EQ(s.height, 300);
         }},
        {{"-width", "wide", "-3dfx", "-selobject", "2"}, [](const Settings& s) {
             EXPECT_EQ(s.width, 640);
             EXPECT_EQ(s.height, 480);
             EXPECT_EQ(s.selectedObject, 2);
         }},
        {{"-fov", "45.5", "-znear", "1", "-zfar", "50"}, [](const Settings& s) {
             EXPECT_EQ(s.fov, 45.5f);
             EXPECT_EQ(s.zNear, 1.0f);
             EXPECT_EQ(s.zFar, 50.0f);
         }},
        {{"-file", "my scene.dxf", "-name", longName.c_str()}, [](const Settings& s) {
             // A name containing a space keeps only its first word.
             EXPECT_STREQ(s.fileName, "my") << "the first word, as %s reads it";
             EXPECT_EQ(std::string(s.name), std::string(79, 'n')) << "cut to the field";
         }},
        {{"-file"}, [](const Settings& s) { EXPECT_STREQ(s.fileName, DefaultSettings().fileName); }},
    };
    for (const Case& c : cases) {
        // ParseCommandLine writes into Gflags, so each case starts again from the defaults.
        Gflags = DefaultSettings();
        std::vector<const char*> argv = {"ktdemo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(c.args.front());
        c.check(Gflags);
    }
}

TEST(KtdemoCommandLine, DefaultSceneUnderTheSystemRoot)
{
    setenv("QRV_SYSROOT", "/some/root", 1);
    EXPECT_STREQ(DefaultSettings().fileName, "/some/root/etc/Qorvane/demos/data/shapes.dat");
    unsetenv("QRV_SYSROOT");
}

// The X front end's key codes: Escape, digits and letters as the frame
// numbers them; other characters apart from them, so none acts as a letter.
TEST(KtdemoKeys, CodesOfKeyEvents)
{
    struct Case {
        KeySym sym;
        bool shift;
        int code;
    } cases[] = {
        {XK_Escape, false, 0}, {XK_1, false, 1},   {XK_0, false, 10},          {XK_a, false, 11},
        {XK_z, false, 36},     {XK_a, true, 37},   {XK_z, true, 62},           {XK_slash, false, 256 + '/'},
        {XK_space, false, 256 + ' '}, {XK_Shift_L, false, -1},
    };
    for (const Case& c : cases) {
        XKeyEvent ev{};
        ev.type = KeyPress;
        ev.display = g_gl->d;
        // The keycode comes from the server's own keymap, so the event is one X could really
        // deliver.
        ev.keycode = XKeysymToKeycode(g_gl->d, c.sym);
        ev.state = c.shift ? ShiftMask : 0;
        EXPECT_EQ(FrameKeyCode(&ev), c.code) << XKeysymToString(c.sym) << (c.shift ? " shifted" : "");
    }
}

TEST_F(FrameTest, ObjectKeyCyclesThroughEntitiesAndTheWholeScene)
{
    // With four entities, selectedObject 4 stands for the whole scene; "o" steps through 0, 1, 2
    // and 3, then back to 4, beeping each time.
    Open(Squares(4));
    EXPECT_EQ(Gflags.selectedObject, 4) << "the whole scene at first";
    const float viewX = Gscene->view[3][0];
    std::vector<int> seen;
    for (int i = 0; i < 5; i++) {
        Keys("o");
        seen.push_back(Gflags.selectedObject);
        // While square 0 is selected, the motion moves that entity alone by -1 in x, which the
        // later whole-scene measurement reveals.
        if (Gflags.selectedObject == 0) {  // move the first square away
            const float t[3] = {-1, 0, 0}, r[3] = {0, 0, 0};
            Motion(t, r);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(g_beeps, 5);
    EXPECT_EQ(Gscene->minCorner[0], -1) << "selecting the whole scene again measures it again";
    EXPECT_EQ(Gscene->view[3][0], viewX) << "without moving the view";
    EXPECT_NE(Gscene->initialView[3][0], viewX) << "though the framing view follows";
}

TEST_F(FrameTest, MotionModeKeySwitchesAndBeeps)
{
    Open(Squares(1));
    Keys("4");
    EXPECT_EQ(Gflags.motionMode, 1);
    Keys("m");
    EXPECT_EQ(Gflags.motionMode, 0);
    EXPECT_EQ(g_messages, "Eyepoint Control\nObject Control\n");
    EXPECT_EQ(g_beeps, 2);
}

TEST_F(FrameTest, TogglesChangeSettingsAndTheirGLState)
{
    // The cases run in order on shared state, so each one starts where the previous one left off;
    // a beep comes only when something is turned on or a depth function is chosen, and "8" changes
    // nothing.
    Open(Squares(1));
    struct Case {
        const char* keys;
        std::function<bool()> state;
        const char* message;
        int beeps;
    } cases[] = {
        {"w", [] { return Gflags.wireframe == 1 && Get(GL_POLYGON_MODE) == GL_LINE; }, "Wireframe: On\n", 1},
        {"W", [] { return Gflags.wireframe == 0 && Get(GL_POLYGON_MODE) == GL_FILL; }, "Wireframe: Off (Fill)\n", 0},
        {"6", [] { return Gflags.cullBackFaces == 0 && !glIsEnabled(GL_CULL_FACE); }, "Back Face Culling: Off\n", 0},
        {"c", [] { return Gflags.cullBackFaces == 1 && glIsEnabled(GL_CULL_FACE); }, "Back Face Culling: On\n", 1},
        {"l", [] { return Gflags.lighting == 0 && !glIsEnabled(GL_LIGHTING); }, "Lighting: Off\n", 0},
        {"3", [] { return Gflags.lighting == 1 && glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0); },
         "Lighting: On\n", 1},
        {"s", [] { return Gflags.smoothShading == 0 && Get(GL_SHADE_MODEL) == GL_FLAT; }, "", 0},
        {"2", [] { return Gflags.smoothShading == 1 && Get(GL_SHADE_MODEL) == GL_SMOOTH; }, "Shading: Smooth\n", 1},
        {"a", [] { return Gflags.antialias == 1 && glIsEnabled(GL_POLYGON_SMOOTH) && Get(GL_LINE_SMOOTH_HINT) == GL_FASTEST; },
         "Antialiasing: Fast\n", 1},
        {"A", [] { return Gflags.antialias == 2 && glIsEnabled(GL_POINT_SMOOTH) && Get(GL_POINT_SMOOTH_HINT) == GL_NICEST; },
         "Antialiasing: Nice\n", 1},
        {"0", [] { return Gflags.antialias == 0 && !glIsEnabled(GL_LINE_SMOOTH); }, "Antialiasing: Off\n", 0},
        {"k", [] { return Gflags.keepInView == 0; }, "Keep In View: off\n", 0},
        {"K", [] { return Gflags.keepInView == 1; }, "Keep In View: on\n", 1},
        {"b", [] { return Gflags.beep == 0; }, "Beeping: off\n", 0},
        {"B", [] { return Gflags.beep == 1; }, "Beeping: on\n", 1},
        {"d", [] { return Gflags.depthFunction == 2 && Get(GL_DEPTH_FUNC) == GL_GEQUAL; }, "Depth Function: GEQUAL\n", 1},
        {"1", [] { return Gflags.depthFunction == 3 && Get(GL_DEPTH_FUNC) == GL_GREATER; }, "Depth Function: GREATER\n", 1},
        {"D", [] { return Gflags.depthFunction == 0 && Get(GL_DEPTH_FUNC) == GL_LESS && glIsEnabled(GL_DEPTH_TEST); },
         "Depth Function: LESS\n", 1},
        {"8", [] { return true; }, "", 0},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        g_beeps = 0;
        Keys(c.keys);
        EXPECT_TRUE(c.state()) << c.keys;
        EXPECT_EQ(g_messages, c.message) << c.keys;
        EXPECT_EQ(g_beeps, c.beeps) << c.keys;
    }
}

TEST_F(FrameTest, DepthFunctionOutOfRangeTurnsTheTestOff)
{
    Open(Squares(1));
    // 7 is outside the known depth functions, so the test is switched off, the value goes back to
    // 0 and the message says None.
    Gflags.depthFunction = 7;
    ToggleDepthFunction(0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Gflags.depthFunction, 0);
    EXPECT_EQ(g_messages, "Depth Function: None\n");
}

TEST_F(FrameTest, SceneWithoutLightsStaysUnlit)
{
    Open(Squares(1));
    // With no lights, turning lighting on sets the flag but leaves GL lighting disabled.
    Gscene->lights.clear();
    ToggleLighting(0);
    EXPECT_EQ(Gflags.lighting, 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(FrameTest, FallsBackToTheDemoScenesThenThePyramid)
{
    // Two LINE entities, so a scene read from this file has 2 primitives.
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n1\n0\nLINE\n11\n2\n0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* what;
        int fileType;
        bool good, haveDxf, haveDat;
        size_t primitives;
    } cases[] = {
        {"the file itself", FILE_JNDV2, true, true, true, 1},
        {"then ktgldemo.dxf", FILE_JNDV2, false, true, true, 2},
        {"an unknown type falls back too", 9, true, true, false, 2},
        {"then ktgldemo.dat", FILE_DXF, false, false, true, 3},
        {"then the pyramid", FILE_JNDV1, false, false, false, 1},
    };
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        // The demo files are looked up relative to the working directory, so each case loads
        // inside its own empty directory.
        ASSERT_EQ(chdir(here.path().c_str()), 0);
        WriteFile("mine.dat", c.good ? Squares(1) : "nonsense");
        if (c.haveDxf)
            WriteFile("ktgldemo.dxf", dxf);
        if (c.haveDat)
            WriteFile("ktgldemo.dat", Squares(3));
        Gflags = DefaultSettings();
        Gflags.fileType = c.fileType;
        snprintf(Gflags.fileName, sizeof Gflags.fileName, "mine.dat");
        g_messages.clear();
        WinCbDrawInit();
        // The directory is restored before any ASSERT that could end the test early.
        ASSERT_EQ(chdir(cwd), 0);
        ASSERT_TRUE(Gscene);
        size_t primitives = 0;
        for (const grEntity& e : Gscene->entities)
            primitives += e.primitives.size();
        EXPECT_EQ(primitives, c.primitives);
        if (c.fileType == 9) {
            EXPECT_NE(g_messages.find("Uknown file type requested.\n"), std::string::npos);
        }
        if (!c.haveDat && !c.haveDxf) {
            EXPECT_EQ(Gscene->entities[0].primitives[0].points.size(), 18u) << "the pyramid";
            EXPECT_EQ(Gflags.zFar, 10.0f);
            EXPECT_NEAR(Gflags.zNear, 0.1f * std::sqrt(3.0f), 1e-6) << "1.0, then fitted to the pyramid";
        }
        EXPECT_TRUE(glIsList(static_cast<GLuint>(Gscene->entities[0].displayList)));
        EXPECT_TRUE(glIsList(static_cast<GLuint>(Gscene->selectionList)));
    }
}

TEST_F(FrameTest, ObjectPushedAwayStopsAtTheFarPlaneAndPassesTheNearOne)
{
    Open(Squares(1));
    // Keep in view is on by default, so pushing the scene 1e6 away stops its centre at the far
    // plane, while pulling it nearer passes the near plane.
    const float* centre = Gscene->center.data();
    const float away[3] = {0, 0, -1e6f}, towards[3] = {0, 0, 1e6f}, none[3] = {0, 0, 0};
    Motion(away, none);
    EXPECT_NEAR(Eye(centre)[2], -Gflags.zFar, 1e-3);
    Motion(towards, none);
    EXPECT_GT(Eye(centre)[2], 0) << "through the near plane and behind the eye";
    Gflags.keepInView = 0;
    Motion(away, none);
    Motion(away, none);
    EXPECT_LT(Eye(centre)[2], -1e5f) << "without keep in view nothing stops it";
}

TEST_F(FrameTest, MotionMovesTheSelectionInEyeAxes)
{
    Open(Squares(2));
    const float right[3] = {0.25f, 0, 0}, none[3] = {0, 0, 0}, turn[3] = {0, 0.5f, 0};
    const auto centre = Eye(Gscene->center.data());

    Motion(right, none);  // the whole scene
    EXPECT_NEAR(Eye(Gscene->center.data())[0], centre[0] + 0.25f, 1e-5);
    Motion(none, turn);
    const auto turned = Eye(Gscene->center.data());
    EXPECT_NEAR(turned[0], centre[0] + 0.25f, 1e-4) << "turning about the scene's centre leaves it in place";
    EXPECT_NEAR(turned[2], centre[2], 1e-4);
    // A turn of 0.5 about y puts cos(0.5), about 0.878, into view[0][0].
    EXPECT_NEAR(Gscene->view[0][0], std::cos(0.5f), 1e-5);

    // Entity 1 moves right on the screen, whatever the view's turn.
    Gflags.selectedObject = 1;
    grEntity& e = Gscene->entities[1];
    QRV_Vector c0, c1;
    QRV_Mult14x44(c0, e.center.data(), e.matrix);
    const auto before = Eye(c0);
    Motion(right, none);
    QRV_Mult14x44(c1, e.center.data(), e.matrix);
    const auto after = Eye(c1);
    EXPECT_NEAR(after[0] - before[0], 0.25f, 1e-5);
    EXPECT_NEAR(after[2] - before[2], 0, 1e-5);
    // The inverse kept beside the matrix is the rigid inverse: its translation is minus t times
    // the transpose of R, so entry [3][0] is minus the translation row dotted with row 0.
    EXPECT_EQ(e.inverse[3][0], -e.matrix[3][0] * e.matrix[0][0] - e.matrix[3][1] * e.matrix[0][1] -
                                   e.matrix[3][2] * e.matrix[0][2]);

    // Eye point control moves the eye: the scene goes the other way.
    Gflags.motionMode = 1;
    const auto eyeBefore = Eye(Gscene->center.data());
    Motion(right, none);
    EXPECT_NEAR(Eye(Gscene->center.data())[0], eyeBefore[0] - 0.25f, 1e-4);
}

TEST_F(FrameTest, DeviceMotionIsScaledBySceneSize)
{
    Open(Squares(4));  // 10 wide: size sqrt(26)
    // The motion is stored and applied by each WinCbGetInput, one frame at a time; inputs of 10,
    // 20 and 40 yield steps of 1, 2 and -2 times k.
    WinCbKtMotion(10, 20, 40, 0, 0, 0);
    const float x0 = Gscene->view[3][0], y0 = Gscene->view[3][1], z0 = Gscene->view[3][2];
    WinCbGetInput();
    // k is 0.007 times the scene's size; sqrt(26) makes it about 0.0357.
    const float k = 0.007f * Gscene->size;
    EXPECT_NEAR(Gscene->view[3][0] - x0, 1 * k, 1e-5);
    EXPECT_NEAR(Gscene->view[3][1] - y0, 2 * k, 1e-5);
    EXPECT_NEAR(Gscene->view[3][2] - z0, -2 * k, 1e-5);
    WinCbGetInput();
    EXPECT_NEAR(Gscene->view[3][0] - x0, 2 * k, 1e-5) << "in effect frame after frame";
    EXPECT_TRUE(FrameMoving());
    WinCbKtMotion(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(FrameMoving());
}

TEST_F(FrameTest, DeviceButtons)
{
    Open(Squares(2));
    WinCbKtButtonPress(7);
    EXPECT_EQ(Gflags.wireframe, 1);
    WinCbKtButtonPress(10);
    EXPECT_EQ(Gflags.antialias, 1);
    WinCbKtButtonPress(12);
    EXPECT_EQ(Gflags.keepInView, 0);
    WinCbKtButtonPress(13);
    EXPECT_EQ(Gflags.beep, 0);
    WinCbKtButtonRelease(7);
    EXPECT_EQ(Gflags.wireframe, 1) << "releases of toggle buttons do nothing";

    // Button 9 restores the selected entity only; button 11 everything.
    const float t[3] = {1, 1, 1}, r[3] = {0, 0, 0};
    Motion(t, r);
    // Button 5 selects the next object; from the whole scene (2 for two entities) that is entity
    // 0.
    WinCbKtButtonPress(5);
    ASSERT_EQ(Gflags.selectedObject, 0);
    Motion(t, r);
    const float viewX = Gscene->view[3][0];
    WinCbKtButtonPress(9);
    EXPECT_NE(Gscene->entities[0].matrix[3][0], 0) << "on release only";
    WinCbKtButtonRelease(9);
    EXPECT_EQ(Gscene->entities[0].matrix[3][0], 0);
    EXPECT_EQ(Gscene->entities[0].inverse[3][0], 0);
    EXPECT_EQ(Gscene->view[3][0], viewX);
    Motion(t, r);
    // Button 11 restores every entity and puts the view back to the framing view.
    WinCbKtButtonRelease(11);
    EXPECT_EQ(Gscene->entities[0].matrix[3][0], 0);
    EXPECT_EQ(Gscene->view[3][0], Gscene->initialView[3][0]);

    // Without a scene, device buttons change nothing.
    Gscene.reset();
    WinCbKtButtonPress(7);
    EXPECT_EQ(Gflags.wireframe, 1) << "ignored without a scene";
}

TEST_F(FrameTest, MouseDrags)
{
    struct Case {
        int button, x, y;
        std::array<float, 3> trans, rot;
    } cases[] = {
        {1, 90, 120, {-0.1f, -0.2f, 0}, {0, 0, 0}},  // pan: left and down with the pointer
        {2, 90, 120, {0, 0, 0}, {-0.1f, 0.05f, 0}},  // rotate
        {3, 90, 120, {0, 0, -0.3f}, {0, 0, 0}},      // depth: from both directions
        {4, 90, 120, {0, 0, 0}, {0, 0, 0}},            // other buttons nothing
    };
    for (const Case& c : cases) {
        WinCbMousePress(c.button);
        // The first move after a press only records where the pointer starts; the second is then
        // -10 in x and +20 in y, which gives a pan of 0.01 per pixel with y flipped and a rotation
        // of 0.005 per pixel.
        WinCbMouseMove(100, 100);
        EXPECT_FALSE(FrameMoving()) << "a drag starts where the pointer is";
        WinCbMouseMove(c.x, c.y);
        const FrameInput& in = Ginput;
        for (size_t i = 0; i < 3; i++) {
            EXPECT_NEAR(in.mouseTrans[i], c.trans[i], 1e-6) << c.button << " " << i;
            EXPECT_NEAR(in.mouseRot[i], c.rot[i], 1e-6) << c.button << " " << i;
        }
        WinCbMouseRelease(c.button);
        EXPECT_FALSE(FrameMoving());
    }
}

TEST_F(FrameTest, DrawsFilledOrAsLines)
{
    Gflags.fileType = 9;  // nothing to read here: the pyramid
    Start();
    auto centre = [] {
        // A frame is drawn, then the centre pixel's red, green and blue are added up; 0 means
        // black.
        WinCbUpdate();
        unsigned char rgba[4];
        glReadPixels(128, 128, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0] + rgba[1] + rgba[2];
    };
    EXPECT_GT(centre(), 100) << "the pyramid's front face";
    Keys("w");
    EXPECT_EQ(centre(), 0) << "only its edges";
    Keys("w4");
    Gscene->view[3][2] = 50;  // the eye looks away from it
    EXPECT_EQ(centre(), 0);
}

}  // namespace
