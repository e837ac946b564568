// SPDX-License-Identifier: MIT
// kinetroped: the Kinetrope device daemon.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "context.h"
#include "evdevout.h"
#include "cmdline.h"
#include "configmodel.h"
#include "journal.h"
#include "mainloop.h"
#include "notify.h"
#include "startup.h"
#include "trans.h"
#include "udcom.h"
#include "udctl.h"
#include "uihooks.h"
#include "uifilter.h"
#include "xchecks.h"

namespace {

UdCtlFuncs ctlFuncs;
UdUiInfo uiInfo;
UdEvent startEvent;

void SetDisplayEnvironment(const char* name)
{
    static char entry[300];  // putenv keeps the buffer
    snprintf(entry, sizeof entry, "DISPLAY=%s", name);
    putenv(entry);
}

}  // namespace

int main(int argc, char** argv)
{
    if (getppid() == 1) {
        if (argc == 1) {
            UdSleep(30000);  // an empty inittab entry: init respawns it anyway
            return 0;
        }
        udCtlData.startedByInit = 1;
    }
    udCtlData.logToFile = udCtlData.startedByInit;
    // Started by a service manager into its journal: every line goes there,
    // errors included, instead of /tmp.
    if (StderrIsJournal()) {
        UdCtlLogToJournal(true);
        udCtlData.errorsEnabled = 1;
    }

    // The core reaches the panel through its table, from the option scan on.
    UdUiInstallHooks();
    InitSignalHandler();
    devInfo.tryFamilyA = 1;
    devInfo.fd = -1;
    snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "/dev/kinetrope");

    UdArgs args{argc, argv};
    UdCtlInit(&args, &ctlFuncs);
    UdDevInit(&ctlFuncs, nullptr, &daemonContext.options.device);
    EvdevKeepUinput();  // while still root, if root: the start-up may give it up

    if (udCtlData.startedByInit == 1)
        InittabStartup();
    else
        CommandLineStartup();
    UdCtlLogf("UdCtl: Home directory: %s", daemonContext.homeDir);

    SetDisplayEnvironment(daemonContext.displayName);

    // The panel is built while the device's reply is on the wire, and shown
    // only once the device is known. Its texts come first: the configuration
    // model uses them; the configuration is loaded as soon as the device has
    // named its family, and the large panel is built from it.
    UdCtlFuncs buildFuncs = ctlFuncs;
    buildFuncs.getDeviceInfo = StartupDeviceInfo;
    ShapingStartup(buildFuncs, daemonContext.options);
    const int built = UdUiOpen(&args, &uiInfo);
    if (built == 0) {
        ConfigLoadForDevice();
        UdUiBuild();
    }
    FinishDeviceDetection();
    if (built == 0)
        UdUiShow(&uiInfo);
    CloseTrialConnection();
    if (built != 0 || !uiInfo.display)  // the display went away between the check and the panel's own connection
        UdCtlFatal(1, nullptr, "No connection to Xserver %s - aborting", daemonContext.displayName);

    startEvent.kind = UD_EVENT_HANDEDNESS;
    startEvent.value = devInfo.rightHanded;
    UdUiFilter(&startEvent);

    udCtlData.display = uiInfo.display;
    udCtlData.panelWindow = uiInfo.panelWindow;
    CheckDaemon();

    int word = 0;
    const int xfd = UdTransInitXcm(&ctlFuncs, nullptr, &args, &uiInfo, &word);
    UdTransInitKey(&ctlFuncs, nullptr, nullptr, &uiInfo);
    UdTransInitLpfk();
    if (udCtlData.dialMode == 1)
        UdTransInitDial();

    if (daemonContext.options.requireKnownWM && WindowManagerIsRunning(udCtlData.display) == WM_NONE) {
        UdCtlLogMessage("Can't find a known window manager, exiting");
        exit(-1);
    }
    // A port waited for has had its status said; the device beeps once it
    // is found.
    if (!daemonContext.options.demoMode && !PortAwaited())
        UdCtlBeep("CcCc");

    if (daemonContext.options.demoMode)
        NotifyDemo();
    else if (!PortAwaited())
        NotifyServing(devInfo.model, devInfo.devicePath);
    // The configuration in force is loaded by now: it gives the ranges.
    if (!daemonContext.options.demoMode)
        EvdevDeviceFound(devInfo);
    RunMainLoop(&uiInfo, xfd);
}
