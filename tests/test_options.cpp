// SPDX-License-Identifier: MIT
// The daemon's command line read once, into the daemon context's options,
// and the panel's flags set from them; a configuration's COMMAND_LINE sets
// only the panel's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmdline.h"
#include "context.h"
#include "udctl.h"
#include "uidata.h"
#include "uioptions.h"

namespace {

// What the command line said, in words ("" for nothing).
std::string Daemon(const DaemonOptions& o)
{
    std::string s;
    auto word = [&](bool on, const std::string& w) {
        if (on)
            s += (s.empty() ? "" : " ") + w;
    };
    word(o.demoMode, "demo");
    word(o.debug, "debug");
    word(o.hand == ForcedHand::left, "left");
    word(o.hand == ForcedHand::right, "right");
    word(o.noPanel, "nb");
    word(o.noBeep, "nobeep");
    word(o.noCustom, "nocustom");
    word(o.catia, "catia");
    word(o.noLpfkLabels, "nolpfklabels");
    word(o.noLpfkLights, "nolpfklights");
    word(o.version5, "V5");
    word(o.testMode, "t");
    word(o.device.noRezero, "norezero");
    word(o.device.linearCurve, "curve245");
    word(o.evdev, "evdev");
    word(o.evdevScroll, "evdev-scroll");
    word(o.configName, std::string("cf=") + (o.configName ? o.configName : ""));
    word(o.helpFile, std::string("hf=") + (o.helpFile ? o.helpFile : ""));
    return s;
}

// The panel's flags that differ from their defaults, in words.
std::string Panel()
{
    const UdUi_Data& u = UdUi_data;
    std::string s;
    auto word = [&](bool on, const std::string& w) {
        if (on)
            s += (s.empty() ? "" : " ") + w;
    };
    word(u.showDemoTab, "demo-tab");
    word(u.debugMode, "debug-tab");
    word(UdUiSetOrientation && !shaping.rightHanded, "left-fixed");
    word(UdUiSetOrientation && shaping.rightHanded, "right-fixed");
    word(!u.guiEnabled, "no-gui");
    word(!shaping.beepEnabled, "no-beep");
    word(!u.customEnabled, "no-custom");
    word(u.catiaMode, "catia");
    word(!u.lpfkLabelsEnabled, "no-labels");
    word(!u.lpfkLightsEnabled, "no-lights");
    word(shaping.config.appName[0], std::string("app=") + shaping.config.appName);
    return s;
}

struct OptionsTest : ::testing::Test {
    UdCtlData savedCtl = udCtlData;
    UdDevInfo savedDev = devInfo;
    DaemonOptions savedOptions = daemonContext.options;

