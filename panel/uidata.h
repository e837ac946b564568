// SPDX-License-Identifier: MIT
// The panel record: the panel's own state, its texts, fonts, colours and the
// widgets several screens share, read and written directly by the panel's
// modules. The configuration in force and the state of the button
// functions are the daemon's shaping record (shaping.h), which the panel
// reads and edits too. Widgets that only one screen uses belong to that
// screen's module.
#pragma once

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "shaping.h"
#include "uistrings.h"
#include "uititle.h"

// Screen numbers (activeScreen). Screens 0 to 11 have the form of the same
// number in the large panel (8 and 10 show forms 2 and 3); 12 and 13 are the
// small panels.
enum {
    UI_SCREEN_GENERAL,
    UI_SCREEN_MAPPING,
    UI_SCREEN_FILTERS,
    UI_SCREEN_CUSTOM,
    UI_SCREEN_DEBUG,
    UI_SCREEN_DEMO,
    UI_SCREEN_RMCONFIG,
    UI_SCREEN_LPFK_GENERAL,
    UI_SCREEN_LPFK_FILTERS,
    UI_SCREEN_LPFK_MAPPING,
    UI_SCREEN_LPFK_CUSTOM,
    UI_SCREEN_LPFK_LABELS,
    UI_SCREEN_SMALL,
    UI_SCREEN_SMALL_LPFK,
    UI_NUM_SCREENS
};
inline constexpr int UI_NUM_FORMS = 12;

// The seven fonts, by their place in the font table.
enum {
    UI_TAB_FONT,
    UI_BUTTON_FONT,
    UI_BUTTON_LABEL_FONT,
    UI_DESCRIPT_FONT,
    UI_MENU_FONT,
    UI_TOOLTIP_FONT,
    UI_SMALL_FONT,
    UI_NUM_FONTS
};
inline constexpr int UI_NUM_COLORS = 8;


struct UdUi_Data {
    char installDir[256];       // the installation directory as this process opens it

    // Option flags: from the daemon's options at start-up
    // (UdUi_ApplyDaemonOptions), then from a loaded configuration's
    // COMMAND_LINE (UdUi_ParseCommandArgs, a substring scan stored files rely
    // on). beepEnabled and rightHanded are the shaping record's.
    // showDemoTab only shows the Demo tab when the panel is built: "-demo" on
    // the command line or in the configuration read at start-up sets it.
    // Whether the daemon runs without a device is the daemon's option alone
    // (daemonContext.options.demoMode, context.h), which no configuration
    // changes.
    int guiEnabled, panelMapped, showDemoTab, debugMode, customEnabled, catiaMode;
    int lpfkLabelsEnabled, lpfkLightsEnabled;

    int activeScreen;

    // Generation of the function lists, and the one each screen built its
    // function pulldowns for.
    int syncCounter;
    int screenSync[UI_NUM_SCREENS];

    // The texts the message and confirmation dialogs show (what their
    // answers do, the dialogs keep).
    int messageReason, confirmReason;

    const char* strings[UI_NUM_STRINGS];

    // X objects.
    Display* display;
    XtAppContext appContext;
    Widget shell;
    Widget smallForm, bigForm;
    Widget tabRow[2];            // the device row and the LPFK row
    Widget screenForm[UI_NUM_FORMS];
    XmFontList fonts[UI_NUM_FONTS];
    int fontHeight[UI_NUM_FONTS];
    Pixel colors[UI_NUM_COLORS];
    int smallSize[2][2];         // width and height the shell takes per small panel
};

extern UdUi_Data UdUi_data;

// The panel's option flags at their defaults.
void UdUi_DefaultPanelFlags();
// Those and the shaping record's options (ShapingDefaultOptions).
void UdUi_DefaultFlags();
// The English texts (until the resource file is read).
void UdUi_DefaultStrings();
// Advances syncCounter, from 32767 back to 0.
void UdUi_UpdateSyncFlag();
