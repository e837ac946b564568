// SPDX-License-Identifier: MIT
// kttest: identifies the Kinetrope on a port and shows its live motion and
// button data until every axis has moved and every button has been pressed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <vector>

#include "qrvprogram.h"
#include "uddev.h"
#include "udmodel.h"

namespace {

// State shared by every function below: the opened device, the event being parsed, and the
// checklist sized in TestDevice.
UdDevInfo devInfo;
UdEvent event;
std::vector<bool> suite;  // axes Tx..Rz, then the buttons

constexpr const char* kPorts = "/dev/ttya /dev/ttyb";

std::string UsageText(const char* program)
{
    return std::string("Usage: ") + program + " -d <" + kPorts + ">\n";
}

[[noreturn]] void Usage(const char* program)
{
    fputs(UsageText(program).c_str(), stdout);
    exit(1);
}

// Items past the end of the suite are dropped, so bits the model's checklist has no room for are
// ignored.
void Mark(size_t item)
{
    if (item < suite.size())
        suite[item] = true;
}

void UpdateSuite(const UdEvent& ev)
{
    // Any nonzero value marks that axis as seen, whatever its sign.
    if (ev.kind == UD_EVENT_MOTION) {
        for (size_t i = 0; i < 6; i++)
            if (ev.axes[i] != 0)
                Mark(i);
        return;
    }
    if (ev.kind != UD_EVENT_BUTTON)
        return;
    const uint32_t b = static_cast<uint32_t>(ev.buttons);
    const int family = UdDevModelOf(devInfo).configClass;
    // For this class, raw bits 1 to 12 mark items 6 to 17, and bit 31 also marks item 13.
    if (family == UD_CLASS_K210) {
        for (int bit = 1; bit <= 12; bit++)
            if (b & (1u << bit))
                Mark(static_cast<size_t>(bit + 5));
        if (b & 0x80000000u)
            Mark(13);
        return;
    }
    // K310 marks item 6 for bit 30, or item 7 if only bit 31 is set. It then goes on to the
    // general mapping, whose marks at 16 and 17 Mark drops when the suite is shorter.
    if (family == UD_CLASS_K310) {
        if (b & 0x40000000u)
            Mark(6);
        else if (b & 0x80000000u)
            Mark(7);
    }
    if (b & 0x40000000u)
        Mark(16);
    else if (b & 0x80000000u)
        Mark(17);
    for (int bit = 1; bit <= 10; bit++)
        if (b & (1u << bit))
            Mark(static_cast<size_t>(bit + 5));
}

void DisplayData(const UdEvent& ev)
{
    // The leading \r redraws the same terminal line on every event instead of scrolling.
    printf("\r%4u", static_cast<unsigned>(ev.period));
    for (size_t i = 0; i < 6; i++)
        printf("%5d%c", ev.axes[i], suite.size() > i && suite[i] ? '*' : ' ');
    for (size_t i = 6; i < suite.size(); i++)
        printf("  %c", suite[i] ? '*' : ' ');
    fflush(stdout);
}

// An empty suite counts as complete at once.
bool Complete()
{
    for (bool seen : suite)
        if (!seen)
            return false;
    return true;
}

void PrintHeader()
{
    printf("\n Per   Tx    Ty    Tz    Rx    Ry    Rz");
    const std::string_view header = UdDevModelOf(devInfo).test.header;
    fwrite(header.data(), 1, header.size(), stdout);
}

// Checks must be set before the loop, because Complete and Mark both read the suite's size.
void TestDevice()
{
    // Axes, then the buttons: 1 to 12, 1 to 7 and P, or L and R.
    suite.assign(static_cast<size_t>(UdDevModelOf(devInfo).test.checks), false);
    PrintHeader();
    while (!Complete()) {
        pollfd p{devInfo.fd, POLLIN, 0};
        // poll waits without a timeout; a failed poll, such as one interrupted by a signal, just
        // polls again.
        if (poll(&p, 1, -1) < 0)
            continue;
        int rc;
        // Keeps calling UdDevParse while it returns UD_EVENT_READY or UD_NO_EVENT and acts only on
        // READY; any other code hands control back to poll and the lost-line check.
        while ((rc = UdDevParse(&event)) == UD_EVENT_READY || rc == UD_NO_EVENT) {
            if (rc != UD_EVENT_READY)
                continue;
            if (event.kind == UD_EVENT_BUTTON || event.kind == UD_EVENT_MOTION || event.kind == UD_EVENT_HANDEDNESS) {
                UpdateSuite(event);
                DisplayData(event);
            }
        }
        if (UdDevLineLost()) {
            printf("\nLost the device on serial port %s\n", devInfo.devicePath);
            exit(1);
        }
    }
    printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "kttest", UsageText(argv[0]));
    snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "/dev/kinetrope");
    // Only "-d path" pairs are accepted, and the last one wins; snprintf cuts a path to the buffer
    // size.
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-d") != 0 || i + 1 >= argc)
            Usage(argv[0]);
        snprintf(devInfo.devicePath, sizeof devInfo.devicePath, "%s", argv[++i]);
    }
    printf("Dorvell Kinetrope Diagnostics Program\n\n");
    printf("Looking for Kinetrope....\n\n");
    fflush(stdout);

    UdCtlFuncs funcs{};  // no message slot: the device layer stays quiet
    UdDevInit(&funcs, nullptr, nullptr);
    devInfo.fd = -1;
    // Must be set before UdDevOpen, which reads devInfo.
    devInfo.tryFamilyA = 1;
    if (UdDevOpen(&devInfo) != 0) {
        printf("Unable to open a device on serial port %s\n", devInfo.devicePath);
        return 1;
    }
    printf("Kinetrope %s attached to serial port %s\n", devInfo.model, devInfo.devicePath);
    printf("Firmware version %d.%d\n", devInfo.firmwareMajor, devInfo.firmwareMinor);
    // Only a value of exactly 1 prints Right; any other value prints Left.
    printf(devInfo.rightHanded == 1 ? "Orientation: Right\n" : "Orientation: Left\n");
    printf("Degrees of Freedom: %d\n", devInfo.numAxes);
    printf("Number of Buttons: %d\n", devInfo.numButtons);
    UdDevBeep("CcCc");

    TestDevice();
    // A failed close is only reported; the exit code stays 0.
    if (UdDevClose() != 0)
        printf("A error occured when close device on serial port %s\n", devInfo.devicePath);
    return 0;
}
