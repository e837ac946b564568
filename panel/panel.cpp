// SPDX-License-Identifier: MIT
// The control panel's start-up: the X toolkit inside the daemon's loop, the
// panel record, texts, fonts and colours, the small and the large panel.
#include "udui.h"

#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <X11/Shell.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "context.h"
#include "sysroot.h"
#include "uddev.h"
#include "udmodel.h"
#include "uidata.h"
#include "uikt.h"
#include "uilook.h"
#include "uioptions.h"
#include "uiresources.h"
#include "uism.h"

namespace {

// ---- the shell ----
constexpr int kWidth = 250, kHeight = 375;         // the small panel at start
constexpr int kBigWidth = 880, kBigHeight = 650;   // the large panel
constexpr int kDecorations = 44, kFunctions = 14;  // title bar, resize handles, minimise; resize, move, minimise
constexpr const char* kClass = "Ktroped_XCM";
constexpr const char* kIconName = "Kinetrope";

// Which button layout and device section the panel edits, by device type.
int DeviceClass(const UdCtlFuncs* funcs)
{
    if (!funcs || !funcs->getDeviceInfo)
        return TL_DEVICE_K520XTR;
    UdDevInfo info{};
    funcs->getDeviceInfo(&info);
    return UdDevModelOf(info).configClass;
}

// The panel record from scratch: flags at their defaults, then the options
// of the daemon's own command line.
void SetUpPanelRecord(const UdCtlFuncs* funcs)
{
    UdUi_Data& u = UdUi_data;
    ShapingReset();
    std::memset(&u, 0, sizeof u);
    UdUi_DefaultStrings();
    shaping.deviceClass = TL_DEVICE_K520XTR;
    const std::string install = qrv::SysPath(qrv::kInstallDir);
    snprintf(u.installDir, sizeof u.installDir, "%s", install.c_str());
    snprintf(u.systemConfigDir, sizeof u.systemConfigDir, "%s/Xdaemon/rc", install.c_str());
    TlInitConfigStructure(&shaping.config);
    UdUi_DefaultFlags();
    UdUi_ApplyDaemonOptions(daemonContext.options);
    if (funcs)
        shaping.ctlFunc = *funcs;
    u.smallSize[0][0] = u.smallSize[1][0] = kWidth;
    u.smallSize[0][1] = u.smallSize[1][1] = kHeight;
}

bool OpenToolkit(UdArgs* args)
{
    UdUi_Data& u = UdUi_data;
    XtToolkitInitialize();
    u.appContext = XtCreateApplicationContext();
    if (!u.appContext)
        return false;
    // No command-line options for the toolkit: the daemon parsed its own.
    static char name[] = "kinetroped";
    char* argv[] = {args && args->argc > 0 ? args->argv[0] : name, nullptr};
    int argc = 1;
    u.display = XtOpenDisplay(u.appContext, nullptr, name, kClass, nullptr, 0, &argc, argv);
    if (!u.display)
        return false;
    u.shell = XtVaAppCreateShell(name, kClass, applicationShellWidgetClass, u.display, XmNwidth, kWidth, XmNheight,
                                 kHeight, XmNiconic, True, XmNinitialState, IconicState, XmNmwmDecorations,
                                 kDecorations, XmNmwmFunctions, kFunctions, XmNiconName, kIconName, XmNdeleteResponse,
                                 XmDO_NOTHING, nullptr);
    return u.shell != nullptr;
}

// Everything but the window: the device class is asked only before the
// large panel, which depends on it (the daemon's reply may still be on the
// wire until then), the button colours and the device's own state after.
void BuildPanel(const UdCtlFuncs* funcs)
{
    UdUi_Data& u = UdUi_data;
    UdUi_loadStrings(u.display);
    uiAllocFonts(u.display);
    XtVaSetValues(u.shell, XmNtitle, UdUi_versionTitle(u.strings[TEXT_QRVTITLE]).c_str(), nullptr);
    initColors(u.display, DefaultColormap(u.display, DefaultScreen(u.display)));

    u.smallForm = XtVaCreateManagedWidget("small", xmFormWidgetClass, u.shell, XmNbackground, u.colors[1], nullptr);
    u.bigForm = XtVaCreateWidget("big", xmFormWidgetClass, u.shell, XmNbackground, u.colors[1], XmNwidth, kBigWidth,
                                 XmNheight, kBigHeight, nullptr);
    UiSmConstruct(u.smallForm);
    shaping.deviceClass = DeviceClass(funcs);
    UiKtConstruct(u.bigForm);

    u.panelMapped = 0;
    u.activeScreen = UI_SCREEN_SMALL;
    shaping.configModified = 0;
}

}  // namespace

