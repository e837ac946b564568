// SPDX-License-Identifier: MIT
#include "ktc_strings.h"

#include "ktc_paths.h"
#include "resstrings.h"
#include "sysroot.h"

namespace ktc {

namespace {

// Indexed by KtcText, so the entries must keep the enum's order; the first member is the name
// under Ktconfig.strings, the second the default. The two null names give Yes and No no resource.
constexpr qrvadmin::TextEntry kTexts[KTC_NUM_TEXTS] = {
    {"KTC_LOCALE_STR", "en_us"},
    {"KTC_SMU_STR", "Kinetrope Management Utility"},
    {"KTC_ENABLEKT_STR", "Enable Kinetrope"},
    {"KTC_DISABLEKT_STR", "Disable Kinetrope"},
    {"KTC_DEMOS_STR", "Run Demos"},
    {"KTC_DIAG_STR", "Diagnostics"},
    {"KTC_EXIT_STR", "Exit"},
    {"KTC_CONFIG_STR", "Configure Kinetrope"},
    {"KTC_OK_STR", "OK"},
    {"KTC_CANCEL_STR", "Cancel"},
    {nullptr, "Yes"},
    {nullptr, "No"},
    {"KTC_ADDARG_STR", "Additional Arguments"},
    {"KTC_RUNTIMEARGS_STR", "Run Time Arguments"},
    {"KTC_PORT1_STR", "Port 1"},
    {"KTC_PORT2_STR", "Port 2"},
    {"KTC_SHOWCOM_STR", "Show Command"},
    {"KTC_ENABLED_STR", "Enabled"},
    {"KTC_DISABLED_STR", "Disabled"},
    {"KTC_DSTAT_STR", "Daemon status"},
    {"KTC_SERIALP_STR", "Serial port"},
    {"KTC_XINPUT_STR", "X Input"},
    {"KTC_ENABLE_ERR_STR",
     "Enabling the Kinetrope while the driver is already running will\n"
     "delete any unsaved custom settings.  Do you wish to continue?"},
    {"KTC_DIAG_ERR_STR",
     "Diagnostics will disable the driver.  Please save any work before\n"
     "continuing.  Do you wish to continue?"},
    {"KTC_NOBALL_STR", "No Kinetrope was found on serial port"},
    {"KTC_NODAEMON_STR", "Kinetrope driver not running"},
    {"KTC_BADARG_STR", "Invalid additional argument, ignoring"},
    {"KTC_WAIT_STR", "Kinetrope daemon starting.\nPlease wait up to 30 seconds."},
    {"KTC_UDEV_STR", "Write udev Rule"},
    {"KTC_UDEVREMOVE_STR", "Remove udev Rule"},
};

// Resource names only; the defaults come from kSerialPorts in LoadStrings, index for index.
constexpr qrvadmin::TextEntry kPorts[2] = {
    {"serialPort1", nullptr},
    {"serialPort2", nullptr},
};

}  // namespace

// Empty strings until LoadStrings fills them.
std::array<std::string, KTC_NUM_TEXTS> ktcStrings;
std::array<std::string, 2> ktcPorts;

void LoadStrings(XrmDatabase db)
{
    qrvadmin::LoadTexts(db, "Ktconfig", kTexts, ktcStrings);
    // Port i takes Ktconfig.serialPort<i+1>, or else kSerialPorts[i], such as /dev/ttya for port
    // 1.
    for (size_t i = 0; i < ktcPorts.size(); i++)
        ktcPorts[i] = qrvadmin::Resource(db, "Ktconfig", kPorts[i].resource, kSerialPorts[i]);
}

XrmDatabase ResourceDatabase(Display* display)
{
    // Without a display the database starts null and holds only what the two files give.
    XrmDatabase db = display ? XrmGetDatabase(display) : nullptr;
    qrvadmin::MergeResourceFile(&db, qrv::SysPath(kResourceFile), false);
    // Relative to the current directory, not the managed root, and merged last so that it
    // overrides.
    qrvadmin::MergeResourceFile(&db, "./Ktconfig", true);
    return db;
}

}  // namespace ktc
