// SPDX-License-Identifier: MIT
// The client input library against a stand-in daemon: a window named as the
// daemon's, on a private X server. Each test runs in a process of its own
// (the library's state is process-wide), and tuning cases in children.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "qrvinput.h"

using namespace qrvtest;

namespace {

struct StandIn {
    Display* d;
    Window w;
};

// Two connections to the same private server. One plays the daemon and one the application, so
// whatever the library sends from the application can be read off the daemon's queue.
struct ClientLibTest : ::testing::Test {
    Xvfb x;
    Display* app = nullptr;
    Window appWindow = 0;
    StandIn daemon{};

    void SetUp() override
    {
        daemon.d = XOpenDisplay(x.display().c_str());
        daemon.w = XCreateSimpleWindow(daemon.d, DefaultRootWindow(daemon.d), 0, 0, 1, 1, 0, 0, 0);
        // The name by which the daemon's window is found. NoDaemonNoHandshake shows the handshake
        // returning 0 when no such window exists.
        XStoreName(daemon.d, daemon.w, "ktroped_XCM");
        // Interns the message types on the server. Atoms are shared by every connection, so
        // DaemonAtom and the application's connection agree on them.
        for (const char* a : {"KinetropeMotionEventType", "KinetropeButtonPressEventType",
                              "KinetropeButtonReleaseEventType", "QorvanePassThruCommandEventType"})
            XInternAtom(daemon.d, a, False);
        // The name and atoms must reach the server before the application's connection opens and
        // the library searches for the daemon.
        XSync(daemon.d, False);
        app = XOpenDisplay(x.display().c_str());
        appWindow = XCreateSimpleWindow(app, DefaultRootWindow(app), 0, 0, 50, 50, 0, 0, 0);
        XSync(app, False);
    }
    void TearDown() override
    {
        XCloseDisplay(app);
        XCloseDisplay(daemon.d);
    }
    Atom DaemonAtom(const char* name) { return XInternAtom(daemon.d, name, False); }

    // What the stand-in daemon received: the texts of the requests.
    std::vector<std::string> Requests(size_t atLeast = 0)
    {
        // Drains the daemon's queue until at least `atLeast` pass-through texts have arrived or
        // five seconds pass. With 0 the condition already holds after the first drain, which is
        // how "nothing more was sent" is checked.
        std::vector<std::string> texts;
        WaitFor([&] {
            while (XPending(daemon.d)) {
                XEvent ev;
                XNextEvent(daemon.d, &ev);
                // Only pass-through messages count. A text runs to its first NUL, at most the 20
                // data bytes, so a 15-character request sent without a terminator still reads
                // whole.
                if (ev.type == ClientMessage && ev.xclient.message_type == DaemonAtom("QorvanePassThruCommandEventType"))
                    texts.emplace_back(ev.xclient.data.b, strnlen(ev.xclient.data.b, 20));
            }
            return texts.size() >= atLeast;
        }, 5s);
        return texts;
    }
    // A message from the stand-in daemon to the application's queue.
    void Post(const char* atom, std::vector<short> values, int format = 16)
    {
        // Builds a 16-bit client message as the daemon's would look. Shorts 0 and 1 hold the
        // sender's window as high and low halves, and `values` follow from short 2.
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = appWindow;
        ev.xclient.message_type = DaemonAtom(atom);
        ev.xclient.format = format;
        ev.xclient.data.s[0] = static_cast<short>(daemon.w >> 16);
        ev.xclient.data.s[1] = static_cast<short>(daemon.w & 0xFFFF);
        for (size_t i = 0; i < values.size(); i++)
            ev.xclient.data.s[2 + i] = values[i];
        // With an empty event mask the event goes to the client that created `appWindow`, which is
        // the application's connection.
        XSendEvent(daemon.d, appWindow, False, NoEventMask, &ev);
        XSync(daemon.d, False);
    }
    // The period goes after the six axes, so it lands in short 8 and becomes the record's seventh
    // value.
    void Motion(std::vector<short> axes, short period) { axes.push_back(period); Post("KinetropeMotionEventType", axes); }
    void Button(bool press, short n) { Post(press ? "KinetropeButtonPressEventType" : "KinetropeButtonReleaseEventType", {n}); }
    // Waits until the application's connection has queued n events.
    void Queued(int n)
    {
        // XNextEvent would block if the posted messages had not yet arrived, so every read waits
        // here first.
        ASSERT_TRUE(WaitFor([&] { return XPending(app) >= n; }, 5s));
    }
};

TEST_F(ClientLibTest, FindsTheDaemonAndHandshakes)
{
    // A null display or a zero window is refused before any handshake is sent.
    EXPECT_EQ(QRV_InputCheckForKinetrope(nullptr, appWindow, "t"), 0);
    EXPECT_EQ(QRV_InputCheckForKinetrope(app, 0, "t"), 0);
    ASSERT_EQ(QRV_InputCheckForKinetrope(app, appWindow, "tester"), 1);
    XEvent ev;
    ASSERT_TRUE(WaitFor([&] { return XPending(daemon.d) > 0; }, 5s));
    XNextEvent(daemon.d, &ev);
    ASSERT_EQ(ev.type, ClientMessage);
    EXPECT_EQ(ev.xclient.format, 8);
    // The handshake is 15 characters and a NUL in the 16th byte, with no carriage return, unlike
    // the commands in CommandTexts.
    EXPECT_EQ(std::string(ev.xclient.data.b, 16), std::string("~~VELM V7.5.0.6\0", 16)) << "15 characters, no return";
    // Bytes 16 to 19 carry the application's window as two native-order 16-bit halves, high half
    // first.
    uint16_t high, low;
    std::memcpy(&high, ev.xclient.data.b + 16, 2);
    std::memcpy(&low, ev.xclient.data.b + 18, 2);
    EXPECT_EQ((static_cast<Window>(high) << 16) | low, appWindow);
    EXPECT_EQ(QRV_InputIsXCM(), 1);
}

TEST(ClientLib, NoDaemonNoHandshake)
{
    Xvfb x;
    Display* d = XOpenDisplay(x.display().c_str());
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 5, 5, 0, 0, 0);
    EXPECT_EQ(QRV_InputCheckForKinetrope(d, w, nullptr), 0);
    EXPECT_EQ(QRV_GrabDevice(d, w, 1), 0);
    EXPECT_EQ(QRV_ReleaseDevice(d), 0);
    XCloseDisplay(d);
}

