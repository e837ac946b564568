// SPDX-License-Identifier: MIT
// Ktconfig's window on a private X server, used with the pointer and the
// keyboard through XTest, on a scratch system root: the status and options
// read from the table, the configuration area, enabling with the probe
// against the simulated device, the questions before enabling again and
// before the diagnostics, the demos, and the port's udev rule.
#include <gtest/gtest.h>  // before the X headers, whose macros clash with it

#include <X11/Xatom.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "gui.h"
#include "harness.h"
#include "ktc_actions.h"
#include "ktc_control.h"
#include "ktc_gui.h"
#include "ktsim.h"
#include "procinfo.h"
#include "scratchroot.h"
#include "screenshot.h"
#include "xwindow.h"

using namespace qrvtest;

namespace {

// Every daemon line the tests write or expect ends with this redirection, and the table
// comparisons are exact, so ktconfig must append the same text.
const std::string kTail = " </dev/null >/dev/null 2>&1";

// The simulated device's own port: a terminal under /dev/, as ports must be.
std::string PortOf(const Ktsim& sim)
{
    // The link's target, not the link itself, is the name ktconfig shows in its labels and writes
    // after -d, so the expected texts are built from it.
    return std::filesystem::read_symlink(sim.link());
}

// Each test gets a fresh scratch root, temporary directory and private X server; the constructor
// points the environment at them and the destructor undoes that, so no setting leaks into the next
// test.
struct KtconfigWindow : ::testing::Test {
    ScratchRoot root;
    TempDir dir;
    Xvfb x;
    XtAppContext app = nullptr;
    Display* display = nullptr;
    Widget shell = nullptr;
    // Members are initialised before the constructor body runs, so this still holds the caller's
    // PATH, which the body overwrites and the destructor puts back; when PATH is unset the
    // fallback value is restored instead.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";

    KtconfigWindow()
    {
        root.StandIn("/sbin/init");
        root.PathStandIn("xterm");
        root.Link("/etc/Qorvane/ktping", Program("ktping"));
        setenv("QRV_SYSROOT", root.path().c_str(), 1);
        // pathEnv() is a whole environment entry; substr(5) keeps what follows its leading
        // "PATH=".
        setenv("PATH", root.pathEnv().substr(5).c_str(), 1);
        setenv("DISPLAY", x.display().c_str(), 1);  // for the programs it starts
    }
    ~KtconfigWindow() override
    {
        // app stays null when Open never ran or failed before creating the context; destroying the
        // context also closes the display opened through it.
        if (app)
            XtDestroyApplicationContext(app);
        // Unset so that a later test, or a process started after this one, does not see this
        // test's root or server.
        unsetenv("QRV_SYSROOT");
        unsetenv("DISPLAY");
        setenv("PATH", path.c_str(), 1);
    }

