// SPDX-License-Identifier: MIT
#include "cmdline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "context.h"
#include "udctl.h"

namespace {

// One described option: its spelling as printed and up to two lines of text. A line left out of
// the initializer is a null pointer, which the printing loop skips.
struct OptionHelp {
    const char* option;
    const char* lines[2];
};

// The described options in the order they are printed. "-D <display>" has no text, so only its
// spelling appears. The synopsis printed before this table is a separate string, so an option
// added here must be added there too.
constexpr OptionHelp kHelp[] = {
    {"-CATIA, -dial",
     {"Enables CATIA specific options.  In particular, it adds the \"Rotate ",
      "About Line Segment\" checkbox to the Qorvane General tab."}},
    {"-cf <file> ",
     {"Specifies a default mapping file to load.  ", "Example: /etc/Qorvane/kinetroped -d /dev/ttyd1 -cf qrvrc.res."}},
    {"-curve245 ",
     {"Forces the use of linear interpolation instead of the default cubic. ", "(Kinetrope K520 only)"}},
    {"-d <tty> ", {"Specify the serial port.  Example: /etc/Qorvane/kinetroped -d /dev/ttyd1"}},
    {"-debug ", {"Enable debug messaging (if started from /etc/inittab, creates a file in /tmp)"}},
    {"-demo ", {"Loads the Qorvane GUI without a Kinetrope connected to the system."}},
    {"-D <display>", {}},
    {"-E ", {"Log Qorvane messages to a file (/tmp/ktrope.txt or /tmp/ktrope.user)."}},
    {"-evdev ",
     {"Also gives the Kinetrope to every application as an evdev joystick (six axes, the buttons) ",
      "through /dev/uinput, on X and Wayland alike."}},
    {"-evdev-scroll ",
     {"Also makes an evdev scroll wheel through /dev/uinput: forward and backward scroll up and ",
      "down, left and right scroll sideways."}},
    {"-help ", {"displays command-line usage"}},
    {"-hf <filename> ", {"Specify the helpfile to associate with the GUI help button -hf qorvane.txt"}},
    {"-left ", {"Forces GUI to display button mappings in left-handed mode."}},
    {"-multidaemon ", {"Enables the use of multiple instances of Qorvane."}},
    {"-nb ", {"Disables the Qorvane GUI window."}},
    {"-nobeep ", {"Disables the Kinetrope beep (only affects non application specific [-AP] commands)."}},
    {"-nocustom ", {"Disables the custom mapping function of the Qorvane GUI."}},
    {"-right ", {"Forces GUI to display button mappings in right-handed mode."}},
    {"-t", {"The test mode prints packets that are sent to the application."}},
    {"-V5 ", {"Use deprecated version 5.x protocol."}},
    {"-version, -v, --version ", {"Displays the daemon version and build numbers."}},
};

void SetDevicePath(const char* tty)
{
    // A path beginning with '/' is used as given; any other value is taken as a name under /dev,
    // so "ttyd1" becomes "/dev/ttyd1". snprintf cuts a longer value to the field's size.
    if (tty[0] == '/')
        snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "%s", tty);
    else
        snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "/dev/%s", tty);
}

[[noreturn]] void InvalidArgument(const char* arg)
{
    // Sets errorsEnabled, the flag that -e and -E also set, before the message is reported. The
    // daemon then ends with status -1, which a parent sees as 255.
    udCtlData.errorsEnabled = 1;
    UdCtlErrorf("Invalid arguement %s, exiting", arg);
    exit(-1);
}

}  // namespace

void ShowUsage(const char* program)
{
    // The one-line synopsis of every spelling. The loop after it prints the kHelp descriptions,
    // each text line indented one tab deeper than its option.
    printf("usage: %s -bN <string> -CATIA, -dial -cf <file> -curve245 \n\t -d <tty> -debug -demo -D <display> -e -E "
           "-evdev -evdev-scroll -enable11 -GL -help\n\t -hf <filename> -left -local -map10 -multidaemon -nb, -soft5080 \n\t -nobeep "
           "-nocache -nocustom -nolpfklabels -nolpfklights -norezero \n\t --oldold -right -t -ug -V5 -version, -v, "
           "--version \n\n",
           program);
    printf("\tDescription of major options:\n");
    for (const OptionHelp& h : kHelp) {
        printf("\t%s\n", h.option);
        // The second line is null for options with a single line of text, and both lines are null
        // for "-D <display>".
        for (const char* line : h.lines)
            if (line)
                printf("\t\t%s\n", line);
    }
}

