// SPDX-License-Identifier: MIT
// The panel table that does nothing: the daemon core without a panel.
#include "uihooks.h"

#include "configdefault.h"
#include "uistrings.h"

namespace {

int TakeEvent(XtAppContext app)
{
    // Nobody to show it to: the toolkit still takes it off the queue.
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
    return 0;
}
void Nothing() {}
void NothingInt(int) {}
void NothingText(const char*) {}
void NothingButton(int, int) {}
int NotMapped() { return 0; }
const char* DefaultText(int n)
{
    return n >= 0 && n < UI_NUM_STRINGS ? uiDefaultStrings[n].text : "";
}

}  // namespace

UiHooks UiNoHooks()
{
    return UiHooks{
        .serviceRequest = TakeEvent,
        .updateActiveScreen = Nothing,
        .tooltip = NothingText,
        .setMode = NothingInt,
        .panelMapped = NotMapped,
        .raise = Nothing,
        .moreLess = Nothing,
        .saveDialog = Nothing,
        .modeSwitch = Nothing,
        .restoreDefaults = ConfigRestoreDefaults,  // nobody to ask first
        .showMessage = NothingInt,
        .lpfkButton = NothingButton,
        .lpfkLights = Nothing,
        .logError = NothingText,
        .flush = Nothing,
        .text = DefaultText,
    };
}

UiHooks uiHooks = UiNoHooks();
