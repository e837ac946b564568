// SPDX-License-Identifier: MIT
#include "panel_fixture.h"

#include <X11/extensions/XTest.h>
#include <Xm/RowColumn.h>

#include <cstdlib>
#include <filesystem>

#include "cmdline.h"
#include "configmodel.h"
#include "context.h"
#include "screenshot.h"
#include "uifilter.h"

namespace fs = std::filesystem;
using namespace qrvtest;

// Static because the hooks are plain function pointers with no context. SetUp clears them, since
// they outlive each test.
std::vector<std::string> PanelTest::beeps, PanelTest::logs;
std::vector<UdEvent> PanelTest::sent;
std::optional<UdDevInfo> PanelTest::device;

namespace {

int Beep(const char* pattern)
{
    PanelTest::beeps.emplace_back(pattern);
    return 0;
}

const char* Log(const char* text)
{
    PanelTest::logs.emplace_back(text);
    return text;
}

int Send(UdEvent* ev)
{
    PanelTest::sent.push_back(*ev);
    return 0;
}

// Installed only when `device` holds a value, so dereferencing it here is valid.
int DeviceInfo(UdDevInfo* info)
{
    *info = *PanelTest::device;
    return 0;
}

}  // namespace

std::string TestConfig(const std::string& name)
{
    return std::string(QRV_TEST_CONFIGS) + "/" + name;
}

void WriteRenamed(const std::string& from, const std::string& to, const std::string& appName)
{
    std::string text = ReadFile(from);
    const size_t at = text.find("APPLICATION_NAME");
    const size_t end = text.find('\n', at);
    // Replaces from the token to the end of its line: `APPLICATION_NAME = "Old"` becomes
    // `APPLICATION_NAME = "New"`. Text before the token on that line stays. The file must contain
    // the token.
    text.replace(at, end - at, "APPLICATION_NAME = \"" + appName + "\"");
    WriteFile(to, text);
}

void PanelTest::SetUp()
{
    beeps.clear();
    logs.clear();
    sent.clear();
    device.reset();
    // Code that opens the default display reaches the test's server.
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("QRV_SYSROOT", root.path().c_str(), 1);
    fs::create_directories(SystemDir());
    // The shipped files are copied into the scratch root's system directory.
    for (const auto& e : fs::directory_iterator(QRV_SHIPPED_RC))
        fs::copy_file(e.path(), SystemDir() + "/" + e.path().filename().string());
}

void PanelTest::TearDown()
{
    // The panel stays until the process ends (see the header); only what
    // the test gave it goes.
    gui::SetServer(nullptr);
    // QRV_SYSROOT is removed here; DISPLAY stays set until SetUp sets it again.
    unsetenv("QRV_SYSROOT");
}

bool PanelTest::Start(std::vector<std::string> options)
{
    // The panel cannot be built twice in one process. This flag stays set even after a failed
    // start, so a process gets one attempt.
    static bool built = false;
    if (built) {
        ADD_FAILURE() << "one panel per process: a second Start in one test";
        return false;
    }
    built = true;
    // These objects are static so that the pointers given to the daemon code stay valid after
    // Start returns.
    static UdCtlFuncs funcs;
    // Reset to empty, so any hook not assigned below stays null.
    funcs = UdCtlFuncs{};
    funcs.beep = Beep;
    funcs.logMessage = Log;
    funcs.sendEvent = Send;
    if (device)
        funcs.getDeviceInfo = DeviceInfo;
    std::vector<std::string> words{"kinetroped"};
    words.insert(words.end(), options.begin(), options.end());
    static std::vector<std::string> kept;
    static std::vector<char*> argv;
    kept = words;
    argv.clear();
    // argv points into the strings of `kept`. Changing `kept` afterwards would leave argv
    // dangling. The list ends with a null pointer, as main's does.
    for (std::string& w : kept)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    static UdArgs args;
    args = {static_cast<int>(kept.size()), argv.data()};
    ParseCmdLine(&args);  // as the daemon does before it builds the panel
    // snprintf cuts a home path longer than the buffer.
    snprintf(daemonContext.homeDir, sizeof daemonContext.homeDir, "%s", home.path().c_str());
    // As daemon/main.cpp: the panel's table, the shaping record, the panel's
    // texts and small panel, the configuration for the device, the large
    // panel, the window.
    UdUiInstallHooks();
    ShapingStartup(funcs, daemonContext.options);
    if (UdUiOpen(&args, &info) != 0)
        return false;
    ConfigLoadForDevice();
    UdUiBuild();
    UdUiShow(&info);
    app = UdUi_data.appContext;
    shell = UdUi_data.shell;
    // X events take the daemon's road, which keeps the panel's state.
    gui::SetServer([](XtAppContext a, XtInputMask mask) {
        if (mask & XtIMXEvent)
            UdUiServiceRequest();
        else
            XtAppProcessEvent(a, mask);
    });
    // The panel's first events are handled before the test looks at it.
    gui::Settle(app);
    return true;
}

Widget PanelTest::W(const std::string& path)
{
    return gui::Find(shell, path);
}

Widget PanelTest::Labelled(const char* name, const std::string& label)
{
    return gui::FindLabelled(shell, name, label);
}

void PanelTest::Click(Widget w)
{
    // A failed assertion returns from Click only; the calling test continues unless it checks for
    // a fatal failure.
    ASSERT_TRUE(gui::Click(app, w));
}

bool PanelTest::Until(const std::function<bool()>& condition, Millis timeout)
{
    return gui::Pump(app, condition, timeout);
}

