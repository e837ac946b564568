// SPDX-License-Identifier: MIT
// The toolkit's own timers are served while the device is quiet. A face of
// the daemon's panel pressed from the keyboard acts at once and is drawn
// pressed; a timer the toolkit sets itself draws it released a tenth of a
// second later. The key stays down and the device sends nothing, so nothing
// but that timer can wake the daemon to draw it.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <filesystem>

#include "suite.h"
#include "xwindow.h"

namespace fs = std::filesystem;
using namespace qrvtest;

namespace {

const char* kPress = "KinetropeButtonPressEventType";

struct ToolkitTimers : ::testing::Test, Suite {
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
        // The user's own, with face 6 passed to applications as their
        // button 5: pressing it changes nothing on the panel.
        std::string text = ReadFile(std::string(QRV_SHIPPED_RC) + "/default.rc");
        text.replace(text.find("\"Any Application\""), 17, "\"Face To Application\"");
        text.insert(text.find("{ UI_TRANSLATIONS, \"Translations\""), "{ APP5, \"App 5\", 5 },\n   ");
        const std::string sens = "BUTTON_6_USER = { UI_SENS_INCREASE, HOLD }";
        text.replace(text.find(sens), sens.size(), "BUTTON_6_USER = { APP5, HOLD }");
        fs::create_directories(home / ".qorvane");
        WriteFile(home / ".qorvane/face.rc", text);
        WriteFile(home / ".qrvrc", "Face To Application");
    }

    // The innermost window at a point of `top`.
    Window WindowAt(Window top, int x, int y)
    {
        Window w = top, child = 0;
        int cx = 0, cy = 0;
        while (XTranslateCoordinates(d, top, w, x, y, &cx, &cy, &child) && child)
            w = child;
        return w;
    }
    // Whether the keyboard's focus is in `top`.
    bool Focused(Window top)
    {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(d, &w, &revert);
        while (w && w != top && w != PointerRoot && w != DefaultRootWindow(d)) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(d, w, &root, &parent, &children, &n))
                return false;
            XFree(children);
            w = parent;
        }
        return w == top;
    }
    // The window's picture once it has stayed the same for a while: the
    // daemon has drawn all it had to.
    Picture Settled(Window w)
    {
        using Clock = std::chrono::steady_clock;
        Picture before = Capture(d, w), now;
        auto since = Clock::now();
        qrvtest::WaitFor([&] {
            now = Capture(d, w);
            if (!(std::exchange(before, now) == now))
                since = Clock::now();
            return Clock::now() - since >= std::chrono::milliseconds(300);
        });
        return now;
    }
};

TEST_F(ToolkitTimers, AFacePressedFromTheKeyboardShowsReleasedWhileTheDeviceIsQuiet)
{
    ASSERT_TRUE(Start()) << daemon->err();
    ASSERT_TRUE(Handshake());
    Window panel = 0;
    ASSERT_TRUE(qrvtest::WaitFor([&] { return (panel = FindTopWindow(d, "Qorvane 9.2.17", "kinetroped")) != 0; }));
    sim->play("press 12\nrelease 12\n");  // C: the menu toggle shows the panel
    ASSERT_TRUE(qrvtest::WaitFor([&] { return Focused(panel); }));

    // Face 6 at the top of the right-handed button column takes the
    // keyboard's focus two tab groups after Shift Lock.
    const Window face = WindowAt(panel, 205, 24);
    ASSERT_NE(face, panel);
    Settled(panel);
    const Picture unfocused = Capture(d, face);
    TapKey(d, XK_Tab);
    TapKey(d, XK_Tab);
    ASSERT_TRUE(qrvtest::WaitFor([&] { return !(Capture(d, face) == unfocused); }));
    const Picture released = Settled(face);

    const KeyCode space = XKeysymToKeycode(d, XK_space);
    XTestFakeKeyEvent(d, space, True, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(Suite::WaitFor(kPress, 1)) << daemon->err();
    EXPECT_EQ(Of(kPress)[0].data.s[2], 5);
    EXPECT_TRUE(qrvtest::WaitFor([&] { return Capture(d, face) == released; }, std::chrono::seconds(3)))
        << daemon->err();
    XTestFakeKeyEvent(d, space, False, CurrentTime);
    XSync(d, False);
}

}  // namespace
