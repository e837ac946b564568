// The scan of the daemon's command line, and of a configuration's
// COMMAND_LINE value, for the panel's options: each is found as a substring
// of the blank-joined argument text.
#include "uioptions.h"

#include <cstdio>
#include <cstring>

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
        u.demoMode = 1;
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

void uiParseCommandArgs(int argc, char** argv)
{
    char joined[1024] = "";
    size_t used = 0;
    for (int i = 0; i < argc; i++) {
        size_t n = strlen(argv[i]);
        if (used + n + 1 >= sizeof joined)
            break;  // arguments that do not fit are not scanned
        memcpy(joined + used, argv[i], n);
        joined[used + n] = ' ';
        used += n + 1;
        joined[used] = '\0';
    }
    UdUi_ParseCommandArgs(joined);
}

void UdUi_InitFlags()
{
    UdUi_DefaultFlags();
    shaping.panOnly = shaping.zoomOnly = 0;
}
