// SPDX-License-Identifier: MIT
// Keystroke macros typed into a focused window as synthesized key events.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <thread>
#include <vector>

#include "harness.h"
#include "trans.h"
#include "udctl.h"
#include "xclient.h"

using namespace qrvtest;

namespace {

// One test moves the focus from a thread of its own, on its own connection.
const Status threadsReady = XInitThreads();

// One key event as received, compared field by field by the defaulted ==, so an expected list must
// match type, keycode, modifier state and window exactly.
struct Key {
    int type;
    unsigned keycode, state;
    Window window;
    bool operator==(const Key&) const = default;
};

// Each test gets its own X server. saved copies the global udCtlData when the fixture is built, so
// TearDown can undo what SetUp writes into it.
struct KeysTest : ::testing::Test {
    Xvfb x;
    Display* d = nullptr;
    UdUiInfo ui{};
    UdCtlData saved = udCtlData;

    void SetUp() override
    {
        d = XOpenDisplay(x.display().c_str());
        ASSERT_NE(d, nullptr);
        ui.display = d;
        // ui.display must be set before this call, which is handed ui.
        UdTransInitKey(nullptr, nullptr, nullptr, &ui);
        udCtlData.display = d;
        udCtlData.panelWindow = 0;
        udCtlData.sendToFocus = 1;
        // CacheReset runs in both SetUp and TearDown, so each test starts and ends with the cache
        // empty.
        CacheReset();
    }
    void TearDown() override
    {
        // The cache is reset while udCtlData still names the open connection; only then are the
        // globals restored and the display closed.
        CacheReset();
        udCtlData = saved;
        XCloseDisplay(d);
    }
    // Xlib gives 0 for a keysym the server does not map.
    unsigned Code(KeySym sym) { return XKeysymToKeycode(d, sym); }

    void Type(const char* macro, Window to)
    {
        UdEvent ev{};
        ev.kind = UD_EVENT_KEY;
        // snprintf truncates a macro longer than UD_EVENT_TEXT_MAX - 1 characters and always ends
        // it with a null.
        snprintf(UdEventText(&ev), UD_EVENT_TEXT_MAX, "%s", macro);
        CacheDestination dest{to};
        UdTransSendEventKey(&dest, &ev);
    }
    std::vector<Key> Received(XClient& c, size_t count)
    {
        std::vector<Key> keys;
        // Each poll drains every pending event on the client's own connection and keeps only
        // presses and releases. The vector is returned even if WaitFor gives up, so callers check
        // its size.
        WaitFor([&] {
            while (XPending(c.display())) {
                XEvent e;
                XNextEvent(c.display(), &e);
                if (e.type == KeyPress || e.type == KeyRelease)
                    keys.push_back({e.type, e.xkey.keycode, e.xkey.state, e.xkey.window});
            }
            return keys.size() >= count;
        });
        return keys;
    }
};

TEST_F(KeysTest, ParsesMacros)
{
    struct Case {
        const char* text;
        std::vector<std::pair<KeySym, unsigned>> keys;
    } cases[] = {
        {"<Alt_L><Up>", {{XK_Up, KEY_MOD1}}},
        {"=<Alt_L><Up>", {{XK_Up, KEY_MOD1}}},
        {"Ab c", {{XK_a, KEY_SHIFT}, {XK_b, 0}, {XK_space, 0}, {XK_c, 0}}},
        {"<Control_L>c<Return>", {{XK_c, KEY_CONTROL}, {XK_Return, 0}}},
        {"<Shift_L>", {}},
        {"a/", {{XK_a, 0}, {XK_slash, 0}}},
        {"<exclam>", {{XK_exclam, KEY_SHIFT}}},  // a shifted symbol brings Shift along
        {"<F3><Return>", {{XK_F3, 0}, {XK_Return, 0}}},  // the same symbol in both columns
        {"<Return", {{XK_Return, 0}}},           // the name ends with the text
        {"<NoSuchKey>", {{NoSymbol, 0}}},
    };
    for (const Case& c : cases) {
        KeyMacro m{};
        KeyParse(&m, c.text);
        ASSERT_EQ(m.count, static_cast<int>(c.keys.size())) << c.text;
        for (size_t i = 0; i < c.keys.size(); i++) {
            // An expected NoSymbol stands for keycode 0. For example, "Ab c" yields a with
            // KEY_SHIFT, then b, space and c without modifiers.
            EXPECT_EQ(m.entries[i].keycode, c.keys[i].first == NoSymbol ? 0 : Code(c.keys[i].first)) << c.text;
            EXPECT_EQ(m.entries[i].modifiers, c.keys[i].second) << c.text;
        }
    }
    KeyMacro m{};
    // 400 characters overflow the macro, so the count stops at KEY_MACRO_ENTRIES.
    KeyParse(&m, std::string(400, 'x').c_str());
    EXPECT_EQ(m.count, KEY_MACRO_ENTRIES);
}

TEST_F(KeysTest, KeysArriveAtTheFocusedWindow)
{
    XClient app(x.display());
    app.focus();
    // Control_L adds only a modifier and makes no event of its own, so four events arrive: c
    // pressed and released with ControlMask, then Return without it.
    Type("<Control_L>c<Return>", app.window());
    auto keys = Received(app, 4);
    Window w = app.window();
    EXPECT_EQ(keys, (std::vector<Key>{{KeyPress, Code(XK_c), ControlMask, w},
                                      {KeyRelease, Code(XK_c), ControlMask, w},
                                      {KeyPress, Code(XK_Return), 0, w},
                                      {KeyRelease, Code(XK_Return), 0, w}}));
}

TEST_F(KeysTest, FocusChangeRedirectsTheRest)
{
    XClient first(x.display()), second(x.display());
    first.focus();
    // Moves the focus as soon as the first key has arrived.
    std::thread mover([&] {
        // The press and release of 'a' reach the first window before the focus moves.
        Received(first, 2);
        second.focus();
    });
    Type("abc", first.window());
    mover.join();
    auto rest = Received(second, 4);
    ASSERT_EQ(rest.size(), 4u);
    // Indices 0 and 2 are the presses of b and c; 1 and 3 are their releases.
    EXPECT_EQ(rest[0].keycode, Code(XK_b));
    EXPECT_EQ(rest[2].keycode, Code(XK_c));
}

}  // namespace
