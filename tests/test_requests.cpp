// SPDX-License-Identifier: MIT
// Requests from any client on the display: their decoding, and random
// payloads under both command atoms answered without harm.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstring>
#include <random>

#include "harness.h"
#include "trans.h"
#include "udctl.h"
#include "xclient.h"
#include "xcmrequest.h"

using namespace qrvtest;

namespace {

// The kind of request depends on how the text begins. For example, "Z\r" and "RESET" both rezero,
// "$C" is a ROM check even after a leading "\r", a lone "\r" is ignored, and "\r\r" or an unknown
// "~" word goes out of band.
TEST(Requests, Decoding)
{
    struct Case {
        const char* text;
        XcmAction action;
    } cases[] = {
        {"Z\r", XcmAction::Rezero},         {"RESETabc", XcmAction::Rezero},   {"BcC\r", XcmAction::Beep},
        {"~~VELM V7.5.0.6", XcmAction::Handshake}, {"~soft", XcmAction::SoftGrab}, {"~hard", XcmAction::HardGrab},
        {"~relgrab", XcmAction::ReleaseGrab}, {"$J", XcmAction::Ignore},      {"$Exyz", XcmAction::Ignore},
        {"hvXYZ", XcmAction::Firmware},     {"\r$C", XcmAction::RomCheck},     {"$D", XcmAction::RomCheck},
        {"\r", XcmAction::Ignore},          {"\r\r", XcmAction::OutOfBand},    {"~x", XcmAction::OutOfBand},
        {"", XcmAction::OutOfBand},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XcmClassify(c.text), c.action) << c.text;

    // The 20 bytes of a format-8 client message: 16 of text, then the window in two 16-bit halves,
    // high at 16 and low at 18.
    char data[20];
    std::memset(data, 'A', 16);  // sixteen characters and no zero byte
    uint16_t high = 0x8001, low = 0x8002;  // halves at or above 0x8000 stay unsigned
    std::memcpy(data + 16, &high, 2);
    std::memcpy(data + 18, &low, 2);
    // The text stops after 16 characters even though no zero byte ends it. The halves join as
    // 0x8001 << 16 | 0x8002 = 0x80018002.
    XcmRequest r = XcmDecodeRequest(data);
    EXPECT_STREQ(r.text, std::string(16, 'A').c_str());
    EXPECT_EQ(r.window, 0x80018002ul);
}

// calls counts each stub's invocations by slot; lastText holds the last text handed to the beep or
// out-of-band stub, and is checked and cleared after every served request.
int calls[10];
const char* lastText;
int Beep(const char* p) { lastText = p; calls[0]++; return 0; }
// Reports a K210 with a firmware string, so that firmware requests have something to answer with.
int Info(UdDevInfo* i) { *i = UdDevInfo{}; i->type = UD_TYPE_K210; std::strcpy(i->firmware, "HvFirmware version 2.05"); calls[1]++; return 0; }
int GrabDevice(unsigned long*, int) { calls[2]++; return 0; }
int OutOfBand(const UdEvent* e) { lastText = UdEventOobText(e); calls[3]++; return 0; }
int Release(void*) { calls[4]++; return 0; }
int Rezero() { calls[5]++; return 0; }

// Sends 3000 client messages with random bytes to the daemon window and serves them through the
// fake callbacks. The global control data is saved first and put back at the end.
TEST(Requests, RandomPayloadsUnderBothAtoms)
{
    Xvfb x;
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    UdCtlData saved = udCtlData;
    udCtlData.display = d;
    udCtlData.cacheEnabled = 1;
    UdCtlFuncs funcs{};
    funcs.beep = Beep;
    funcs.getDeviceInfo = Info;
    funcs.grabDevice = GrabDevice;
    funcs.outOfBand = OutOfBand;
    funcs.releaseDevice = Release;
    funcs.rezero = Rezero;
    UdUiInfo ui{};
    ui.display = d;
    char name[] = "kinetroped";
    char* argv[] = {name, nullptr};
    UdArgs args{1, argv};
    UdTransInitXcm(&funcs, nullptr, &args, &ui, nullptr);

    XClient sender(x.display());
    Window daemonWindow = sender.daemonWindow();
    ASSERT_EQ(daemonWindow, UdTransXcmWindow());
    const Atom atoms[] = {sender.atom("KinetropePassThruCommandEventType"),
                          sender.atom("QorvanePassThruCommandEventType")};
    // A fixed seed, so every run sends the same payloads.
    std::mt19937 rng(20261213);
    const int count = 3000;
    for (int i = 0; i < count; i++) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = daemonWindow;
        ev.xclient.message_type = atoms[i % 2];
        ev.xclient.format = 8;
        for (char& b : ev.xclient.data.b)
            b = static_cast<char>(rng());
        // Every third message starts with a known prefix, chosen by parity: i = 0 gets "hv"
        // (firmware) and i = 3 gets "~~" (handshake).
        if (i % 3 == 0)  // steer some towards the requests that answer
            std::memcpy(ev.xclient.data.b, i % 2 ? "~~" : "hv", 2);
        XSendEvent(sender.display(), daemonWindow, False, NoEventMask, &ev);
    }
    XSync(sender.display(), False);

