// The translators' entry points. Client messages and typed keystrokes are not
// built yet: requests are taken off the queue unanswered and events are not
// sent. The dial and LPFK translators do nothing by design.
#include "trans.h"

int UdTransInitXcm(const UdCtlFuncs*, void*, UdArgs*, UdUiInfo* info, int* word)
{
    if (word)
        *word = 0;
    return ConnectionNumber(info->display);
}

int UdTransSendEventXcm(CacheDestination*, UdEvent*)
{
    return 1;
}

int UdTransServiceRequestXcm(UdUiInfo* info)
{
    XEvent ev;
    XNextEvent(info->display, &ev);
    return 0;
}

int UdTransInitKey(const UdCtlFuncs*, void*, void*, UdUiInfo*)
{
    return 0;
}

int UdTransSendEventKey(CacheDestination*, UdEvent*)
{
    return 1;
}

int UdTransInitLpfk(...) { return 0; }
int UdTransSendEventLpfk(...) { return 0; }
int UdTransInitDial(...) { return 0; }
int UdTransSendEventDial(...) { return 0; }
