// SPDX-License-Identifier: MIT
// The replaceable texts of the administration tools: a table of defaults,
// each of which an X resource "<Class>.strings.<NAME>" may replace.
#pragma once

#include <X11/Xresource.h>
#include <span>
#include <string>
#include <string_view>

namespace qrvadmin {

struct TextEntry {
    const char* resource;  // resource name after "<Class>.strings.", or nullptr for none
    const char* text;      // the default
};

// Sets every text to its default, then to the value of its resource when
// the database has one. The database may be null.
void LoadTexts(XrmDatabase db, const char* appClass, std::span<const TextEntry> table, std::span<std::string> texts);

// The value of "<Class>.<name>", or the fallback.
std::string Resource(XrmDatabase db, const char* appClass, const char* name, std::string_view fallback);

// A file database merged into `db`; its values replace ones already there
// only with `override`. A file that cannot be read, or that is the running
// program itself (a tool started as ./Ktconfig from its own directory),
// changes nothing.
void MergeResourceFile(XrmDatabase* db, const std::string& path, bool override);

}  // namespace qrvadmin
