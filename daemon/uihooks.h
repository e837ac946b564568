// SPDX-License-Identifier: MIT
// What the motion shaping and the button dispatch ask of a control panel,
// and the record the daemon's main program and the panel share. The daemon
// core calls the panel only through this table: the panel fills it at
// start-up (UdUiInstallHooks); until then, and in a daemon core without a
// panel, every entry does nothing (the texts are the English defaults).
#pragma once

#include <X11/Intrinsic.h>

#include "udctlfuncs.h"

// The panel context record: the display connection and the toolkit's
// application context, filled by UdUiOpen, and the panel's window, filled
// by UdUiShow. The home directory whose files the panel reads is the daemon
// context's (context.h).
struct UdUiInfo {
    Display* display;
    XtAppContext appContext;
    long reserved;          // unused by the daemon core
    Window panelWindow;     // 0 when there is no panel window
};

struct UiHooks {
    // Takes one pending X event of the panel's toolkit context and
    // dispatches it (UdUiServiceRequest); 0.
    int (*serviceRequest)(XtAppContext app);
    // Redraws the screen in view after a change of state (UdUi_UpdateActiveScreen).
    void (*updateActiveScreen)();
    // Shows a text in the panel's tooltip lines.
    void (*tooltip)(const char* text);
    // Iconifies (mode 0) or shows (mode -1, when the panel may be shown)
    // the panel: UdUiSetMode's window work.
    void (*setMode)(int mode);
    // 1 while the panel is on the screen.
    int (*panelMapped)();
    // Raises the panel's window (keep on top).
    void (*raise)();
    // The More / Less button of the panel in view; the save dialog; the
    // switch between the device side and the LPFK side.
    void (*moreLess)();
    void (*saveDialog)();
    void (*modeSwitch)();
    // Restores the shipped defaults, asking first when the configuration in
    // force was modified; without a panel at once (ConfigRestoreDefaults).
    void (*restoreDefaults)();
    // The message dialog with a text of the texts table.
    void (*showMessage)(int text);
    // The LPFK panel: a device button handed over, and its lights.
    void (*lpfkButton)(int button, int press);
    void (*lpfkLights)();
    // A line for the panel's debug log.
    void (*logError)(const char* text);
    // Sends what the panel has queued for the X server.
    void (*flush)();
    // Text number n of the texts table as the panel shows it.
    const char* (*text)(int n);
};

// The table in force.
extern UiHooks uiHooks;
// The table that does nothing.
UiHooks UiNoHooks();

// ---- what a control panel provides (the core itself never calls these;
// the program that has a panel does, at start-up) ----

// Fills the table with the panel's functions, before the panel is built.
// Safe to call more than once.
void UdUiInstallHooks();
// The panel in three steps, so that the daemon's other start-up work fits
// between them (daemon/main.cpp):
// UdUiOpen opens the toolkit on the display named by $DISPLAY and builds
// what needs no configuration: the texts (which the configuration model
// then uses), fonts, colours and the small panel. display and appContext
// filled; 0, or 1 when the toolkit or the display cannot be opened.
int UdUiOpen(UdArgs* args, UdUiInfo* info);
// UdUiBuild builds the large panel from the configuration in force, which
// the core has loaded for the device class in force (ConfigLoadForDevice,
// configmodel.h).
void UdUiBuild();
// UdUiShow takes the device's state, then makes the window (panelWindow
// filled) and serves the first events.
void UdUiShow(UdUiInfo* info);