TEST_F(ClientLibTest, CommandTexts)
{
    ASSERT_EQ(QRV_InputCheckForKinetrope(app, appWindow, nullptr), 1);
    QRV_InputBeep(app, "cC");
    // Each command is cut to 15 characters, and the return is dropped when it does not fit. "B"
    // plus 13 characters plus "\r" makes 15; with 14 characters the text alone fills 15.
    QRV_InputBeep(app, "0123456789abc");   // 13 characters: the return still fits
    QRV_InputBeep(app, "0123456789abcd");  // 14: it does not
    QRV_InputRezero(app);
    QRV_InputResetKinetrope(app);
    EXPECT_EQ(QRV_GrabDevice(app, 0, 1), 1);
    EXPECT_EQ(QRV_GrabDevice(app, 0, 0), 1);
    EXPECT_EQ(QRV_ReleaseDevice(app), 1);
    QRV_InputString(app, "a text longer than fifteen");
    // The daemon's queue has not been read yet in this test, so the handshake is the first of the
    // ten texts.
    auto texts = Requests(10);
    EXPECT_EQ(texts, (std::vector<std::string>{"~~VELM V7.5.0.6", "BcC\r", "B0123456789abc\r", "B0123456789abcd",
                                               "Z\r", "RESET", "~hard", "~soft", "~relgrab", "a text longer t"}));
}

TEST_F(ClientLibTest, HandshakeRepeatsUntilAnswered)
{
    ASSERT_EQ(QRV_InputCheckForKinetrope(app, appWindow, nullptr), 1);
    QRV_InputRecord r{};
    auto feed = [&](int n) {
        for (int i = 0; i < n; i++) {
            Motion({1, 1, 1, 1, 1, 1}, 16);
            Queued(1);
            XEvent ev;
            XNextEvent(app, &ev);
            ASSERT_EQ(QRV_InputIsKinetropeEvent(app, &ev, &r), 1);
        }
    };
    // The first handshake plus the repeats at counts 7 and 14 make three texts.
    feed(15);  // counts 0 to 14: again at 7 and 14
    EXPECT_EQ(Requests(3).size(), 3u);
    // The daemon's reply: a pass-through message beginning "~~".
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.message_type = DaemonAtom("QorvanePassThruCommandEventType");
    std::memcpy(ev.xclient.data.b, "~~Xdaemon V", 11);
    EXPECT_EQ(QRV_InputIsKinetropeEvent(app, &ev, &r), 0);
    feed(14);
    // Fourteen more events would reach counts that repeated before; a single drain finding nothing
    // shows the repeats stopped.
    EXPECT_TRUE(Requests(0).empty()) << "no more repeats once answered";
}

