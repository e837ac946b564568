// SPDX-License-Identifier: MIT
// The numbers of the daemon's built-in button functions, as configurations
// store them in a function entry's `number`.
#pragma once

enum BuiltInFunction : int {
    // 1 to 11: the application sees that button number (9 also for 53 and 59).
    FN_APP_BUTTON_FIRST = 1,
    FN_APP_BUTTON_9 = 9,
    FN_APP_BUTTON_LAST = 11,
    FN_MENU_TOGGLE = 12,        // show or iconify the panel
    FN_TRANSLATIONS = 13,
    FN_ROTATIONS = 14,
    FN_DOMINANT = 15,
    FN_SENSITIVITY_DOWN = 16,
    FN_SENSITIVITY_UP = 17,
    FN_RESTORE_DEFAULTS = 18,
    FN_PAN_ONLY = 19,
    FN_ZOOM_ONLY = 20,
    FN_TX_ONLY = 21,            // 21 to 26: TX, TY, TZ, RX, RY, RZ alone
    FN_RZ_ONLY = 26,
    FN_REZERO = 27,
    FN_SHIFT = 28,
    FN_KEEP_ON_TOP = 29,
    FN_MODE_SWITCH = 31,        // the device side or the LPFK side
    FN_MORE_LESS = 32,
    FN_SAVE = 33,
    FN_APP_BUTTON_9_B = 53,
    FN_APP_BUTTON_9_C = 59,
    FN_LPFK_PAGE_UP = 60,
    FN_LPFK_PAGE_DOWN = 61,
};
