// SPDX-License-Identifier: MIT
// Saving a whole text file without losing what was there: the file a name
// leads to is replaced atomically where its directory allows, and rewritten
// in place where it must be (a directory the user cannot write, a file with
// several names). Links, owner, group and permissions stay as they were.
#pragma once

#include <string_view>

// TL_OK; TL_FILE_ERROR when the file cannot be written (any file already
// there keeps its bytes); TL_OWNER_ERROR when the new file could not be
// given the old one's owner and group (the old file is kept).
int TlSaveFile(const char* path, std::string_view text);