TEST_F(ClientLibTest, MessagesAreRecognised)
{
    ASSERT_EQ(QRV_InputCheckForKinetrope(app, appWindow, nullptr), 1);
    QRV_InputRecord r{};
    Motion({10, -20, 30, -40, 50, -60}, 321);
    Button(true, 9);
    Button(false, 3);
    Queued(3);
    XEvent ev;
    XNextEvent(app, &ev);
    ASSERT_EQ(QRV_InputIsKinetropeEvent(app, &ev, &r), 1);
    EXPECT_EQ(r.kind, 1);
    // A motion record holds the six axes and then the period in both its short and its float form.
    EXPECT_EQ(std::vector<short>(r.shortData, r.shortData + 7), (std::vector<short>{10, -20, 30, -40, 50, -60, 321}));
    EXPECT_EQ(r.floatData[6], 321.0f);
    XNextEvent(app, &ev);
    ASSERT_EQ(QRV_InputIsKinetropeEvent(app, &ev, &r), 1);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.button, 9);
    XNextEvent(app, &ev);
    ASSERT_EQ(QRV_InputIsKinetropeEvent(app, &ev, &r), 1);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.button, 3);
    // Anything but a device message, and a null event, yields 0.
    XEvent other{};
    other.type = KeyPress;
    EXPECT_EQ(QRV_InputIsKinetropeEvent(app, &other, &r), 0);
    EXPECT_EQ(QRV_InputIsKinetropeEvent(app, nullptr, &r), 0);
}