    int served = 0;
    WaitFor([&] {
        // Each poll drains every request that has arrived. An out-of-band or beep text longer than
        // 16 characters would mean it was read past its field.
        while (UdTransServeRequestXcm()) {
            served++;
            if (lastText) {
                EXPECT_LE(strlen(lastText), 16u);
            }
            lastText = nullptr;
        }
        return served >= count;
    });
    EXPECT_EQ(served, count);
    EXPECT_GT(calls[1], 0) << "firmware requests were answered";
    XSync(d, False);  // errors from replies to made-up windows are absorbed
    CacheReset();
    udCtlData = saved;
    XCloseDisplay(d);
}

}  // namespace

namespace {

// The number a button message carries: the highest bit of the mask, but 1
// for bit 30 and 9 for bit 31.
TEST(ButtonMessages, Numbers)
{
    // Initialized with empty callbacks; only the sending of button events is used here.
    Xvfb x;
    Display* d = XOpenDisplay(x.display().c_str());
    UdUiInfo ui{};
    ui.display = d;
    UdCtlFuncs funcs{};
    char name[] = "kinetroped";
    char* argv[] = {name, nullptr};
    UdArgs args{1, argv};
    UdTransInitXcm(&funcs, nullptr, &args, &ui, nullptr);
    XClient app(x.display());
    // With the rule stated above: 0x2 has bit 1 and gives 1, 0x1000 gives 12, a release of 0x800
    // gives 11, 0x40000004 has bit 30 as its highest bit and gives 1, and masks that are both zero
    // give a release numbered 0.
    struct Case {
        uint32_t pressed, released;
        const char* atom;
        short number;
    } cases[] = {
        {0x2, 0, "KinetropeButtonPressEventType", 1},
        {0x40000000u, 0, "KinetropeButtonPressEventType", 1},
        {0x80000000u, 0, "KinetropeButtonPressEventType", 9},
        {0x40000004u, 0, "KinetropeButtonPressEventType", 1},
        {0x1000, 0, "KinetropeButtonPressEventType", 12},
        {0, 0x800, "KinetropeButtonReleaseEventType", 11},
        {0, 0, "KinetropeButtonReleaseEventType", 0},
    };
    for (const Case& c : cases) {
        UdEvent ev{};
        ev.kind = UD_EVENT_BUTTON;
        // 0x80000000 becomes negative as an int32_t. That case checks that the sign bit still
        // counts as bit 31 and gives 9.
        ev.pressed = static_cast<int32_t>(c.pressed);
        ev.released = static_cast<int32_t>(c.released);
        CacheDestination dest{app.window()};
        EXPECT_EQ(UdTransSendEventXcm(&dest, &ev), 0);
    }
    // The messages arrive in the order they were sent, so the i-th message matches cases[i]; the
    // button number is in data.s[2].
    ASSERT_TRUE(app.collectUntil([&](auto& ms) { return ms.size() >= 7; }));
    for (size_t i = 0; i < 7; i++) {
        EXPECT_EQ(app.atomName(app.messages()[i].message_type), cases[i].atom) << i;
        EXPECT_EQ(app.messages()[i].data.s[2], cases[i].number) << i;
    }
    XCloseDisplay(d);
}

}  // namespace
