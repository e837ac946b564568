// SPDX-License-Identifier: MIT
// Which window an event goes to: focus, the most-recently-used client list,
// the control panel's focus and grabs, on a private X server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <vector>

#include "cache.h"
#include "harness.h"
#include "udctl.h"

using namespace qrvtest;

namespace {

struct CacheTest : ::testing::Test {
    Xvfb x;
    Display* d = nullptr;
    Window a = 0, b = 0, c = 0, panel = 0;
    UdCtlData saved = udCtlData;

    void SetUp() override
    {
        d = XOpenDisplay(x.display().c_str());
        ASSERT_NE(d, nullptr);
        a = Make();
        b = Make();
        c = Make();
        panel = Make();
        udCtlData.display = d;
        udCtlData.panelWindow = panel;
        udCtlData.cacheEnabled = 1;
        udCtlData.sendToFocus = 0;
        CacheReset();
    }
    void TearDown() override
    {
        CacheReset();
        udCtlData = saved;
        XCloseDisplay(d);
    }
    Window Make()
    {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(d, w);
        XSync(d, False);
        return w;
    }
    void Focus(Window w)
    {
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        XSync(d, False);
    }
    // The destination window, or -1 for none.
    long Destination()
    {
        CacheDestination* dest = CacheGetFocus();
        return dest ? static_cast<long>(dest->window) : -1;
    }
    Window Head() const { return QRV_cache ? QRV_cache->window : 0; }
    size_t Length() const
    {
        size_t n = 0;
        for (CacheNode* node = QRV_cache; node; node = node->next)
            n++;
        return n;
    }
};

constexpr size_t kBound = 64;

TEST_F(CacheTest, FocusedClientGetsEventsAndMovesToTheHead)
{
    CacheAddWindow(a);
    CacheAddWindow(b);
    EXPECT_EQ(Head(), b);
    Focus(a);
    EXPECT_EQ(Destination(), static_cast<long>(a));
    EXPECT_EQ(Head(), a);
    Focus(c);  // an ordinary window: events follow the focus, the list stays
    EXPECT_EQ(Destination(), static_cast<long>(c));
    EXPECT_EQ(Head(), a);
}

TEST_F(CacheTest, PanelFocusGoesToTheLastClient)
{
    CacheAddWindow(b);
    CacheAddWindow(a);
    XDestroyWindow(d, a);
    XSync(d, False);
    Focus(panel);
    EXPECT_EQ(Destination(), static_cast<long>(b)) << "a vanished client is dropped";
    EXPECT_EQ(CacheFindWindow(a), nullptr);
}

// While the panel keeps the focus, the client used last is looked for at
// every event: one that vanished between two events is dropped.
TEST_F(CacheTest, PanelFocusNoticesAClientVanishingBetweenEvents)
{
    CacheAddWindow(b);
    CacheAddWindow(a);
    Focus(panel);
    EXPECT_EQ(Destination(), static_cast<long>(a));
    EXPECT_EQ(Destination(), static_cast<long>(a));
    XDestroyWindow(d, a);
    XSync(d, False);
    EXPECT_EQ(Destination(), static_cast<long>(b));
    EXPECT_EQ(CacheFindWindow(a), nullptr);
    EXPECT_EQ(Destination(), static_cast<long>(b));
}

TEST_F(CacheTest, PanelFocusWithoutClients)
{
    Focus(panel);
    EXPECT_EQ(Destination(), -1) << "no client and no earlier window";
    Focus(c);
    Destination();  // remembers c as the last window
    Focus(panel);
    EXPECT_EQ(Destination(), static_cast<long>(c));
}

TEST_F(CacheTest, PanelIsNeverAClient)
{
    EXPECT_EQ(CacheAddWindow(panel), 0);
    EXPECT_EQ(QRV_cache, nullptr);
}

TEST_F(CacheTest, SoftGrabYieldsToAFocusedClient)
{
    CacheAddWindow(b);
    CacheSoftGrab(a);
    Focus(b);
    EXPECT_EQ(Destination(), static_cast<long>(b));
    Focus(c);  // not a client: the grab holds
    EXPECT_EQ(Destination(), static_cast<long>(a));
}

TEST_F(CacheTest, HardGrabHoldsUntilItsWindowGoes)
{
    CacheAddWindow(b);
    CacheHardGrab(a);
    Focus(b);
    EXPECT_EQ(Destination(), static_cast<long>(a));
    XDestroyWindow(d, a);
    XSync(d, False);
    EXPECT_EQ(Destination(), static_cast<long>(b)) << "the grab is released at the next event";
    Focus(c);
    EXPECT_EQ(Destination(), static_cast<long>(c));
}

TEST_F(CacheTest, DestroyedGrabWindowLeavesNoTrace)
{
    CacheAddWindow(b);
    CacheHardGrab(a);
    Focus(b);
    XDestroyWindow(d, a);
    XSync(d, False);
    EXPECT_EQ(Destination(), static_cast<long>(b));
    EXPECT_EQ(Length(), 1u);
    EXPECT_EQ(CacheFindWindow(0), nullptr) << "no node of a vanished window stays";
}

// Every window that sends a request is listed; the list keeps the most
// recently used 64, and beyond that only windows that exist join it.
TEST_F(CacheTest, ListIsBoundedByTheLeastRecentlyUsed)
{
    std::vector<Window> w;
    for (int i = 0; i < 1000; i++)
        w.push_back(XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0));
    XSync(d, False);
    for (size_t i = 0; i < kBound; i++)
        EXPECT_EQ(CacheAddWindow(w[i]), 1);
    CacheUpdate(w[0]);  // used again: the oldest is now w[1]
    EXPECT_EQ(CacheAddWindow(w[kBound]), 1);
    EXPECT_EQ(Length(), kBound);
    EXPECT_NE(CacheFindWindow(w[0]), nullptr);
    EXPECT_EQ(CacheFindWindow(w[1]), nullptr);

    XDestroyWindow(d, w[999]);
    XSync(d, False);
    EXPECT_EQ(CacheAddWindow(w[999]), 0) << "a window that is gone does not push a client out";
    EXPECT_EQ(CacheAddWindow(0x7ffffff), 0);
    EXPECT_NE(CacheFindWindow(w[0]), nullptr);

    // Each check is a round trip: a burst of new windows gets a few, and the
    // windows it could not check stay unlisted.
    for (size_t i = kBound + 1; i < 999; i++)
        CacheAddWindow(w[i]);
    EXPECT_EQ(Length(), kBound);
    EXPECT_NE(CacheFindWindow(w[kBound + 1]), nullptr);
}

TEST_F(CacheTest, ReleasedGrabFollowsTheFocusAgain)
{
    CacheHardGrab(a);
    Focus(c);
    EXPECT_EQ(Destination(), static_cast<long>(a));
    CacheReleaseGrab();
    EXPECT_EQ(Destination(), static_cast<long>(c));
}

TEST_F(CacheTest, EmptyListSendsUnderThePointerUnlessToFocus)
{
    Focus(c);
    EXPECT_EQ(Destination(), 0) << "0: the window under the pointer";
    udCtlData.sendToFocus = 1;  // -GL
    EXPECT_EQ(Destination(), static_cast<long>(c));
}

TEST_F(CacheTest, DisabledCacheListsNothing)
{
    udCtlData.cacheEnabled = 0;
    EXPECT_EQ(CacheAddWindow(a), 0);
    CacheHardGrab(a);
    Focus(c);
    EXPECT_EQ(Destination(), 0) << "the grab could not be listed, so it is released";
    Focus(panel);
    EXPECT_EQ(Destination(), static_cast<long>(c));
}

}  // namespace
