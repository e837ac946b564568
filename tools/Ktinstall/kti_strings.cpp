// SPDX-License-Identifier: MIT
#include "kti_strings.h"

#include "kti_components.h"
#include "resstrings.h"

namespace kti {

namespace {

// The defaults are in KtiText order, each with the resource that may replace it. The entry with a
// null name (KT_OK) always keeps its default, because LoadTexts skips the lookup for it.
constexpr qrvadmin::TextEntry kTexts[KT_NUM_TEXTS] = {
    {"KT_LOCALE_STR", "en_us"},
    {"KT_TITLE_STR", "Qorvane Installation Program"},
    {"KT_INSTALL_STR", "Install"},
    {"KT_SOURCE_STR", "Source"},
    {"KT_DESTINATION_STR", "Destination"},
    {"KT_CANCEL_STR", "Cancel"},
    {"KT_BACK_STR", "Back"},
    {"KT_COMPONENTS_STR", "Components"},
    {"KT_SERIAL_PORT_STR", "Serial Port"},
    {"KT_EXIT_STR", "Exit"},
    {"KT_CONTINUE_STR", "Continue"},
    {nullptr, "OK"},
    {"KT_YES_STR", "Yes"},
    {"KT_NO_STR", "No"},
    {"KT_MINSPACE_STR", "(minimum %d kbytes required)"},
    {"KT_DRVCOMP_STR", "Basic Installation"},
    {"KT_DEMOCOMP_STR", "Additional demos"},
    {"KT_DOCCOMP_STR", "On-line Documentation"},
    {"KT_INSTALLOVER_STR", "Installing over old Qorvane install.\nDo you wish to continue?"},
    {"KT_BADFILE_STR", "Error: %s\nis not a valid Qorvane install file"},
    {"KT_BADDIR_STR", "Bad directory %s"},
};

}  // namespace

// Filled by LoadStrings; until that call every text is empty.
std::array<std::string, KT_NUM_TEXTS> ktiStrings;

void LoadStrings(XrmDatabase db)
{
    // A null database, as the automatic installation passes, leaves every text at its default.
    qrvadmin::LoadTexts(db, "Ktinstall", kTexts, ktiStrings);
}

std::string Filled(KtiText text, const std::string& value)
{
    // Replaced texts come from resource files: only the first "%s" is
    // filled, and no other directive is interpreted.
    std::string s = ktiStrings[text];
    // For example, "Bad directory %s" with "/opt/q" becomes "Bad directory /opt/q". A text with no
    // "%s" comes back unchanged and the value is dropped.
    size_t at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, value);
    return s;
}

// The description is compared exactly, case included; only an exact match is replaced by the
// installer's text, which resources may have translated.
std::string ShownDescription(const std::string& description)
{
    if (description == "Basic installation")
        return ktiStrings[KT_DRVCOMP];
    if (description == "Additional demos")
        return ktiStrings[KT_DEMOCOMP];
    if (description == "On-line Documentation")
        return ktiStrings[KT_DOCCOMP];
    return description;
}

}  // namespace kti