    // What main does before the window: the option flags from the table.
    void Open()
    {
        XtToolkitInitialize();
        app = XtCreateApplicationContext();
        // Writable storage, because argv must be an array of char* and Xt may rearrange the
        // arguments it parses.
        char name[] = "Ktconfig";
        char* argv[] = {name, nullptr};
        int argc = 1;
        display = XtOpenDisplay(app, x.display().c_str(), name, "Ktconfig", nullptr, 0, &argc, argv);
        ASSERT_NE(display, nullptr);
        // The GUI keeps its state in this global, so it is reset here; otherwise a previous test's
        // active port or flags would carry over.
        ktc::ktc = ktc::KtcState{};
        ktc::TableStatus status;
        // As main does, the option flags are read from the table before the window is built, so
        // the list's initial selection reflects the table.
        ASSERT_TRUE(ktc::Control().read(ktc::ktc.flags, status));
        shell = ktc::CreateGui(app, display);
        // Pump runs the event loop until the predicate holds and returns false if it never does;
        // Settle then lets pending redraws finish before labels are read or screenshots taken.
        ASSERT_TRUE(gui::Pump(app, [&] { return gui::Viewable(shell); }));
        gui::Settle(app);
    }
    // The lookup runs afresh on every call, so dialogs created after Open are found as well.
    Widget W(const std::string& path) { return gui::Find(shell, path); }
    std::string Table() const { return ReadFile(root / "/etc/inittab"); }
    bool Showing(const std::string& dialog) { return gui::Pump(app, [&] { return gui::Viewable(W(dialog)); }); }
    // Waiting for the dialog to disappear makes sure its callback has run before the test reads
    // the table or the calls.
    void Answer(const std::string& dialog, unsigned char child)
    {
        ASSERT_TRUE(gui::Click(app, XmMessageBoxGetChild(W(dialog), child)));
        ASSERT_TRUE(gui::Pump(app, [&] { return !gui::Viewable(W(dialog)); }));
    }
    // Motif list positions start at 1; the click lands at the middle of the item's rectangle, for
    // example y 50 for an item at y 40 that is 20 high.
    void ClickItem(Widget list, int position)
    {
        Position ix, iy;
        Dimension iw, ih;
        ASSERT_TRUE(XmListPosToBounds(list, position, &ix, &iy, &iw, &ih));
        gui::ClickAt(app, list, ix + iw / 2, iy + ih / 2);
    }
    // XmListGetSelectedPos returns False when nothing is selected, leaving the vector empty;
    // otherwise the array it allocates belongs to the caller and is freed with XtFree.
    std::vector<int> Selected(Widget list)
    {
        int* positions = nullptr;
        int n = 0;
        std::vector<int> out;
        if (XmListGetSelectedPos(list, &positions, &n)) {
            out.assign(positions, positions + n);
            XtFree(reinterpret_cast<char*>(positions));
        }
        return out;
    }
    // The shell's width tells the two layouts apart: 390 for the plain window and 800 with the
    // configuration area open.
    Dimension Width()
    {
        Dimension w = 0;
        XtVaGetValues(shell, XmNwidth, &w, nullptr);
        return w;
    }
    // The default size covers the narrow window; callers pass 800 once the configuration area is
    // showing.
    void Shot(const std::string& name, int width = 390, int height = 400)
    {
        gui::Settle(app);
        Screenshot(x.display(), name, 0, 0, width, height);
    }
};

TEST_F(KtconfigWindow, ConfigureAndEnable)
{
    Ktsim sim(dir, "K520");
    // Port 1 is the simulated device's real terminal and port 2 a name with nothing behind it, so
    // the probe can succeed only on port 1.
    root.Write("/etc/Qorvane/Ktconfig", "Ktconfig.serialPort1: " + PortOf(sim) + "\nKtconfig.serialPort2: /dev/ttyQ2\n");
    // Two daemon lines: the last decides the options (-left is clear) and the port (port 2).
    root.Write("/etc/inittab", "id:2:initdefault:\n"
                               "ktpd:234:off:/etc/Qorvane/kinetroped -left -nb -d /dev/ttya" + kTail + "\n"
                               "ktpd:234:off:/etc/Qorvane/kinetroped -nb -norezero -d /dev/ttyQ2" + kTail + "\n");
    Open();
    // The last line's action is "off", so the status reads Disabled; its -d /dev/ttyQ2 matches
    // port 2 from the resources, which sets the Port2 toggle.
    EXPECT_EQ(gui::Label(W("KtForm.KtStatus")), "Daemon status:  Disabled");
    EXPECT_EQ(gui::Label(W("KtForm.KtPort")), "Serial port:  /dev/ttyQ2");
    EXPECT_TRUE(gui::Set(W("*Port2")));
    EXPECT_FALSE(gui::Set(W("*Port1")));
    Widget list = W("*swin");
    // The list always holds ten options; only the flags on the last daemon line are selected.
    EXPECT_EQ(gui::Items(list).size(), 10u);
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 10}));  // -nb, -norezero
    Shot("ktconfig-main");

    // Configure widens the window to show the configuration area.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton3")));
    EXPECT_TRUE(gui::Pump(app, [&] { return Width() == 800; }));
    ASSERT_TRUE(gui::Click(app, W("*Port1")));
    // activePort counts from 0, so Port1 gives 0.
    EXPECT_EQ(ktc::ktc.activePort, 0);
    // With the configuration area open, the label names the chosen port by number instead of
    // reading "Serial port:".
    EXPECT_EQ(gui::Label(W("KtForm.KtPort")), "Port 1: " + PortOf(sim));
    // Clicking toggles an item's selection: 7 becomes selected and 10 deselected, turning {2, 10}
    // into {2, 7}.
    ClickItem(list, 7);   // -nobeep on
    ClickItem(list, 10);  // -norezero off
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 7}));
    // The click gives the text field keyboard focus, so the keys typed through XTest reach it.
    ASSERT_TRUE(gui::Click(app, W("KtForm.Text")));
    gui::Type(app, display, "-cf cad.rc");
    EXPECT_EQ(gui::Text(W("KtForm.Text")), "-cf cad.rc");
    Shot("ktconfig-configure", 800);

    ASSERT_TRUE(gui::Click(app, W("KtForm.KtShowCommand")));
    ASSERT_TRUE(Showing("*KtMessage"));
    // The command lists the selected flags in list order, then the additional text, then -d and
    // port 1's device.
    EXPECT_EQ(gui::Message(W("*KtMessage")), "/etc/Qorvane/kinetroped -nb -nobeep -cf cad.rc -d " + PortOf(sim));
    Shot("ktconfig-show-command", 800);
    Answer("*KtMessage", XmDIALOG_OK_BUTTON);

    // Enable: probed through ktping on the simulated device, then written.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton1")));
    ASSERT_TRUE(Showing("*KtWait"));
    EXPECT_EQ(gui::Message(W("*KtWait")), "Kinetrope daemon starting.\nPlease wait up to 30 seconds.");
    const std::string enabled =
        "id:2:initdefault:\nktpd:234:respawn:/etc/Qorvane/kinetroped -nb -nobeep -cf cad.rc  -d " + PortOf(sim) + kTail + "\n";
    EXPECT_EQ(Table(), enabled);
    EXPECT_EQ(gui::Label(W("KtForm.KtStatus")), "Daemon status:  Enabled");
    // Once the daemon is enabled, the label goes back to the "Serial port:" form and names the
    // port just written.
    EXPECT_EQ(gui::Label(W("KtForm.KtPort")), "Serial port:  " + PortOf(sim));
    Shot("ktconfig-wait", 800);
    Answer("*KtWait", XmDIALOG_OK_BUTTON);

    // Enabling a running daemon asks first; No leaves everything as it was.
    const size_t calls = root.calls().size();
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton1")));
    ASSERT_TRUE(Showing("*KtQuestion"));
    EXPECT_EQ(gui::Message(W("*KtQuestion")),
              "Enabling the Kinetrope while the driver is already running will\n"
              "delete any unsaved custom settings.  Do you wish to continue?");
    Shot("ktconfig-question", 800);
    Answer("*KtQuestion", XmDIALOG_CANCEL_BUTTON);
    EXPECT_EQ(root.calls().size(), calls);

    // Yes enables again without asking.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton1")));
    ASSERT_TRUE(Showing("*KtQuestion"));
    Answer("*KtQuestion", XmDIALOG_OK_BUTTON);
    ASSERT_TRUE(Showing("*KtWait"));
    // More calls prove Yes ran the enabling steps again, while the table stays byte for byte the
    // same because the settings did not change.
    EXPECT_GT(root.calls().size(), calls);
    EXPECT_EQ(Table(), enabled);
    Answer("*KtWait", XmDIALOG_OK_BUTTON);

    // Disable; the arrow narrows the window again.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton2")));
    EXPECT_EQ(gui::Label(W("KtForm.KtStatus")), "Daemon status:  Disabled");
    // The offset is 18, the length of the first line, so the "off" line follows it directly and
    // replaces the daemon line rather than being added to it.
    EXPECT_EQ(Table().find("ktpd:234:off:"), std::string("id:2:initdefault:\n").size());
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtArrow")));
    EXPECT_TRUE(gui::Pump(app, [&] { return Width() == 390; }));
}