void PanelTest::Resize(int width, int height)
{
    XResizeWindow(UdUi_data.display, XtWindow(shell), static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The recorded size is stored per mode: index 1 in lpfk mode, 0 otherwise. Waiting for it
    // ensures the panel has seen the resize.
    const int side = shaping.lpfkMode ? 1 : 0;
    ASSERT_TRUE(Until([&] { return UdUi_data.smallSize[side][0] == width && UdUi_data.smallSize[side][1] == height; }));
    gui::Settle(app);
}

void PanelTest::PointAt(Widget w)
{
    ASSERT_TRUE(Until([&] { return gui::Viewable(w); }));
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    Position px = 0, py = 0;
    // Moves the pointer to the widget's centre, in root coordinates. XTest's screen -1 means the
    // pointer's current screen.
    XtTranslateCoords(w, static_cast<Position>(width / 2), static_cast<Position>(height / 2), &px, &py);
    XTestFakeMotionEvent(UdUi_data.display, -1, px, py, CurrentTime);
    gui::Settle(app);
}

void PanelTest::Shot(const std::string& name)
{
    gui::Settle(app);
    Dimension width = 0, height = 0;
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
    // Takes a region from 0,0 the size of the shell.
    Picture(name, width, height);  // the panel sits in the corner: no window manager moves it
}

void PanelTest::More()
{
    Click("*UiSmKtMore");
    // The large form counts as open once it is viewable.
    ASSERT_TRUE(Until([&] { return gui::Viewable(UdUi_data.bigForm); }));
}

void PanelTest::Choose(int index)
{
    Choose(gui::Find(UdUi_data.bigForm, "option_menu"), index);
}

Widget MenuItem(Widget menu, int index)
{
    Widget pulldown = nullptr;
    XtVaGetValues(menu, XmNsubMenuId, &pulldown, nullptr);
    WidgetList items = nullptr;
    Cardinal n = 0;
    if (pulldown)
        XtVaGetValues(pulldown, XmNchildren, &items, XmNnumChildren, &n, nullptr);
    // Returns null when there is no pulldown or the index is out of range.
    return index >= 0 && static_cast<Cardinal>(index) < n ? items[index] : nullptr;
}

// Twelve labels in each list, in order. The last two are the same in both.
const std::vector<std::string> kDefaultPrimary = {
    "Translations", "Rotations", "Dominant Axis", "Keep On Top", "Decrease Sensitivity", "Increase Sensitivity",
    "Panning", "Zooming", "Restore Defaults", "More / Less", "Shift", "Menu Toggle"};
const std::vector<std::string> kDefaultShifted = {"TX Only", "TY Only", "TZ Only", "RX Only", "RY Only", "RZ Only",
                                                  "Restore Defaults", "Rezero Kinetrope", "Keep On Top", "More",
                                                  "Shift", "Menu Toggle"};

void PanelTest::Choose(Widget menu, int index)
{
    // The option button is clicked first to post the pulldown, so the item can be clicked.
    Click(XmOptionButtonGadget(menu));
    Widget item = MenuItem(menu, index);
    ASSERT_NE(item, nullptr) << "no item " << index;
    Click(item);
}

void PanelTest::Type(const std::string& text)
{
    gui::Type(app, UdUi_data.display, text);
}

void PanelTest::SaveAs(const std::string& name, bool picture)
{
    Click(Labelled("UiKtApply", "Save"));
    Widget field = W("*UiSaveNameText");
    ASSERT_TRUE(Until([&] { return gui::Viewable(field); }));
    // As a window manager does for a new dialog: the keyboard goes to it,
    // and the dialog gives it to its name field.
    XSetInputFocus(UdUi_data.display, XtWindow(XtParent(W("*UiSaveDialog"))), RevertToParent, CurrentTime);
    // Sends one BackSpace per character in the field. That empties it when the insertion point is
    // at the end.
    for (size_t i = gui::Text(field).size(); i > 0; i--)
        gui::Key(app, UdUi_data.display, "BackSpace");
    Type(name);
    // Taken after typing and before OK, so the picture shows the filled-in dialog.
    if (picture)
        Picture("panel-save");
    Click("*UiSaveOKButton");
}

void PanelTest::UserConfig(const std::string& file)
{
    // A bare name is looked up among the test configurations; anything containing '/' is used as a
    // path. A file already there is overwritten.
    const fs::path from = file.find('/') == std::string::npos ? fs::path(TestConfig(file)) : fs::path(file);
    fs::create_directories(UserDir());
    fs::copy_file(from, fs::path(UserDir()) / from.filename(), fs::copy_options::overwrite_existing);
}

std::string PanelTest::Shown(const char* dialog)
{
    Widget w = XtNameToWidget(shell, (std::string("*") + dialog).c_str());
    // Empty when the dialog does not exist or is not managed.
    return w && XtIsManaged(w) ? gui::Message(w) : "";
}

void PanelTest::Picture(const std::string& name, int width, int height)
{
    gui::Settle(app);
    // Width 0 captures the whole screen.
    Screenshot(x.display(), name, 0, 0, width, height);
}

Position RootX(Widget w)
{
    Position x = 0, y = 0;
    // Translates the widget's top-left corner to root coordinates; RootY does the same.
    XtTranslateCoords(w, 0, 0, &x, &y);
    return x;
}

Position RootY(Widget w)
{
    Position x = 0, y = 0;
    XtTranslateCoords(w, 0, 0, &x, &y);
    return y;
}

void Hand(int right)
{
    UdEvent ev{};
    ev.kind = UD_EVENT_HANDEDNESS;
    ev.value = right;
    // Feeds the event straight into the UI filter, with `right` as its value.
    UdUiFilter(&ev);
}
