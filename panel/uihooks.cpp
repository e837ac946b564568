// SPDX-License-Identifier: MIT
// The panel's side of what the daemon core asks of it: each entry reaches
// the screen module concerned, and does nothing before the panel is built.
#include <cstdint>

#include "udui.h"
#include "uidata.h"
#include "uidebug.h"
#include "uidialogs.h"
#include "uikt.h"
#include "uiktgen.h"
#include "uiktconfig.h"
#include "uilook.h"
#include "uilpfk.h"
#include "uism.h"
#include "uitooltip.h"
#include "uiwindow.h"

namespace {

bool Built()
{
    return UdUi_data.shell != nullptr;
}

bool OnScreen()
{
    return Built() && XtIsRealized(UdUi_data.shell);
}

int ServiceRequest(XtAppContext)
{
    return UdUiServiceRequest();
}

// UdUiSetMode's window work: iconify (0) or show (-1, when the panel is
// enabled), and what the panel knows of it.
void SetMode(int mode)
{
    UdUi_Data& u = UdUi_data;
    if (mode == -1 && u.guiEnabled != 1)
        return;
    if (Built()) {
        if (mode == 0) {
            if (OnScreen())
                XIconifyWindow(u.display, XtWindow(u.shell), XScreenNumberOfScreen(XtScreen(u.shell)));
        } else {
            XtRealizeWidget(u.shell);
            XtMapWidget(u.shell);
        }
        XFlush(u.display);
    }
    u.panelMapped = mode == -1 ? 1 : 0;
}

int PanelMapped()
{
    return UdUi_data.panelMapped;
}

void MoreLess()
{
    if (!Built())
        return;
    if (UdUi_data.activeScreen == UI_SCREEN_SMALL)
        UiSmKt_MoreCB(nullptr, nullptr, nullptr);
    else if (UdUi_data.activeScreen == UI_SCREEN_SMALL_LPFK)
        UiSmLpfk_MoreCB(nullptr, nullptr, nullptr);
    else
        UiKt_LessCB(nullptr, nullptr, nullptr);
}

void SaveDialog()
{
    if (Built())
        UiKt_SaveCB(nullptr, nullptr, nullptr);
}

void ModeSwitch()
{
    // The other side, as if its mode toggle had been chosen; the small
    // panel decides whether that side can be had.
    if (Built())
        UiSm_ChangeModeCB(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(!shaping.lpfkMode)), nullptr);
}

void Flush()
{
    if (UdUi_data.display)
        XFlush(UdUi_data.display);
}

const char* Text(int n)
{
    return UdUi_data.strings[n];
}

}  // namespace

void UdUiInstallHooks()
{
    uiHooks = UiHooks{
        .serviceRequest = ServiceRequest,
        .updateActiveScreen = UdUi_UpdateActiveScreen,
        .tooltip = UiShowTooltip,
        .setMode = SetMode,
        .panelMapped = PanelMapped,
        .raise = UiRaisePanel,
        .moreLess = MoreLess,
        .saveDialog = SaveDialog,
        .modeSwitch = ModeSwitch,
        .restoreDefaults = UiKt_RestoreDefsCB,
        .showMessage = [](int text) { UiShowMessage(text); },
        .lpfkButton = UiLpfk_ButtonToLpfk,
        .lpfkLights = UiLpfk_SetLights,
        .logError = UiDebugLogError,
        .flush = Flush,
        .text = Text,
    };
}
