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

// The panel record from scratch: flags at their defaults, then the options
// of the daemon's own command line. The shaping record is the core's
// (ShapingStartup), set up before.
void SetUpPanelRecord()
{
    UdUi_Data& u = UdUi_data;
    std::memset(&u, 0, sizeof u);
    UdUi_DefaultStrings();
    const std::string install = qrv::SysPath(qrv::kInstallDir);
    snprintf(u.installDir, sizeof u.installDir, "%s", install.c_str());
    UdUi_DefaultPanelFlags();
    UdUi_PanelFlagsFromOptions(daemonContext.options);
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

// What needs no configuration: texts, fonts, colours, the small panel.
void BuildSmallPanel()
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
}

}  // namespace

int UdUiOpen(UdArgs* args, UdUiInfo* info)
{
    SetUpPanelRecord();
    if (!OpenToolkit(args))
        return 1;
    UdUi_Data& u = UdUi_data;
    BuildSmallPanel();
    info->display = u.display;
    info->appContext = u.appContext;
    info->panelWindow = 0;
    return 0;
}

void UdUiBuild()
{
    // The configuration's own options for the panel, as the core read them
    // with it at start-up.
    if (shaping.config.commandLine)
        UdUi_PanelFlagsFromConfig(shaping.config.commandLine);
    UdUi_Data& u = UdUi_data;
    UiKtConstruct(u.bigForm);
    u.panelMapped = 0;
    u.activeScreen = UI_SCREEN_SMALL;
    shaping.configModified = 0;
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
