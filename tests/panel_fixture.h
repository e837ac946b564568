// SPDX-License-Identifier: MIT
// The real control panel built in the test's own process on a private X
// server, with a home and a system root of its own, driven through XTest.
//
// One panel per process: Motif keeps per-display caches that do not survive
// closing a display and opening another at the same address. The programs
// with this fixture run each test in a process of its own
// (process_per_test_main.cpp), and ctest runs them one by one.
#pragma once

#include <gtest/gtest.h>  // before the X headers, whose macros clash with it

#include <X11/Intrinsic.h>
#include <optional>
#include <string>
#include <vector>

#include "gui.h"
#include "harness.h"
#include "uddev.h"
#include "udui.h"
#include "uidata.h"

class PanelTest : public ::testing::Test {
public:
    // What the panel asked of the daemon's beep and log services.
    static std::vector<std::string> beeps, logs;
    // What the panel sent through the send-event service.
    static std::vector<UdEvent> sent;
    // The device the device information service reports; without one the
    // panel has no such service. Set before Start.
    static std::optional<UdDevInfo> device;

protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the panel as the daemon does, with the daemon's options; the
    // shipped configurations are in the system directory.
    bool Start(std::vector<std::string> options = {});
    // The widget at a path under the shell ("*UiSmKtMore").
    Widget W(const std::string& path);
    // The first widget named `name` labelled `label` (names shared by several).
    Widget Labelled(const char* name, const std::string& label);
    // Clicks a widget and serves what follows.
    void Click(Widget w);
    void Click(const std::string& path) { Click(W(path)); }
    // Clicks the list item at a position (from 1).
    void Pick(Widget list, int position) { ASSERT_TRUE(qrvtest::gui::ClickItem(app, list, position)); }
    // Opens the large panel with the small panel's "More".
    void More();
    // Chooses entry `index` of the application pulldown with the pointer.
    void Choose(int index);
    // Chooses item `index` of an option menu with the pointer.
    void Choose(Widget optionMenu, int index);
    // Types into the widget with the keyboard focus.
    void Type(const std::string& text);
    // Opens the large panel's save dialog, types a name over what it offers
    // and confirms it (with a picture of the dialog for the documentation).
    void SaveAs(const std::string& name, bool picture = false);
    // Resizes the panel's window as a user does, and serves what follows
    // until the panel has taken the new size.
    void Resize(int width, int height);
    // Moves the pointer into the middle of a widget (and serves what follows).
    void PointAt(Widget w);
    // A picture of the panel's window at its present size for the documentation.
    void Shot(const std::string& name);
    // Serves the panel's events until the condition holds.
    bool Until(const std::function<bool()>& condition, qrvtest::Millis timeout = qrvtest::Millis(10000));
    // A configuration of tests/configs (or an absolute path) into the user
    // directory, under its own file name.
    void UserConfig(const std::string& file);
    std::string Rc() const { return qrvtest::ReadFile(home / ".qrvrc"); }
    std::string UserDir() const { return home / ".qorvane"; }
    std::string SystemDir() const { return root / "etc/Qorvane/Xdaemon/rc"; }
    std::string InstallDir() const { return root / "etc/Qorvane"; }
    // A picture of the screen for the documentation (with $QRV_SCREENSHOTS):
    // the panel's corner of it, or the whole screen when a dialog is up.
    void Picture(const std::string& name, int width = 0, int height = 0);
    // The texts of the message and confirmation dialogs when shown, else "".
    std::string Shown(const char* dialog);

    qrvtest::Xvfb x;
    qrvtest::TempDir root, home;
    UdUiInfo info{};
    XtAppContext app = nullptr;
    Widget shell = nullptr;
};

// Where a widget's top-left corner is on the screen.
Position RootX(Widget w);
Position RootY(Widget w);
// The device's handedness switch, as the device reports it (1 right-handed).
void Hand(int right);

// A configuration of the test configurations folder.
std::string TestConfig(const std::string& name);
// Item `index` of an option menu's pulldown; null when there is none.
Widget MenuItem(Widget optionMenu, int index);
// The names of the functions of the built-in default map on buttons 1 to
// 12 and, shifted, 13 to 24.
extern const std::vector<std::string> kDefaultPrimary, kDefaultShifted;
// A copy of a configuration file with its application name replaced.
void WriteRenamed(const std::string& from, const std::string& to, const std::string& appName);