namespace {

// The options that only switch something on; each is known by its exact
// argument, never as a part of another one (a value such as "-cf my-demo.rc"
// holds no "-demo").
bool SwitchOption(std::string_view arg, DaemonOptions& o)
{
    // -soft5080 is a second spelling of -nb.
    if (arg == "-nb" || arg == "-soft5080")
        o.noPanel = true;
    else if (arg == "-right")
        o.hand = ForcedHand::right;
    else if (arg == "-left")
        o.hand = o.hand == ForcedHand::right ? ForcedHand::right : ForcedHand::left;  // with both, right
    else if (arg == "-CATIA" || arg == "-dial")
        o.catia = true;
    else if (arg == "-nocustom")
        o.noCustom = true;
    else if (arg == "-nobeep")
        o.noBeep = true;
    else if (arg == "-nolpfklabels")
        o.noLpfkLabels = true;
    else if (arg == "-nolpfklights")
        o.noLpfkLights = true;
    else if (arg == "-norezero")
        o.device.noRezero = true;
    else if (arg == "-curve245")
        o.device.linearCurve = true;
    else if (arg == "-V5")
        o.version5 = true;
    else if (arg == "-evdev")
        o.evdev = true;
    else if (arg == "-evdev-scroll")
        o.evdevScroll = true;
    else
        return false;
    // Only reached when one of the branches above matched.
    return true;
}

}  // namespace

void ParseCmdLine(UdArgs* args)
{
    DaemonOptions& o = daemonContext.options;
    const int argc = args->argc;
    char** argv = args->argv;
    // The loop starts at 1 to skip the program name. An option that takes a value consumes argv[i
    // + 1] by advancing i, so that value is never parsed as an option.
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        // Whether a value can follow. With argc 3 and i 2, hasValue is false.
        const bool hasValue = i + 1 < argc;
        if (arg == "-demo") {
            o.demoMode = true;
        } else if (arg == "-require_supported_wm") {
            o.requireKnownWM = true;
        } else if (arg == "-ug") {
            o.unigraphics = true;
        } else if (arg == "-hf") {
            // Unlike -d and -r, whose missing value sends them on to InvalidArgument, -hf given as
            // the last argument just ends the loop without an error.
            if (!hasValue)
                break;
            o.helpFile = argv[++i];
        } else if (arg == "-d" && hasValue) {
            // Only the option is blanked; the value that follows stays in the vector and is read
            // on the next line.
            argv[i][0] = '\0';  // the vector shows the option blanked, as it always has
            SetDevicePath(argv[++i]);
        } else if (arg == "-GL") {
            // sendToFocusLocked is set together with sendToFocus.
            udCtlData.sendToFocus = 1;
            udCtlData.sendToFocusLocked = 1;
        } else if (arg == "-nocache") {
            // cacheChangeable is cleared as well as cacheEnabled.
            udCtlData.cacheEnabled = 0;
            udCtlData.cacheChangeable = 0;
        } else if (arg == "-debug") {
            o.debug = true;
        } else if (arg == "-e") {
            udCtlData.errorsEnabled = 1;
        } else if (arg == "-E") {
            // -E implies -e.
            udCtlData.logToFile = 1;
            udCtlData.errorsEnabled = 1;
        } else if (arg == "-t") {
            o.testMode = true;
        } else if (arg == "-r" && hasValue) {
            (void)atoi(argv[++i]);  // accepted for old inittab entries; not used
        } else if (arg == "-version" || arg == "-v" || arg == "--version") {
            printf("Qorvane Version %d.%d.%d build %d\n", kVersionMajor, kVersionMinor, kVersionRelease,
                   kVersionBuild);
            // Exits at once, so later arguments are never checked; -help below does the same.
            exit(0);
        } else if (arg == "-local") {
            udCtlData.startedByInit = 0;
        } else if (arg == "-multidaemon") {
            o.multiDaemon = true;
        } else if (arg == "-help" || arg == "--help") {
            ShowUsage(argv[0]);
            exit(0);
        } else if (arg == "--oldold") {
            devInfo.tryFamilyA = 1;
        } else if (SwitchOption(arg, o)) {
            // noted in the record
        } else if (arg == "-cf") {
            // Only the first -cf is kept: "-cf a -cf b" keeps "a". Every value is still consumed,
            // so "b" is not mistaken for an option. A -cf given last consumes nothing, and the
            // loop ends normally.
            if (hasValue && !o.configName)
                o.configName = argv[i + 1];  // the first one named, as ever
            if (hasValue)
                i++;
        } else {
            // Also reached by a value given to an option that takes none, such as "-t 3", where
            // "3" is parsed as an argument of its own.
            InvalidArgument(argv[i]);
        }
    }
}
