// The panel's side of what the button processing asks: each reaches the
// screen module concerned, and does nothing before the panel is built.
#include "uihooks.h"

#include <cstdint>

#include "uidata.h"
#include "uikt.h"
#include "uiktgen.h"
#include "uilpfk.h"
#include "uism.h"

namespace {

bool Built()
{
    return UdUi_data.shell != nullptr;
}

bool OnScreen()
{
    return Built() && XtIsRealized(UdUi_data.shell);
}

}  // namespace

void UiHookTooltip(const char* text)
{
    if (!Built())
        return;
    UiKtGen_ShowTooltip(text);
    UiSm_ShowTooltip(text);
    UiLpfk_ShowTooltip(text);
    XFlush(UdUi_data.display);
}

void UiHookSetMode(int mode)
{
    UdUi_Data& u = UdUi_data;
    if (!Built())
        return;
    if (mode == 0) {
        if (OnScreen())
            XIconifyWindow(u.display, XtWindow(u.shell), XScreenNumberOfScreen(XtScreen(u.shell)));
    } else if (mode == -1) {
        XtRealizeWidget(u.shell);
        XtMapWidget(u.shell);
    }
    XFlush(u.display);
}

void UiHookRaise()
{
    if (OnScreen())
        XRaiseWindow(UdUi_data.display, XtWindow(UdUi_data.shell));
}

void UiHookMoreLess()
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

void UiHookSaveDialog()
{
    if (Built())
        UiKt_SaveCB(nullptr, nullptr, nullptr);
}

void UiHookModeSwitch()
{
    // The other side, as if its mode toggle had been chosen; the small
    // panel decides whether that side can be had.
    if (Built())
        UiSm_ChangeModeCB(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(!UdUi_data.lpfkMode)), nullptr);
}
