// SPDX-License-Identifier: MIT
// Start-up by hand against a private X server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstdlib>

#include "context.h"
#include "harness.h"
#include "startup.h"
#include "udctl.h"

using namespace qrvtest;

namespace {

// A server resets when its last client goes, and a connection made during
// the reset fails: the trial connection stays open until the panel has made
// its own. The server numbers its connections from 1 again after a reset, so
// the panel's connection, made while the trial's holds number 1, gets 2.
TEST(Startup, TrialConnectionStaysUntilThePanelHasItsOwn)
{
    Xvfb x(true);
    UdCtlData saved = udCtlData;
    const DaemonOptions savedOptions = daemonContext.options;
    setenv("DISPLAY", x.display().c_str(), 1);
    daemonContext.options.demoMode = true;
    CommandLineStartup();

    Display* panel = XOpenDisplay(x.display().c_str());
    ASSERT_NE(panel, nullptr);
    CloseTrialConnection();
    Window w = XCreateSimpleWindow(panel, DefaultRootWindow(panel), 0, 0, 1, 1, 0, 0, 0);
    XSync(panel, False);
    EXPECT_EQ(w >> 21, 2u) << "the server reset between the trial connection and the panel's";
    XCloseDisplay(panel);
    udCtlData = saved;
    daemonContext.options = savedOptions;
}

}  // namespace
