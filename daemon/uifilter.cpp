// Motion and buttons pass unchanged until the filter pipeline is built.
#include "uifilter.h"

#include "udui.h"

int UdUiFilter(UdEvent*)
{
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
