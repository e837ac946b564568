// SPDX-License-Identifier: MIT
// LPFK keys: from the grids' keys and, while the LPFK side is in use, from
// the device's buttons 1 to 6 on the current page, sent as LPFK events;
// buttons A and C turn the pages.
#include "uilpfk.h"

#include <cstdint>
#include <string>

#include "uddev.h"
#include "uibuild.h"
#include "uidata.h"
#include "udui.h"
#include "uilpfklabels.h"
#include "uism.h"
#include "uiwindow.h"

namespace {

constexpr int kPages = 6;
constexpr int kPageUpButton = 10, kPageDownButton = 12;  // A and C

}  // namespace

int UiLpfk_KeyOfButton(int b, int page)
{
    if (b < 1 || b > 6 || page < 0 || page >= kPages)
        return 0;
    const bool middle = b >= 2 && b <= 5;  // the short first and last rows have four keys
    if (page == 0)
        return middle ? b - 1 : 0;
    if (page == kPages - 1)
        return middle ? b + 27 : 0;
    return b + (page - 1) * 6 + 4;
}

void UiLpfk_SendKey(int key)
{
    UdUi_Data& u = UdUi_data;
    if (shaping.ctlFunc.sendEvent) {
        UdEvent ev{};
        ev.kind = UD_EVENT_LPFK;
        ev.value = key;
        shaping.ctlFunc.sendEvent(&ev);
    }
    if (u.lpfkLightsEnabled)
        UiLpfk_SetLights();
}

void UiLpfk_PageUp()
{
    int& page = shaping.lpfkPage;
    page = page == 0 ? kPages - 1 : page - 1;
    UdUi_UpdateActiveScreen();
}

void UiLpfk_PageDown()
{
    int& page = shaping.lpfkPage;
    page = page == kPages - 1 ? 0 : page + 1;
    UdUi_UpdateActiveScreen();
}

void UiLpfk_ButtonToLpfk(int b, int press)
{
    if (press) {
        if (b == kPageUpButton)
            UiLpfk_PageUp();
        else if (b == kPageDownButton)
            UiLpfk_PageDown();
        else if (const int key = UiLpfk_KeyOfButton(b, shaping.lpfkPage))
            UiLpfk_SendKey(key);
    }
    UiRaisePanel();
    if (UdUi_data.display)
        XFlush(UdUi_data.display);
}

// The keyboard's lights: nothing in this panel lights them.
void UiLpfk_SetLights() {}

void UiLpfk_LpfkButtonCB(Widget, XtPointer index, XtPointer)
{
    UiLpfk_SendKey(UiFromData(index) + 1);
}

void UiLpfk_ButtonEH(Widget, XtPointer index, XEvent* event, Boolean*)
{
    if (!UdUi_data.lpfkLabelsEnabled)
        return;
    if (event->type == EnterNotify) {
        const std::string label = UiLpfk_KeyLabel(&shaping.config, UiFromData(index));
        UiSm_ShowTooltip(label.c_str());
        UiLpfk_ShowTooltip(label.c_str());
    } else if (event->type == LeaveNotify) {
        UiSm_RestTooltip();
        UiLpfk_ShowTooltip(" ");
    }
}

void UdUiLlpfkLab_RestoreDef()
{
    UiLpfk_RestoreDefaultPalette(&shaping.config);
    // The Labels screen shows the new labels on its next update.
    UdUi_data.screenSync[UI_SCREEN_LPFK_LABELS] = -1;
}
