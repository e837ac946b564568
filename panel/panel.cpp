// The control panel's entry points. The panel itself is not built yet: the
// daemon gets its toolkit context and display connection here, and no window.
#include "udui.h"

#include <cstdio>
#include <cstring>

namespace {

XtAppContext appContext;
char helpFile[256];

}  // namespace

int UdUiInit(const UdCtlFuncs*, const int*, UdArgs* args, UdUiInfo* info)
{
    XtToolkitInitialize();
    appContext = XtCreateApplicationContext();
    if (!appContext)
        return 1;
    // No command-line options for the toolkit: the daemon parsed its own.
    char name[] = "kinetroped";
    char* argv[] = {args && args->argc > 0 ? args->argv[0] : name, nullptr};
    int argc = 1;
    Display* display = XtOpenDisplay(appContext, nullptr, name, "Ktroped_XCM", nullptr, 0, &argc, argv);
    if (!display)
        return 1;
    info->display = display;
    info->appContext = appContext;
    info->panelWindow = 0;
    return 0;
}

void SetHelpFile(const char* path)
{
    size_t n = strlen(path);
    if (n < 1 || n > 254) {
        fprintf(stderr, "Invalid name for help file.\n");
        return;
    }
    std::memcpy(helpFile, path, n + 1);
}

XtAppContext UdUiAppContext()
{
    return appContext;
}