int UdUiInit(const UdCtlFuncs* funcs, const int version[2], UdArgs* args, UdUiInfo* info)
{
    if (UdUiBuild(funcs, version, args, info) != 0)
        return 1;
    UdUiShow(info);
    return 0;
}

int UdUiBuild(const UdCtlFuncs* funcs, const int*, UdArgs* args, UdUiInfo* info)
{
    UdUiInstallHooks();
    SetUpPanelRecord(funcs);
    if (!OpenToolkit(args))
        return 1;
    UdUi_Data& u = UdUi_data;
    BuildPanel(funcs);
    info->display = u.display;
    info->appContext = u.appContext;
    info->panelWindow = 0;
    return 0;
}

void UdUiShow(UdUiInfo* info)
{
    UdUi_Data& u = UdUi_data;
    UiButton_SetButtonColors(12);
    UiSmKtUpdate();
    UiSmUpdate();
    if (u.guiEnabled) {
        XtRealizeWidget(u.shell);
        info->panelWindow = XtWindow(u.shell);
    }
    XtAddEventHandler(u.shell, VisibilityChangeMask, False, UdUi_VisibilityEventHandler, nullptr);
    XSync(u.display, False);
    while (XtAppPending(u.appContext))
        XtAppProcessEvent(u.appContext, XtIMAll);
    XtVaSetValues(u.shell, XmNwidth, kWidth, XmNheight, kHeight, nullptr);
    // The map event may have been served above: the window's own state
    // says whether it is on the screen (a window manager keeps it iconic).
    XWindowAttributes a;
    if (info->panelWindow && XGetWindowAttributes(u.display, info->panelWindow, &a))
        u.panelMapped = a.map_state == IsViewable;
}

XtAppContext UdUiAppContext()
{
    return UdUi_data.appContext;
}

Display* UdUiDisplay()
{
    return UdUi_data.display;
}

int UdUiServiceRequest()
{
    UdUi_Data& u = UdUi_data;
    XEvent ev;
    XtAppNextEvent(UdUiAppContext(), &ev);
    XtDispatchEvent(&ev);
    const Window shell = u.shell && XtIsRealized(u.shell) ? XtWindow(u.shell) : 0;
    switch (ev.type) {
    case UnmapNotify: {
        // A dialog or a child going away leaves the panel as it is: only the
        // shell's own state counts.
        XWindowAttributes a;
        if (shell && XGetWindowAttributes(u.display, shell, &a) && a.map_state == IsUnmapped)
            u.panelMapped = 0;
        break;
    }
    case MapNotify:
        if (ev.xmap.window == shell)
            u.panelMapped = 1;
        break;
    case ConfigureNotify:
        if (ev.xconfigure.window == shell && (u.activeScreen == UI_SCREEN_SMALL || u.activeScreen == UI_SCREEN_SMALL_LPFK)) {
            int* size = u.smallSize[u.activeScreen - UI_SCREEN_SMALL];
            size[0] = ev.xconfigure.width;
            size[1] = ev.xconfigure.height;
            UiSmUpdate();
        }
        break;
    default:
        break;
    }
    return 0;
}