TEST_F(KtconfigWindow, RefusalsAreShownInTheMessageDialog)
{
    // With no daemon line in the table, the port label reads Undefined, even though the resources
    // name port 1.
    root.Write("/etc/inittab", "id:2:initdefault:\n");
    root.Write("/etc/Qorvane/Ktconfig", "Ktconfig.serialPort1: /dev/ttyQ1\n");
    Open();
    EXPECT_EQ(gui::Label(W("KtForm.KtPort")), "Serial port:  Undefined");
    // Enabling still probes port 1, finds no device there, reports that in the message dialog and
    // leaves the table untouched.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton1")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "No Kinetrope was found on serial port /dev/ttyQ1");
    Shot("ktconfig-no-device");
    Answer("*KtMessage", XmDIALOG_OK_BUTTON);
    EXPECT_EQ(Table(), "id:2:initdefault:\n");

    // Without a daemon on the display the demos are not started.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton4")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "Kinetrope driver not running");
}

TEST_F(KtconfigWindow, BadAdditionalArgumentsAreDroppedWithAWord)
{
    Ktsim sim(dir, "K520");
    root.Write("/etc/Qorvane/Ktconfig", "Ktconfig.serialPort1: " + PortOf(sim) + "\n");
    root.Write("/etc/inittab", "id:2:initdefault:\n");
    Open();
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton3")));
    ASSERT_TRUE(gui::Click(app, W("KtForm.Text")));
    // The semicolon makes the additional text invalid; enabling goes ahead without it, and because
    // the table had no flags, the written line holds only -d and the port.
    gui::Type(app, display, "-left; reboot");
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton1")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "Invalid additional argument, ignoring");
    EXPECT_EQ(Table(), "id:2:initdefault:\nktpd:234:respawn:/etc/Qorvane/kinetroped -d " + PortOf(sim) + kTail + "\n");
}

