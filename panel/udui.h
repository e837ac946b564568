// What the daemon's main program and the control panel share: the display
// connection, the toolkit's application context, the panel's window and the
// home directory whose files the panel reads.
#pragma once

#include <X11/Intrinsic.h>

#include "udctlfuncs.h"

struct UdUiInfo {
    Display* display;
    XtAppContext appContext;
    long reserved;          // unused by the daemon core
    Window panelWindow;     // 0 when there is no panel window
    char homeDir[128];
};

// Sets up the control panel on the display named by $DISPLAY and fills
// display, appContext and panelWindow of the record. 0, or 1 when the toolkit
// or the display cannot be opened.
int UdUiInit(const UdCtlFuncs* funcs, const int version[2], UdArgs* args, UdUiInfo* info);

// The file the panel's help button shows.
void SetHelpFile(const char* path);

// The panel's toolkit context and display, for the dispatch of its X events.
XtAppContext UdUiAppContext();
Display* UdUiDisplay();
