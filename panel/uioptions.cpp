// SPDX-License-Identifier: MIT
// The panel's options: from the daemon's command line at start-up, and from
// a configuration's COMMAND_LINE value, where each is found as a substring
// of the text (stored configurations rely on it).
#include "uioptions.h"

#include <cstdio>
#include <cstring>

#include "context.h"
#include "udui.h"
#include "uidata.h"

int FindSubstring(const char* needle, const char* text)
{
    const char* at = strstr(text, needle);
    return at ? static_cast<int>(at - text) : -1;
}

void UdUi_ParseCommandArgs(const char* text)
{
    UdUi_Data& u = UdUi_data;
    if (FindSubstring("-left", text) >= 0) {
        shaping.rightHanded = 0;
        UdUiSetOrientation = 1;
    }
    if (FindSubstring("-right", text) >= 0) {
        shaping.rightHanded = 1;
        UdUiSetOrientation = 1;
    }
    if (FindSubstring("-demo", text) >= 0) {
        u.showDemoTab = 1;
        shaping.beepEnabled = 0;
    }
    if (FindSubstring("-debug", text) >= 0)
        u.debugMode = 1;
    if (FindSubstring("-nocustom", text) >= 0)
        u.customEnabled = 0;
    if (FindSubstring("-soft5080", text) >= 0 || FindSubstring("-nb", text) >= 0)
        u.guiEnabled = 0;
    if (FindSubstring("-dial", text) >= 0 || FindSubstring("-CATIA", text) >= 0)
        u.catiaMode = 1;
    if (FindSubstring("-nobeep", text) >= 0)
        shaping.beepEnabled = 0;
    if (FindSubstring("-nolpfklabels", text) >= 0)
        u.lpfkLabelsEnabled = 0;
    if (FindSubstring("-nolpfklights", text) >= 0)
        u.lpfkLightsEnabled = 0;
    const int i = FindSubstring("-cf", text);
    if (i >= 0 && static_cast<int>(strlen(text)) > i + 4) {
        const char* name = text + i + 4;
        size_t n = strcspn(name, " ");
        snprintf(shaping.config.appName, sizeof shaping.config.appName, "%.*s", static_cast<int>(n), name);
    }
}

void UdUi_ApplyDaemonOptions(const DaemonOptions& o)
{
    UdUi_Data& u = UdUi_data;
    if (o.hand != ForcedHand::none) {
        shaping.rightHanded = o.hand == ForcedHand::right ? 1 : 0;
        UdUiSetOrientation = 1;
    }
    if (o.demoMode) {
        u.showDemoTab = 1;
        shaping.beepEnabled = 0;
    }
    if (o.debug)
        u.debugMode = 1;
    if (o.noCustom)
        u.customEnabled = 0;
    if (o.noPanel)
        u.guiEnabled = 0;
    if (o.catia)
        u.catiaMode = 1;
    if (o.noBeep)
        shaping.beepEnabled = 0;
    if (o.noLpfkLabels)
        u.lpfkLabelsEnabled = 0;
    if (o.noLpfkLights)
        u.lpfkLightsEnabled = 0;
    if (o.configName)
        snprintf(shaping.config.appName, sizeof shaping.config.appName, "%s", o.configName);
    if (o.unigraphics)
        UdUi_setUnigraphics();
    if (o.helpFile)
        SetHelpFile(o.helpFile);
}

void UdUi_InitFlags()
{
    UdUi_DefaultFlags();
    shaping.panOnly = shaping.zoomOnly = 0;
}
