// The control panel's entry points. The panel itself is not built yet: the
// daemon gets its toolkit context and display connection here, and no window.
#include "udui.h"

#include "uddev.h"
#include "uidata.h"
#include "uiktlogic.h"
#include "uioptions.h"
#include "uiktfiles.h"

#include <cstdio>
#include <cstring>

namespace {

XtAppContext appContext;
Display* display;
char helpFile[256];

// Which button layout and device section the panel edits, by device type.
int DeviceClass(const UdCtlFuncs* funcs)
{
    if (!funcs || !funcs->getDeviceInfo)
        return TL_DEVICE_K520XTR;
    UdDevInfo info{};
    funcs->getDeviceInfo(&info);
    return info.type == UD_TYPE_K210 ? TL_DEVICE_K210 : info.type == UD_TYPE_K310 ? TL_DEVICE_K310 : TL_DEVICE_K520XTR;
}

// The panel record and the configuration in force: the built-in default
// until configurations are read from files.
void SetUpPanelRecord(const UdCtlFuncs* funcs, UdArgs* args, const UdUiInfo* info)
{
    UdUi_Data& u = UdUi_data;
    TlFreeConfigStructure(&u.config);
    std::memset(&u, 0, sizeof u);
    UdUi_DefaultStrings();
    u.deviceClass = TL_DEVICE_K520XTR;
    TlInitConfigStructure(&u.config);
    UdUi_DefaultFlags();
    if (args)
        uiParseCommandArgs(args->argc, args->argv);
    snprintf(u.homeDir, sizeof u.homeDir, "%s", info->homeDir);
    if (funcs)
        u.ctlFunc = *funcs;
    u.deviceClass = DeviceClass(funcs);
    UiKtLoadStartupConfig();
    u.shiftState = UiKtMap_CheckForMappedNum(&u.config, u.deviceClass, 28) ? 0 : 3;
    u.activeScreen = UI_SCREEN_SMALL;
}

}  // namespace

int UdUiInit(const UdCtlFuncs* funcs, const int*, UdArgs* args, UdUiInfo* info)
{
    SetUpPanelRecord(funcs, args, info);
    XtToolkitInitialize();
    appContext = XtCreateApplicationContext();
    if (!appContext)
        return 1;
    // No command-line options for the toolkit: the daemon parsed its own.
    char name[] = "kinetroped";
    char* argv[] = {args && args->argc > 0 ? args->argv[0] : name, nullptr};
    int argc = 1;
    display = XtOpenDisplay(appContext, nullptr, name, "Ktroped_XCM", nullptr, 0, &argc, argv);
    if (!display)
        return 1;
    info->display = display;
    info->appContext = appContext;
    info->panelWindow = 0;
    return 0;
}

void SetHelpFile(const char* path)
{
    size_t n = strlen(path);
    if (n < 1 || n > 254) {
        fprintf(stderr, "Invalid name for help file.\n");
        return;
    }
    std::memcpy(helpFile, path, n + 1);
}

XtAppContext UdUiAppContext()
{
    return appContext;
}

Display* UdUiDisplay()
{
    return display;
}
