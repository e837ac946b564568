// SPDX-License-Identifier: MIT
#include "resstrings.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qrvadmin {

std::string Resource(XrmDatabase db, const char* appClass, const char* name, std::string_view fallback)
{
    XrmInitialize();
    // The name and class are the same string, for example "Ktinstall.strings.KT_BADDIR_STR"; a
    // null database or a missing value gives the fallback.
    const std::string full = std::string(appClass) + "." + name;
    char* type = nullptr;
    XrmValue value{};
    if (db && XrmGetResource(db, full.c_str(), full.c_str(), &type, &value) && value.addr)
        return value.addr;
    return std::string(fallback);
}

void LoadTexts(XrmDatabase db, const char* appClass, std::span<const TextEntry> table, std::span<std::string> texts)
{
    // The loop stops at the shorter span, so extra entries on either side are ignored.
    for (size_t i = 0; i < table.size() && i < texts.size(); i++) {
        texts[i] = table[i].resource ? Resource(db, appClass, (std::string("strings.") + table[i].resource).c_str(), table[i].text)
                                     : table[i].text;
    }
}

void MergeResourceFile(XrmDatabase* db, const std::string& path, bool override)
{
    XrmInitialize();
    struct stat file, self;
    if (access(path.c_str(), R_OK) != 0 || stat(path.c_str(), &file) != 0)
        return;
    // Device and inode are compared with the running executable, so the program is skipped even
    // when reached under another name.
    if (stat("/proc/self/exe", &self) == 0 && file.st_dev == self.st_dev && file.st_ino == self.st_ino)
        return;
    // With override false, values already in *db are kept and the file only adds names not yet
    // there.
    XrmCombineFileDatabase(path.c_str(), db, override ? True : False);
}

}  // namespace qrvadmin
