// SPDX-License-Identifier: MIT
// The panel's options: from the daemon's command line at start-up, and from
// a configuration's COMMAND_LINE value, where each is found as a substring
// of the text (stored configurations rely on it). The shaping record's
// share of the same options is the core's (configoptions.h).
#include "uioptions.h"

#include <cstdio>
#include <cstring>

#include "configoptions.h"
#include "context.h"
#include "udui.h"
#include "uidata.h"

void UdUi_PanelFlagsFromConfig(const char* text)
{
    UdUi_Data& u = UdUi_data;
    if (FindSubstring("-demo", text) >= 0)
        u.showDemoTab = 1;
    if (FindSubstring("-debug", text) >= 0)
        u.debugMode = 1;
    if (FindSubstring("-nocustom", text) >= 0)
        u.customEnabled = 0;
    if (FindSubstring("-soft5080", text) >= 0 || FindSubstring("-nb", text) >= 0)
        u.guiEnabled = 0;
    if (FindSubstring("-dial", text) >= 0 || FindSubstring("-CATIA", text) >= 0)
        u.catiaMode = 1;
    if (FindSubstring("-nolpfklabels", text) >= 0)
        u.lpfkLabelsEnabled = 0;
    if (FindSubstring("-nolpfklights", text) >= 0)
        u.lpfkLightsEnabled = 0;
}

void UdUi_ParseCommandArgs(const char* text)
{
    ShapingApplyCommandArgs(text);
    UdUi_PanelFlagsFromConfig(text);
}

void UdUi_PanelFlagsFromOptions(const DaemonOptions& o)
{
    UdUi_Data& u = UdUi_data;
    if (o.demoMode)
        u.showDemoTab = 1;
    if (o.debug)
        u.debugMode = 1;
    if (o.noCustom)
        u.customEnabled = 0;
    if (o.noPanel)
        u.guiEnabled = 0;
    if (o.catia)
        u.catiaMode = 1;
    if (o.noLpfkLabels)
        u.lpfkLabelsEnabled = 0;
    if (o.noLpfkLights)
        u.lpfkLightsEnabled = 0;
    if (o.unigraphics)
        UdUi_setUnigraphics();
    if (o.helpFile)
        SetHelpFile(o.helpFile);
}

void UdUi_ApplyDaemonOptions(const DaemonOptions& o)
{
    ShapingApplyOptions(o);
    UdUi_PanelFlagsFromOptions(o);
}

void UdUi_InitFlags()
{
    UdUi_DefaultFlags();
    shaping.panOnly = shaping.zoomOnly = 0;
}
