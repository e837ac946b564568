// SPDX-License-Identifier: MIT
// The management utility's 30 texts, replaceable through X resources
// "Ktconfig.strings.<NAME>" (texts 10 and 11 have none), and its two
// serial ports, "Ktconfig.serialPort1" and "Ktconfig.serialPort2".
#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <array>
#include <string>

namespace ktc {

enum KtcText {
    KTC_LOCALE, KTC_SMU, KTC_ENABLEKT, KTC_DISABLEKT, KTC_DEMOS, KTC_DIAG, KTC_EXIT, KTC_CONFIG,
    KTC_OK, KTC_CANCEL, KTC_YES, KTC_NO, KTC_ADDARG, KTC_RUNTIMEARGS, KTC_PORT1, KTC_PORT2,
    KTC_SHOWCOM, KTC_ENABLED, KTC_DISABLED, KTC_DSTAT, KTC_SERIALP, KTC_XINPUT, KTC_ENABLE_ERR,
    KTC_DIAG_ERR, KTC_NOBALL, KTC_NODAEMON, KTC_BADARG, KTC_WAIT, KTC_UDEV, KTC_UDEVREMOVE, KTC_NUM_TEXTS
};

extern std::array<std::string, KTC_NUM_TEXTS> ktcStrings;
// The device paths of port 1 and port 2.
extern std::array<std::string, 2> ktcPorts;

// Defaults, replaced by the resources of `db` (may be null).
void LoadStrings(XrmDatabase db);

// The resources: the display's (when there is one), merged with the
// installation's file (which does not override them) and ./Ktconfig
// (which does).
XrmDatabase ResourceDatabase(Display* display);

}  // namespace ktc
