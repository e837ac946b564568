// SPDX-License-Identifier: MIT
#include "uiresources.h"

#include <X11/Xresource.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "uidata.h"

namespace {

constexpr const char* kResourceFile = "Ktroped";
constexpr const char* kPrefix = "Ktroped.strings.";

}  // namespace

const char** UdUi_loadStrings(Display* display)
{
    // The defaults are loaded first, so without a display or a resource database the English texts
    // are returned unchanged.
    UdUi_DefaultStrings();
    XrmDatabase db = display ? XrmGetDatabase(display) : nullptr;
    if (!db)
        return UdUi_data.strings;
    const std::string installed = std::string(UdUi_data.installDir) + "/" + kResourceFile;
    // With override True, the file's entries replace those already set; the ./Ktroped file is
    // merged afterwards, so under -debug its entries win over the installed file's.
    XrmCombineFileDatabase(installed.c_str(), &db, True);
    if (UdUi_data.debugMode)
        XrmCombineFileDatabase((std::string("./") + kResourceFile).c_str(), &db, True);
    // The merged database is set back on the display, since combining may have created or replaced
    // it.
    XrmSetDatabase(display, db);

    for (int i = 0; i < UI_NUM_STRINGS; i++) {
        // Entries without a resource name keep their default text.
        if (!uiDefaultStrings[i].resource)
            continue;  // not replaceable
        const std::string name = std::string(kPrefix) + uiDefaultStrings[i].resource;
        char* type = nullptr;
        XrmValue value{};
        // The full name is passed as both the resource name and its class.
        if (XrmGetResource(db, name.c_str(), name.c_str(), &type, &value) && value.addr)
            UdUi_data.strings[i] = strdup(value.addr);  // kept for the life of the process
    }
    return UdUi_data.strings;
}