TEST_F(KtconfigWindow, DiagnosticsAskThenRunInATerminal)
{
    const std::string on = "ktpd:234:respawn:/etc/Qorvane/kinetroped -d /dev/ttya" + kTail + "\n";
    root.Write("/etc/inittab", on);
    Open();
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton5")));
    ASSERT_TRUE(Showing("*KtQuestion"));
    EXPECT_EQ(gui::Message(W("*KtQuestion")),
              "Diagnostics will disable the driver.  Please save any work before\ncontinuing.  Do you wish to continue?");
    // Nothing has run yet: the question comes before the driver is disabled.
    EXPECT_TRUE(root.calls().empty());
    Answer("*KtQuestion", XmDIALOG_OK_BUTTON);
    // The diagnostics program under the root is run in a terminal with the port from the table's
    // daemon line.
    const std::string xterm = "xterm -e " + (root / "/etc/Qorvane/kttest") + " -d /dev/ttya";
    // Three calls are expected: the terminal plus two "init q", which matches the driver being
    // turned off for the diagnostics and then enabled again.
    ASSERT_TRUE(WaitFor([&] { return root.calls().size() == 3; }));
    std::vector<std::string> calls = root.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), xterm), calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "init q"), 2);
    EXPECT_EQ(Table(), on) << "enabled again at once";
}

