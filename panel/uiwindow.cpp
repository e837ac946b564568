// SPDX-License-Identifier: MIT
#include "uiwindow.h"

#include "uidata.h"

void UiRaisePanel()
{
    UdUi_Data& u = UdUi_data;
    // An unrealized shell has no window to raise.
    if (u.shell && XtIsRealized(u.shell))
        XRaiseWindow(u.display, XtWindow(u.shell));
}