// The tuning is read once per process: each case runs in a child.
TEST_F(ClientLibTest, TuningFromTheEnvironment)
{
    // A tuning string and the axes expected after it. "2 2 2 1 1 1" doubles the first three (100
    // becomes 200, -100 becomes -200). "0.5" halves the first axis and leaves the unnamed factors
    // at 0. Unset leaves the values as sent.
    struct Case {
        const char* tuning;
        std::vector<float> expect;
    } cases[] = {
        {"2 2 2 1 1 1", {200, -200, 200, 100, -100, 100}},
        {"0.5", {50, 0, 0, 0, 0, 0}},
        {nullptr, {100, -100, 100, 100, -100, 100}},
    };
    ASSERT_EQ(QRV_InputCheckForKinetrope(app, appWindow, nullptr), 1);
    for (const Case& c : cases) {
        Motion({100, -100, 100, 100, -100, 100}, 16);
        Queued(1);
        XEvent ev;
        XNextEvent(app, &ev);
        // The event is taken in the parent and judged in a child. Each child thus reads the tuning
        // for the first time, under its own environment.
        pid_t pid = fork();
        if (pid == 0) {
            if (c.tuning)
                setenv("KTROPE_TUNING", c.tuning, 1);
            else
                unsetenv("KTROPE_TUNING");
            QRV_InputRecord r{};
            if (QRV_InputIsKinetropeEvent(app, &ev, &r) != 1)
                _exit(1);
            for (int i = 0; i < 6; i++)
                if (r.floatData[i] != c.expect[static_cast<size_t>(i)] ||
                    r.shortData[i] != static_cast<short>(c.expect[static_cast<size_t>(i)]))
                    _exit(2 + i);
            _exit(r.shortData[6] == 16 ? 0 : 9);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (c.tuning ? c.tuning : "unset") << " "
                                                                    << WEXITSTATUS(status);
    }
}

struct Recorded {
    std::vector<std::vector<float>> motions;
    std::vector<int> presses, releases;
};

int RecordMotion(Display*, float* m, void* data)
{
    static_cast<Recorded*>(data)->motions.emplace_back(m, m + 7);
    return 0;
}
int RecordPress(Display*, int b, void* data) { static_cast<Recorded*>(data)->presses.push_back(b); return 0; }
int RecordRelease(Display*, int b, void* data) { static_cast<Recorded*>(data)->releases.push_back(b); return 0; }

struct DispatchTest : ClientLibTest {
    Recorded rec;
    XEvent ev{};
    QRV_InputRecord record{};
    QRV_InputDispatchStruct d{};

    // Dispatch state is set up and KTROPE_TUNING set to all ones before any event is judged, since
    // the tuning is read once per process. Motion values then arrive unscaled.
    void SetUp() override
    {
        ClientLibTest::SetUp();
        ASSERT_EQ(QRV_InputCheckForKinetrope(app, appWindow, nullptr), 1);
        QRV_InputInitDispatchStruct(&d);
        // The default wait from the init call is 20000 microseconds; 1000 keeps the tests short.
        EXPECT_EQ(d.waitMicroseconds, 20000);
        d.display = app;
        d.xEvent = &ev;
        d.record = &record;
        d.waitMicroseconds = 1000;
        d.onMotion = RecordMotion;
        d.onButtonPress = RecordPress;
        d.onButtonRelease = RecordRelease;
        d.motionData = d.buttonData = &rec;
        setenv("KTROPE_TUNING", "1 1 1 1 1 1", 1);
    }
    // Takes the first queued event and dispatches from it, as an application does.
    int Dispatch(int queued, bool ex = false)
    {
        Queued(queued);
        XNextEvent(app, &ev);
        if (!QRV_InputIsKinetropeEvent(app, &ev, &record))
            return -1;
        return ex ? QRV_InputDispatchEx(&d) : QRV_InputDispatch(&d);
    }
};

TEST_F(DispatchTest, BurstIsAveragedOverItsPeriods)
{
    Motion({10, 20, 30, 40, 50, 60}, 16);
    Motion({30, 20, 10, 0, 0, 0}, 32);
    Motion({0, 0, 0, 0, 0, 4}, 8);
    Motion({8, 8, 8, 8, 8, 8}, 8);
    EXPECT_EQ(Dispatch(4), 1);
    ASSERT_EQ(rec.motions.size(), 1u);
    // Axes are summed over the burst and divided by the summed period, and the seventh value is
    // that sum. Periods 16+32+8+8 = 64; axis 0 is 10+30+0+8 = 48, giving 48/64; axis 5 is 60+0+4+8
    // = 72.
    EXPECT_EQ(rec.motions[0], (std::vector<float>{48 / 64.f, 48 / 64.f, 48 / 64.f, 48 / 64.f, 58 / 64.f, 72 / 64.f, 64}));
}

TEST_F(DispatchTest, ComingToRestGivesASecondCall)
{
    Motion({16, 0, 0, 0, 0, 0}, 16);
    Motion({0, 0, 0, 0, 0, 0}, 16);
    EXPECT_EQ(Dispatch(2), 1);
    ASSERT_EQ(rec.motions.size(), 2u);
    // The whole burst is averaged first: 16 over the periods 16+16 = 32 gives 0.5. Because it
    // ended at rest, a second call reports zeros with the same sum of 32.
    EXPECT_EQ(rec.motions[0][0], 0.5f);
    EXPECT_EQ(rec.motions[1], (std::vector<float>{0, 0, 0, 0, 0, 0, 32}));

    rec = {};
    Motion({0, 0, 0, 0, 0, 0}, 16);
    EXPECT_EQ(Dispatch(1), 1);
    EXPECT_EQ(rec.motions.size(), 1u) << "a single rest message is one call";
}

TEST_F(DispatchTest, ButtonNineDiscardsTheBurst)
{
    Motion({100, 100, 100, 100, 100, 100}, 16);
    Button(true, 9);
    Motion({16, 0, 0, 0, 0, 0}, 16);
    EXPECT_EQ(Dispatch(3), 1);
    EXPECT_EQ(rec.presses, std::vector<int>{9});
    ASSERT_EQ(rec.motions.size(), 1u);
    // The motion before the press is dropped, but its period still counts. 16 over 16+16 gives 0.5
    // with period 32.
    EXPECT_EQ(rec.motions[0], (std::vector<float>{0.5f, 0, 0, 0, 0, 0, 32})) << "the period sum is kept";

    rec = {};
    Motion({1, 1, 1, 1, 1, 1}, 16);
    Button(false, 9);
    EXPECT_EQ(Dispatch(2), 1) << "releasing button 9 counts as delivered";
    EXPECT_TRUE(rec.motions.empty());
    EXPECT_EQ(rec.releases, std::vector<int>{9});
}

TEST_F(DispatchTest, OtherEventIsPutBackAtTheHead)
{
    Motion({16, 0, 0, 0, 0, 0}, 16);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = appWindow;
    key.xkey.keycode = 38;
    XSendEvent(daemon.d, appWindow, False, NoEventMask, &key);
    Motion({16, 0, 0, 0, 0, 0}, 16);
    XSync(daemon.d, False);
    EXPECT_EQ(Dispatch(3), 1);
    ASSERT_EQ(rec.motions.size(), 1u);
    // The burst stops at the key, so only the first motion's period of 16 is reported. The key is
    // the next event the application reads, ahead of the second motion.
    EXPECT_EQ(rec.motions[0][6], 16) << "the burst ended at the key";
    XEvent next;
    XNextEvent(app, &next);
    EXPECT_EQ(next.type, KeyPress);
    EXPECT_EQ(next.xkey.keycode, 38u);
}

TEST_F(DispatchTest, ExVariantLeavesOtherEventsQueued)
{
    Motion({16, 0, 0, 0, 0, 0}, 16);
    Motion({16, 0, 0, 0, 0, 0}, 16);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = appWindow;
    XSendEvent(daemon.d, appWindow, False, NoEventMask, &key);
    XSync(daemon.d, False);
    EXPECT_EQ(Dispatch(3, true), 1);
    ASSERT_EQ(rec.motions.size(), 1u);
    // Both motions are combined (16+16 = 32), and the key after them is still queued for the
    // application.
    EXPECT_EQ(rec.motions[0][6], 32);
    XEvent next;
    XNextEvent(app, &next);
    EXPECT_EQ(next.type, KeyPress);
}

}  // namespace
