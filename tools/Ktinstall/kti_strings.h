// SPDX-License-Identifier: MIT
// The installer's 21 texts, replaceable through X resources
// "Ktinstall.strings.<NAME>" (text 11 has none).
#pragma once

#include <X11/Xresource.h>
#include <array>
#include <string>

namespace kti {

enum KtiText {
    KT_LOCALE, KT_TITLE, KT_INSTALL, KT_SOURCE, KT_DESTINATION, KT_CANCEL, KT_BACK, KT_COMPONENTS,
    KT_SERIAL_PORT, KT_EXIT, KT_CONTINUE, KT_OK, KT_YES, KT_NO, KT_MINSPACE, KT_DRVCOMP, KT_DEMOCOMP,
    KT_DOCCOMP, KT_INSTALLOVER, KT_BADFILE, KT_BADDIR, KT_NUM_TEXTS
};

extern std::array<std::string, KT_NUM_TEXTS> ktiStrings;

void LoadStrings(XrmDatabase db);

// The text shown for a component's description: the three known ones
// through the installer's texts, any other as it stands.
std::string ShownDescription(const std::string& description);

// A text with one "%s" filled in.
std::string Filled(KtiText text, const std::string& value);

}  // namespace kti
