// SPDX-License-Identifier: MIT
// ktping: says through its exit status whether a Kinetrope answers on a port.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qrvprogram.h"
#include "uddev.h"

namespace {

std::string UsageText(const char* program)
{
    return std::string("Usage: ") + program + " -v -q -d </dev/ttya /dev/ttyb>\n";
}

// Prints usage on stdout and exits with -1, which the shell sees as 255.
[[noreturn]] void Usage(const char* program)
{
    fputs(UsageText(program).c_str(), stdout);
    exit(-1);
}

// With -v the exit status tells the device type.
int TypeStatus(int type)
{
    // Unknown device types give -1, as a failed open does.
    switch (type) {
    case 7: return 10;
    case 8: return 20;
    case 10: return 30;
    default: return -1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "ktping", UsageText(argv[0]));
    bool versionMode = false, quiet = false;
    UdDevInfo devInfo{};
    // The default path, replaced when -d is given.
    snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "/dev/kinetrope");
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-v") == 0)
            versionMode = true;
        else if (strcmp(argv[i], "-q") == 0)
            quiet = true;
        else if (strcmp(argv[i], "-d") == 0 && i + 1 < argc)
            snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "%s", argv[++i]);
        else
            Usage(argv[0]);
    }

    UdCtlFuncs funcs{};
    UdDevInit(&funcs, nullptr, nullptr);
    devInfo.fd = -1;
    devInfo.tryFamilyA = 1;
    if (UdDevOpen(&devInfo) != 0) {
        if (!quiet)
            printf("Unable to open a device on serial port %s\n", devInfo.devicePath);
        return -1;
    }
    if (!quiet) {
        printf("Kinetrope %s attached to serial port %s\n", devInfo.model, devInfo.devicePath);
        printf("Firmware version %d.%d\n", devInfo.firmwareMajor, devInfo.firmwareMinor);
    }
    // A failed close is reported but does not change the exit status.
    if (UdDevClose() != 0 && !quiet)
        printf("A error occured when close device on serial port %s\n", devInfo.devicePath);
    // Without -v a successful open gives status 0.
    return versionMode ? TypeStatus(devInfo.type) : 0;
}
