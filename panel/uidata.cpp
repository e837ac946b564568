// SPDX-License-Identifier: MIT
#include "uidata.h"

#include "configoptions.h"

// The one panel record; as a global it starts zero-filled before any default is applied.
UdUi_Data UdUi_data;

void UdUi_DefaultPanelFlags()
{
    UdUi_Data& u = UdUi_data;
    u.guiEnabled = 1;
    u.panelMapped = 0;
    u.showDemoTab = 0;
    u.debugMode = 0;
    u.customEnabled = 1;
    u.catiaMode = 0;
    u.lpfkLabelsEnabled = 1;
    u.lpfkLightsEnabled = 1;
}

void UdUi_DefaultFlags()
{
    // The panel's flags come first, then the shaping record's options.
    UdUi_DefaultPanelFlags();
    ShapingDefaultOptions();
}

void UdUi_DefaultStrings()
{
    // Each slot points at the static text; nothing is copied.
    for (int i = 0; i < UI_NUM_STRINGS; i++)
        UdUi_data.strings[i] = uiDefaultStrings[i].text;
}

void UdUi_UpdateSyncFlag()
{
    int& n = UdUi_data.syncCounter;
    // Example: 32766 becomes 32767, and 32767 becomes 0.
    n = n >= 32767 ? 0 : n + 1;
}
