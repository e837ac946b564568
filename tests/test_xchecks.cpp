// SPDX-License-Identifier: MIT
// Window manager detection by the marks a window manager leaves on the root
// window, on a private X server.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <vector>

#include "harness.h"
#include "xchecks.h"

using namespace qrvtest;

namespace {

const char* const kMarks[] = {
    "_SGI_SESSION_PROPERTY", "DTWM_IS_RUNNING", "_VUE_SM_WINDOW_INFO", "_SUN_WM_PROTOCOLS", "_MOTIF_WM_INFO",
};

struct WindowManagerTest : ::testing::Test {
    Xvfb x;
    Display* d = nullptr;
    void SetUp() override
    {
        d = XOpenDisplay(x.display().c_str());
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override
    {
        if (d)
            XCloseDisplay(d);
    }
    void Mark(std::vector<const char*> names)
    {
        Window root = DefaultRootWindow(d);
        for (const char* name : kMarks)
            XDeleteProperty(d, root, XInternAtom(d, name, False));
        long one = 1;
        for (const char* name : names)
            XChangeProperty(d, root, XInternAtom(d, name, False), XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&one), 1);
        XSync(d, False);
    }
};

TEST_F(WindowManagerTest, CodeByRootWindowMark)
{
    struct Case {
        std::vector<const char*> marks;
        int code;
    } cases[] = {
        {{}, WM_NONE},
        {{"_MOTIF_WM_INFO"}, WM_MOTIF},
        {{"_SUN_WM_PROTOCOLS"}, WM_SUN},
        {{"_VUE_SM_WINDOW_INFO"}, WM_VUE},
        {{"DTWM_IS_RUNNING"}, WM_DT},
        {{"_SGI_SESSION_PROPERTY"}, WM_SGI},
        {{"_MOTIF_WM_INFO", "DTWM_IS_RUNNING"}, WM_DT},  // Motif's mark only counts alone
        {{"_MOTIF_WM_INFO", "_SUN_WM_PROTOCOLS"}, WM_SUN},
    };
    for (const Case& c : cases) {
        Mark(c.marks);
        EXPECT_EQ(WindowManagerIsRunning(d), c.code) << (c.marks.empty() ? "none" : c.marks.back());
    }
}

}  // namespace
