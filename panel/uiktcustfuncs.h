// SPDX-License-Identifier: MIT
// The custom functions of a configuration as the Custom Functions screen
// edits them: keystroke macros with a label, created under the name token
// "USER_DEF_" and a number, modified, and deleted with the button maps that
// refer to the ones after them renumbered. Plain functions on the
// configuration record.
#pragma once

#include "tlconfig.h"

inline constexpr int CUST_LABEL_MAX = 24;     // characters of a label
inline constexpr int CUST_MAX_FUNCTIONS = 44; // built-in and custom functions together
inline constexpr const char* CUST_NAME_PREFIX = "USER_DEF_";

// Appends a custom function "USER_DEF_<number>" (the next free number from
// there when a function already has that name); 1, or 0 out of memory.
int AddButtonCharacter(TlFunctionEntry** list, int* count, const char* label, const char* keys, int number);
// The custom functions the screen lists: those whose name token begins with
// "USER_DEF_", taken as the last ones of the list.
int UiKtCust_UserDefinedCount(const TlConfig* config);
int UiKtCust_FirstUserDefined(const TlConfig* config);
// Creates (replace -1) or modifies function `replace` with the label and
// keystroke string; 0, or the number of the message that refuses it:
// 107 empty, 108 duplicate label, 109 too many functions, 111 label too long.
int UiKtCust_Set(TlConfig* config, const char* label, const char* keys, int replace);
// Deletes custom function `index` unless a button of `device` (its 24
// entries) is mapped to it: 0, or 112. Map entries of every device that
// refer to later functions follow them; those that referred to this one
// refer to none.
int UiKtCust_Delete(TlConfig* config, int index, int device);
