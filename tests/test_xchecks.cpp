// SPDX-License-Identifier: MIT
// Window manager detection by the marks a window manager leaves on the root
// window, and the look for another daemon, on a private X server.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "udctl.h"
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

// Another client's windows come and go while the daemon looks for another
// daemon's window: one gone between the query of the tree and the look at
// its name is no daemon's, and the daemon goes on.
TEST(CheckDaemonTest, WindowsGoingAwayDuringTheScanAreNotFatal)
{
    Xvfb x;
    const pid_t churn = fork();
    ASSERT_GE(churn, 0);
    if (churn == 0) {
        Display* c = XOpenDisplay(x.display().c_str());
        if (!c)
            _exit(2);
        // A ring of windows: each round one more made and the oldest gone.
        Window ring[32] = {};
        for (unsigned n = 0;; n++) {
            Window& w = ring[n % 32];
            if (w)
                XDestroyWindow(c, w);
            w = XCreateSimpleWindow(c, DefaultRootWindow(c), 0, 0, 10, 10, 0, 0, 0);
            XSync(c, False);
        }
    }
    const pid_t scan = fork();
    ASSERT_GE(scan, 0);
    if (scan == 0) {
        udCtlData.display = XOpenDisplay(x.display().c_str());
        if (!udCtlData.display)
            _exit(2);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until)
            CheckDaemon();
        _exit(0);
    }
    int status = 0;
    waitpid(scan, &status, 0);
    kill(churn, SIGKILL);
    waitpid(churn, nullptr, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scan ended with status " << status;
}
