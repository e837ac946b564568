// SPDX-License-Identifier: MIT
// Arbitrary bytes as a distribution's component list and as a component
// tar: the list parses into at most the installer's number of components,
// and every entry's name and link get an answer without a crash; an entry
// that is let in never starts with "/" nor holds a ".." step. The links are
// followed through each other as the installer does, without end or crash.
#include <archive.h>
#include <archive_entry.h>
#include <cstdlib>
#include <string>

#include "kti_archive.h"
#include "kti_components.h"

using namespace kti;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (ParseComponents(text).size() > kMaxComponents)
        abort();

    archive* a = archive_read_new();
    archive_read_support_format_tar(a);
    archive_read_support_filter_all(a);
    if (archive_read_open_memory(a, data, size) == ARCHIVE_OK) {
        TreeLinks links("");
        archive_entry* entry = nullptr;
        for (int n = 0; n < 64 && archive_read_next_header(a, &entry) == ARCHIVE_OK; n++) {
            const char* name = archive_entry_pathname(entry);
            const char* link = archive_entry_symlink(entry);
            std::string path = name ? name : "";
            EntryKind kind = link ? EntryKind::Symlink : EntryKind::File;
            if (!EntryProblem(path, kind, link ? link : "") &&
                (path.substr(0, 1) == "/" || ("/" + path + "/").find("/../") != std::string::npos))
                abort();
            if (link && links.Inside(path, link) && link[0] == '/')
                abort();
            links.Add(path, link ? std::optional<std::string_view>(link) : std::nullopt);
        }
    }
    archive_read_free(a);
    return 0;
}
