#include "resstrings.h"

#include <unistd.h>

namespace qrvadmin {

void LoadTexts(XrmDatabase db, const char* appClass, std::span<const TextEntry> table, std::span<std::string> texts)
{
    XrmInitialize();
    for (size_t i = 0; i < table.size() && i < texts.size(); i++) {
        texts[i] = table[i].text;
        if (!db || !table[i].resource)
            continue;
        std::string name = std::string(appClass) + ".strings." + table[i].resource;
        char* type = nullptr;
        XrmValue value{};
        if (XrmGetResource(db, name.c_str(), name.c_str(), &type, &value) && value.addr)
            texts[i] = value.addr;
    }
}

void MergeResourceFile(XrmDatabase* db, const std::string& path, bool override)
{
    XrmInitialize();
    if (access(path.c_str(), R_OK) == 0)
        XrmCombineFileDatabase(path.c_str(), db, override ? True : False);
}

}  // namespace qrvadmin
