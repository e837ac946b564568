// SPDX-License-Identifier: MIT
#include "ktc_console.h"

#include <cstdio>
#include <cstring>

#include "ktc_control.h"
#include "ktc_paths.h"
#include "ktc_strings.h"
#include "ktc_udev.h"

namespace ktc {

namespace {

// Serves as both the message and the wait of the console front.
void ConsoleMessage(const std::string& text)
{
    printf("%s\n", text.c_str());
}

// Commands on the console are explicit requests: nothing is asked twice.
void ConsoleConfirm(PendingAction, const std::string& text)
{
    // No answer is read and the action is not redone. Console commands call with confirm 0, so
    // EnableKinetrope and Diagnostics never come here from the console.
    printf("%s\n", text.c_str());
}

// The run-time options of "enable": the option words of the list, and
// "-cf" with a configuration file.
void TakeOptions(int argc, char** argv, int from)
{
    // Flags and additional arguments from any earlier setting are cleared, so only the words of
    // this command line count.
    ktc.flags = {};
    ktc.addArgs.clear();
    for (int i = from; i < argc; i++) {
        bool known = false;
        for (size_t k = 0; k < kOptionList.size(); k++) {
            // A word matching an option sets its flag; repeating the word leaves the flag set.
            if (kOptionList[k] == argv[i]) {
                ktc.flags[k] = true;
                known = true;
            }
        }
        if (known)
            continue;
        // "-cf" consumes the next word as its file. A later "-cf" replaces an earlier one. A
        // trailing "-cf" with no file is reported as a bad argument. The file name itself is
        // checked later by MakeArgs.
        if (strcmp(argv[i], "-cf") == 0 && i + 1 < argc)
            ktc.addArgs = std::string("-cf ") + argv[++i];
        else
            printf("%s: %s\n", ktcStrings[KTC_BADARG].c_str(), argv[i]);
    }
}

}  // namespace

// Message and wait both just print; confirm prints too but asks nothing.
const Front kConsoleFront = {ConsoleMessage, ConsoleConfirm, ConsoleMessage};

std::optional<int> ParseCmdLine(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const std::string command = argv[1];
    // Set before any command, so every action run below reports on the console.
    ktc.front = &kConsoleFront;
    if (command == "disable") {
        bool wasEnabled = false;
        // Each command maps success to status 0 and failure to 1. `wasEnabled` is needed by the
        // call but unused here.
        return Control().disable(&wasEnabled) ? 0 : 1;
    }
    if (command == "udev" && argc == 3)
        return UdevCommand(argv[2], false);
    // "udev <port> --uinput" is taken unless the word is "-remove". "udev -remove --uinput"
    // matches neither test and yields nullopt.
    if (command == "udev" && argc == 4 && strcmp(argv[3], "--uinput") == 0 && strcmp(argv[2], "-remove") != 0)
        return UdevCommand(argv[2], true);
    if (command == "restart")
        return Control().restart() ? 0 : 1;
    if (command == "diagnostics" && argc >= 3)
        return Diagnostics(argv[2], 0) ? 0 : 1;
    // Form: "enable <mode> <port> [options]". Only the xcm modes read options, from argv[4] on;
    // the firmware mode ignores extra words.
    if (command == "enable" && argc >= 4) {
        const std::string mode = argv[2];
        if (mode == "xcm" || mode == "xcmlpfk") {
            TakeOptions(argc, argv, 4);
            return EnableKinetrope(argv[3], 0) == 0 ? 0 : 1;
        }
        if (mode == "firmware") {
            if (EnableDials(argv[3]) != 0)
                return 1;
            PrintFirmwareMessage();
            return 0;
        }
    }
    // Reached, for example, by "diagnostics" without a port or by an unknown mode.
    return std::nullopt;
}

int GetChoice(int fallback)
{
    char line[256];
    // At end of input or on a read error the fallback is returned, so a loop asking for a choice
    // still ends.
    if (!fgets(line, sizeof line, stdin))
        return fallback;
    int n = 0;
    // "abc" gives the fallback. " 2x" gives 2, because %d skips leading blanks and stops at the x.
    return sscanf(line, "%d", &n) == 1 ? n : fallback;
}

std::string GetSerialPort()
{
    for (;;) {
        printf("\nSelect a serial port for Kinetrope use:\n");
        printf("\t1. %s\n", ktcPorts[0].c_str());
        printf("\t2. %s\n", ktcPorts[1].c_str());
        printf("Enter the number of the serial port the Kinetrope is connected to [1]: ");
        fflush(stdout);
        // An empty line gives the fallback 1, which selects the first port. Any number other than
        // 1 or 2 asks again.
        int n = GetChoice(1);
        if (n == 1 || n == 2)
            return ktcPorts[static_cast<size_t>(n - 1)];
    }
}

void PrintFirmwareMessage()
{
    static const char* const kLines[] = {
        "THE KINETROPE ITSELF MUST BE RECONFIGURED TO WORK WITH Catia.  THIS RECONFIGUR-\n",
        "ATION ONLY HAS TO BE DONE WHEN CHANGING BETWEEN DIFFERENT APPLICATIONS. Hold\n",
        "in the Pick button (under the skin on the FAR side of the Kinetrope), while\n",
        "holding in the Pick button, press Kinetrope button 3.  Then release both\n",
        "buttons.  When you unplug the Kinetrope it will revert back to its former\n",
        "configuration. TO MAKE THE RECONFIGURATION PERMANENT (until you do this\n",
        "procedure again), hold in the Pick button and Press Kinetrope button 8.\n",
        "Then release both buttons. If you unplug the Kinetrope now, it will revert\n",
        "back to THIS configuration next time it is powered up.\n",
        "Press Enter when you have completed this reconfiguration ...\n",
    };
    for (const char* line : kLines)
        fputs(line, stdout);
    fflush(stdout);
    // Waits for Enter; the value read is ignored.
    GetChoice(0);
}

}  // namespace ktc
