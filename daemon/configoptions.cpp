// SPDX-License-Identifier: MIT
#include "configoptions.h"

#include <cstdio>
#include <cstring>

#include "context.h"
#include "shaping.h"

int FindSubstring(const char* needle, const char* text)
{
    const char* at = strstr(text, needle);
    return at ? static_cast<int>(at - text) : -1;
}

void ShapingDefaultOptions()
{
    shaping.beepEnabled = 1;
    shaping.rightHanded = 0;
}

void ShapingApplyOptions(const DaemonOptions& o)
{
    if (o.hand != ForcedHand::none) {
        shaping.rightHanded = o.hand == ForcedHand::right ? 1 : 0;
        UdUiSetOrientation = 1;
    }
    if (o.demoMode || o.noBeep)
        shaping.beepEnabled = 0;
    if (o.configName)
        snprintf(shaping.config.appName, sizeof shaping.config.appName, "%s", o.configName);
}

void ShapingApplyCommandArgs(const char* text)
{
    // Found anywhere in the text, so "-right" is tested after "-left" and wins when both occur;
    // setting UdUiSetOrientation keeps the device from changing the hand.
    if (FindSubstring("-left", text) >= 0) {
        shaping.rightHanded = 0;
        UdUiSetOrientation = 1;
    }
    if (FindSubstring("-right", text) >= 0) {
        shaping.rightHanded = 1;
        UdUiSetOrientation = 1;
    }
    if (FindSubstring("-demo", text) >= 0 || FindSubstring("-nobeep", text) >= 0)
        shaping.beepEnabled = 0;
    const int i = FindSubstring("-cf", text);
    // The name starts four characters past "-cf", skipping one separator. In "-cf my app", i is 0,
    // the name starts at 4 and strcspn stops at the space, giving "my"; text must run past i + 4.
    if (i >= 0 && static_cast<int>(strlen(text)) > i + 4) {
        const char* name = text + i + 4;
        size_t n = strcspn(name, " ");
        // The name's first n characters only, cut to fit appName.
        snprintf(shaping.config.appName, sizeof shaping.config.appName, "%.*s", static_cast<int>(n), name);
    }
}