TEST_F(KtconfigWindow, DemosStartTheLauncherWhenTheDaemonRuns)
{
    root.Write("/etc/inittab", "id:2:initdefault:\n");
    // The real launcher, on a demo directory holding one demo.
    root.Link("/etc/Qorvane/demos/ktlauncher", Program("ktlauncher"));
    root.StandIn("/etc/Qorvane/demos/ktdummy");
    TempDir home;
    // A real daemon in demo mode, with HOME pointed at an empty directory, so that ktconfig finds
    // a driver running on the display.
    Process daemon({Program("kinetroped"), "-demo"}, Process::Options{{x.env(), "HOME=" + home.path()}});
    ASSERT_TRUE(WaitInLoop(daemon)) << daemon.err();
    Open();
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton4")));
    // A separate connection is used to look for the launcher's top-level window, while the GUI
    // keeps its own connection.
    Display* other = XOpenDisplay(x.display().c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(WaitForTopWindow(other, "ktlauncher"), 0u) << "the launcher lists " << (root / "/etc/Qorvane/demos");
    XCloseDisplay(other);
    // With the daemon running, no message dialog comes up.
    EXPECT_FALSE(gui::Viewable(W("*KtMessage")));
}

TEST_F(KtconfigWindow, UdevRuleForTheChosenPortWrittenAndRemoved)
{
    const std::string rule = "/etc/udev/rules.d/60-kinetrope.rules";
    std::filesystem::create_directories(root / "/etc/udev/rules.d");
    // udevadm stands in: "info" prints the properties laid out, or fails without them.
    root.StandIn("/bin/udevadm",
                 "[ \"$1\" = info ] && { cat '" + (root / "/properties") + "' 2>/dev/null || exit 2; }\nexit 0");
    root.Write("/properties", "DEVNAME=/dev/ttyUSB0\nID_BUS=usb\nID_VENDOR_ID=0403\nID_MODEL_ID=6001\n"
                              "ID_SERIAL_SHORT=A50285BI\n");
    root.Write("/etc/inittab", "id:2:initdefault:\n");
    // Port 1 lies outside /dev, while port 2 is the device udev describes.
    root.Write("/etc/Qorvane/Ktconfig", "Ktconfig.serialPort1: /tmp/port\nKtconfig.serialPort2: /dev/ttyUSB0\n");
    Open();
    EXPECT_EQ(gui::Label(W("KtForm.KtUdev")), "Write udev Rule");
    EXPECT_EQ(gui::Label(W("KtForm.KtUdevRemove")), "Remove udev Rule");

    // The rule for the port chosen in the configuration area.
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtButton3")));
    ASSERT_TRUE(gui::Click(app, W("*Port2")));
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtUdev")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "/dev/ttyUSB0 is /dev/kinetrope");
    Shot("ktconfig-udev", 800);
    Answer("*KtMessage", XmDIALOG_OK_BUTTON);
    const std::string written = ReadFile(root / rule);
    // The rule matches the device by vendor, model and serial number from udevadm's properties and
    // links it as /dev/kinetrope.
    EXPECT_NE(written.find("\nSUBSYSTEM==\"tty\", ENV{ID_VENDOR_ID}==\"0403\", ENV{ID_MODEL_ID}==\"6001\", "
                           "ENV{ID_SERIAL_SHORT}==\"A50285BI\", SYMLINK+=\"kinetrope\", TAG+=\"uaccess\""),
              std::string::npos)
        << written;
    // Writing asks udev for the properties, reloads the rules, then triggers an add event for just
    // this device, in that order.
    EXPECT_EQ(root.calls(), (std::vector<std::string>{"udevadm info --query=property --name=/dev/ttyUSB0",
                                                      "udevadm control --reload",
                                                      "udevadm trigger --action=add /dev/ttyUSB0"}));

    ASSERT_TRUE(gui::Click(app, W("KtForm.KtUdevRemove")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "/dev/kinetrope is gone");
    Answer("*KtMessage", XmDIALOG_OK_BUTTON);
    EXPECT_FALSE(Exists(root / rule));
    // Removal moves the rule aside to a .old file instead of deleting it, so its text is kept
    // whole.
    EXPECT_EQ(ReadFile(root / (rule + ".old")), written);
    std::vector<std::string> calls = root.calls();
    // Three calls come from writing and two from removing; removing does not query udev.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3], "udevadm control --reload");
    EXPECT_EQ(calls[4], "udevadm trigger --action=change --subsystem-match=tty");

    // Refusals are shown and write nothing: a port udev does not know, a bad port name.
    std::filesystem::remove(root / "/properties");
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtUdev")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "udev knows no device /dev/ttyUSB0");
    Answer("*KtMessage", XmDIALOG_OK_BUTTON);
    // /tmp/port is refused by its name before udev is asked, which is why only one call is added
    // across both refusals.
    ASSERT_TRUE(gui::Click(app, W("*Port1")));
    ASSERT_TRUE(gui::Click(app, W("KtForm.KtUdev")));
    ASSERT_TRUE(Showing("*KtMessage"));
    EXPECT_EQ(gui::Message(W("*KtMessage")), "Invalid serial port name /tmp/port");
    EXPECT_FALSE(Exists(root / rule));
    EXPECT_EQ(root.calls().size(), 6u) << "only the question to udev about the unknown port";
}

TEST_F(KtconfigWindow, TextsFromTheResourcesInTheirOrder)
{
    root.Write("/etc/inittab", "id:2:initdefault:\n");
    // The display's resources win over the installation's file; ./Ktconfig wins over both.
    Display* d = XOpenDisplay(x.display().c_str());
    const std::string server = "Ktconfig.strings.KTC_DSTAT_STR: From the server\n"
                               "Ktconfig.strings.KTC_DEMOS_STR: From the server\n";
    // Setting RESOURCE_MANAGER on the root window gives the display a resource database, the one
    // XtOpenDisplay merges in.
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(server.c_str()), static_cast<int>(server.size()));
    // Closing the connection flushes the property change, so it is on the server before Open reads
    // the resources.
    XCloseDisplay(d);
    root.Write("/etc/Qorvane/Ktconfig", "Ktconfig.strings.KTC_DSTAT_STR: From the file\n"
                                       "Ktconfig.strings.KTC_EXIT_STR: Leave\nKtconfig.strings.KTC_DIAG_STR: Tests\n");
    WriteFile(dir / "Ktconfig", "Ktconfig.strings.KTC_DEMOS_STR: Demos here\nKtconfig.strings.KTC_DIAG_STR: Tests here\n");
    char* here = getcwd(nullptr, 0);
    // The working directory decides which ./Ktconfig is read; it is restored right after Open,
    // since the resources are read there.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Open();
    EXPECT_EQ(chdir(here), 0);
    free(here);
    // DSTAT is set both on the server and in the installed file, and the server wins; EXIT appears
    // only in the file; DEMOS and DIAG come from ./Ktconfig, beating the server and the file
    // respectively.
    EXPECT_EQ(gui::Label(W("KtForm.KtStatus")), "From the server:  Disabled");
    EXPECT_EQ(gui::Label(W("KtForm.KtExit")), "Leave");
    EXPECT_EQ(gui::Label(W("KtForm.KtLabel4")), "Demos here");
    EXPECT_EQ(gui::Label(W("KtForm.KtLabel5")), "Tests here");
}

}  // namespace