    void SetUp() override { Fresh(); }
    void TearDown() override
    {
        udCtlData = savedCtl;
        devInfo = savedDev;
        daemonContext.options = savedOptions;
    }
    static void Fresh()
    {
        daemonContext.options = {};
        ShapingReset();
        std::memset(&UdUi_data, 0, sizeof UdUi_data);
        UdUi_InitFlags();
        UdUiSetOrientation = 0;
    }
    // The daemon's start: its option scan, then the panel's record. The
    // options point into the arguments, which live as long as the test.
    std::vector<std::string> words;
    void Start(std::vector<std::string> argv_)
    {
        words = std::move(argv_);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        UdArgs args{static_cast<int>(words.size()), argv.data()};
        ParseCmdLine(&args);
        UdUi_ApplyDaemonOptions(daemonContext.options);
    }
};

// Each option is its own argument: a value that holds an option's name (or
// a program installed under such a name) switches nothing on, as the panel's
// substring scan of the joined arguments once did.
TEST_F(OptionsTest, CommandLineToOptionsAndPanelFlags)
{
    struct Case {
        std::vector<std::string> argv;
        const char* daemon;
        const char* panel;
    } cases[] = {
        {{"kinetroped"}, "", ""},
        {{"kinetroped", "-cf", "my-demo.rc"}, "cf=my-demo.rc", "app=my-demo.rc"},
        {{"kinetroped", "-d", "/dev/tty-left"}, "", ""},
        {{"kinetroped", "-hf", "/doc/-nobeep-nb.txt"}, "hf=/doc/-nobeep-nb.txt", ""},
        {{"kinetroped", "-cf", "-nb"}, "cf=-nb", "app=-nb"},
        {{"/opt/kt-demo-dial/kinetroped"}, "", ""},
        {{"kinetroped", "-cf", "first.rc", "-cf", "second.rc"}, "cf=first.rc", "app=first.rc"},
        {{"kinetroped", "-demo"}, "demo", "demo-tab no-beep"},
        {{"kinetroped", "-debug"}, "debug", "debug-tab"},
        {{"kinetroped", "-left"}, "left", "left-fixed"},
        {{"kinetroped", "-right", "-left"}, "right", "right-fixed"},
        {{"kinetroped", "-left", "-right"}, "right", "right-fixed"},
        {{"kinetroped", "-soft5080", "-dial", "-nocustom", "-nolpfklabels", "-nolpfklights", "-nobeep"},
         "nb nobeep nocustom catia nolpfklabels nolpfklights", "no-gui no-beep no-custom catia no-labels no-lights"},
        {{"kinetroped", "-nb", "-CATIA"}, "nb catia", "no-gui catia"},
        {{"kinetroped", "-norezero", "-curve245", "-V5", "-t"}, "V5 t norezero curve245", ""},
    };
    for (const Case& c : cases) {
        Fresh();
        Start(c.argv);
        std::string line;
        for (const std::string& w : c.argv)
            line += w + " ";
        EXPECT_EQ(Daemon(daemonContext.options), c.daemon) << line;
        EXPECT_EQ(Panel(), c.panel) << line;
    }
    EXPECT_STREQ(devInfo.devicePath, "/dev/tty-left");
}

// A configuration's COMMAND_LINE keeps its substring scan for the panel,
// but the daemon's options are the command line's alone: "-demo" there shows
// the Demo tab and silences the beep, and the daemon still reads its device.
TEST_F(OptionsTest, ConfigurationCommandLineLeavesTheDaemonsOptions)
{
    Start({"kinetroped", "-nobeep"});
    UdUi_InitFlags();  // as a configuration is loaded
    UdUi_ParseCommandArgs("kinetroped -demo -left -cf x.rc");
    EXPECT_EQ(Panel(), "demo-tab left-fixed no-beep app=x.rc");
    EXPECT_EQ(Daemon(daemonContext.options), "nobeep");
}

// The evdev options are words of their own: the daemon's exact scan never
// takes them for "-e" or "-E" or each other, and the panel's substring scan
// of a COMMAND_LINE finds none of its options in them.
TEST_F(OptionsTest, EvdevOptionsAreNoOtherOption)
{
    struct Case {
        std::vector<std::string> argv;
        const char* daemon;
    } cases[] = {
        {{"kinetroped", "-evdev"}, "evdev"},
        {{"kinetroped", "-evdev-scroll"}, "evdev-scroll"},
        {{"kinetroped", "-evdev", "-evdev-scroll"}, "evdev evdev-scroll"},
        {{"kinetroped", "-e", "-E"}, ""},
    };
    for (const Case& k : cases) {
        Fresh();
        udCtlData.errorsEnabled = udCtlData.logToFile = 0;
        Start(k.argv);
        EXPECT_EQ(Daemon(daemonContext.options), k.daemon) << k.argv.back();
        EXPECT_EQ(Panel(), "") << k.argv.back();
        const bool errorOption = k.argv.back().size() == 2;
        EXPECT_EQ(udCtlData.errorsEnabled, errorOption ? 1 : 0) << k.argv.back();
        EXPECT_EQ(udCtlData.logToFile, errorOption ? 1 : 0) << k.argv.back();
    }
    Fresh();
    UdUi_ParseCommandArgs("kinetroped -evdev -evdev-scroll -d /dev/kinetrope");
    EXPECT_EQ(Panel(), "");
    EXPECT_EQ(Daemon(daemonContext.options), "");
    udCtlData.logToFile = 0;  // the refusal on standard error
    EXPECT_EXIT(Start({"kinetroped", "-evdev-scrolling"}), ::testing::ExitedWithCode(255), "Invalid arguement");
}

TEST(Options, ScanAndConfigurationName)
{
    UdUi_InitFlags();
    const DaemonOptions saved = daemonContext.options;
    char a0[] = "kinetroped", a1[] = "-nb", a2[] = "-cf", a3[] = "MyApp", a4[] = "-CATIA";
    char* argv[] = {a0, a1, a2, a3, a4};
    UdArgs args{5, argv};
    ParseCmdLine(&args);
    UdUi_ApplyDaemonOptions(daemonContext.options);
    daemonContext.options = saved;
    EXPECT_EQ(UdUi_data.guiEnabled, 0);
    EXPECT_EQ(UdUi_data.catiaMode, 1);
    EXPECT_STREQ(shaping.config.appName, "MyApp");
    EXPECT_EQ(FindSubstring("b", "abc"), 1);
    EXPECT_EQ(FindSubstring("x", "abc"), -1);
}

}  // namespace
