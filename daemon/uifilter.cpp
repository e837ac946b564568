// Until the configuration's motion pipeline and button functions are built,
// motion passes unchanged and button events go out as plain presses and
// releases.
#include "uifilter.h"

#include "udui.h"

namespace {

int32_t previousButtons = 0;

}  // namespace

void UdUi_SetButtons(UdEvent* ev)
{
    ev->pressed = ev->buttons & ~previousButtons;
    ev->released = previousButtons & ~ev->buttons;
    ev->value = previousButtons;
    previousButtons = ev->buttons;
}

int UdUiFilter(UdEvent* ev)
{
    if (ev->kind == UD_EVENT_BUTTON)
        UdUi_SetButtons(ev);
    return 0;
}

int UdUiServiceRequest()
{
    XEvent ev;
    XtAppNextEvent(UdUiAppContext(), &ev);
    XtDispatchEvent(&ev);
    return 0;
}

void UdUi_setUnigraphics() {}
