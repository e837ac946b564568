// SPDX-License-Identifier: MIT
#include "evdevout.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "context.h"
#include "evdevmap.h"
#include "shaping.h"
#include "sysroot.h"
#include "udctl.h"

namespace {

// One uinput device and the descriptor it was made on. A descriptor kept
// from root's time stays open for the next device; one opened for the
// device is closed with it.
struct Output {
    const char* what;
    int keptFd = -1;
    int fd = -1;
    libevdev_uinput* ui = nullptr;
};

Output joystick{"joystick"};
Output scroller{"scroll device"};
EvdevRanges ranges;
EvdevScroll scroll;
std::string deviceName;
bool failureReported = false;  // the reason is said once, not at every return of the device
bool writeReported = false;

bool Wanted()
{
    return daemonContext.options.evdev || daemonContext.options.evdevScroll;
}

int OpenUinput()
{
    return open(qrv::SysPath(kUinputPath).c_str(), O_RDWR | O_CLOEXEC);
}

// Without the node or the right to it, the desktop's applications go
// without; X applications do not.
void ReportNoAccess(int error)
{
    if (failureReported)
        return;
    failureReported = true;
    UdCtlTellf("Cannot open %s (%s): no evdev device for the Kinetrope; X applications are served as before. "
               "To allow it: sudo Ktconfig udev %s --uinput",
               qrv::SysPath(kUinputPath).c_str(), strerror(error), devInfo.devicePath);
}

void ReportFailure(const Output& o, int error)
{
    if (failureReported)
        return;
    failureReported = true;
    UdCtlTellf("Could not make the evdev %s \"%s\" through %s: %s", o.what, deviceName.c_str(),
               qrv::SysPath(kUinputPath).c_str(), strerror(error));
}

using Description = std::unique_ptr<libevdev, decltype(&libevdev_free)>;

Description NewDescription(const std::string& name)
{
    Description d(libevdev_new(), libevdev_free);
    libevdev_set_name(d.get(), name.c_str());
    libevdev_set_id_bustype(d.get(), BUS_RS232);
    return d;
}

// Six absolute axes over the ranges, no flat and no fuzz (the shaping has
// filtered already), and the twelve joystick buttons.
Description JoystickDescription()
{
    Description d = NewDescription(deviceName);
    libevdev_enable_event_type(d.get(), EV_ABS);
    for (size_t i = 0; i < kEvdevAxisCodes.size(); i++) {
        input_absinfo abs{};
        abs.minimum = -ranges[i];
        abs.maximum = ranges[i];
        libevdev_enable_event_code(d.get(), EV_ABS, kEvdevAxisCodes[i], &abs);
    }
    libevdev_enable_event_type(d.get(), EV_KEY);
    for (int b = 0; b < kEvdevButtons; b++)
        libevdev_enable_event_code(d.get(), EV_KEY, static_cast<unsigned>(BTN_TRIGGER + b), nullptr);
    return d;
}

// A pointer, so that udev and libinput take it as one, whose wheels alone
// ever move: high resolution and the legacy clicks.
Description ScrollDescription()
{
    Description d = NewDescription(deviceName + " Scroll");
    libevdev_enable_event_type(d.get(), EV_REL);
    for (unsigned code : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES})
        libevdev_enable_event_code(d.get(), EV_REL, code, nullptr);
    libevdev_enable_event_type(d.get(), EV_KEY);
    for (unsigned code : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE})
        libevdev_enable_event_code(d.get(), EV_KEY, code, nullptr);
    return d;
}

void Create(Output& o, const Description& d)
{
    const int fd = o.keptFd >= 0 ? o.keptFd : OpenUinput();
    if (fd < 0) {
        ReportNoAccess(errno);
        return;
    }
    const int rc = libevdev_uinput_create_from_device(d.get(), fd, &o.ui);
    if (rc != 0) {
        o.ui = nullptr;
        if (fd != o.keptFd)
            close(fd);
        ReportFailure(o, -rc);
        return;
    }
    o.fd = fd;
    const char* node = libevdev_uinput_get_devnode(o.ui);
    UdCtlLogf("UdCtl: evdev %s \"%s\" made, %s", o.what, libevdev_get_name(d.get()), node ? node : "no node yet");
}

void Destroy(Output& o)
{
    if (!o.ui)
        return;
    libevdev_uinput_destroy(o.ui);  // leaves a descriptor it did not open
    o.ui = nullptr;
    if (o.fd != o.keptFd)
        close(o.fd);
    o.fd = -1;
}

// The frame in one write: the kernel hands it on at its SYN_REPORT.
void Write(Output& o, const EvdevFrame& f)
{
    if (!o.ui || f.count == 0)
        return;
    input_event events[std::tuple_size_v<decltype(f.events)>]{};
    for (int i = 0; i < f.count; i++) {
        const EvdevInput& in = f.events[static_cast<size_t>(i)];
        events[i].type = in.type;
        events[i].code = in.code;
        events[i].value = in.value;
    }
    const size_t size = sizeof(input_event) * static_cast<size_t>(f.count);
    ssize_t n;
    do
        n = write(o.fd, events, size);
    while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(size) && !writeReported) {
        writeReported = true;
        UdCtlWarnf("Could not write to the evdev %s \"%s\": %s", o.what, deviceName.c_str(),
                   n < 0 ? strerror(errno) : "short write");
    }
}

}  // namespace

void EvdevKeepUinput()
{
    if (geteuid() != 0)
        return;
    if (daemonContext.options.evdev)
        joystick.keptFd = OpenUinput();
    if (daemonContext.options.evdevScroll)
        scroller.keptFd = OpenUinput();
}

void EvdevDeviceFound(const UdDevInfo& info)
{
    if (!Wanted())
        return;
    EvdevDeviceLost();
    deviceName = EvdevDeviceName(info);
    ranges = EvdevAxisRanges(shaping.config, shaping.deviceClass);
    scroll = EvdevScroll{};
    if (daemonContext.options.evdev)
        Create(joystick, JoystickDescription());
    if (daemonContext.options.evdevScroll)
        Create(scroller, ScrollDescription());
}

void EvdevDeviceLost()
{
    Destroy(joystick);
    Destroy(scroller);
}

void EvdevSend(const UdEvent* ev)
{
    if (joystick.ui) {
        if (ev->kind == UD_EVENT_MOTION) {
            // The configuration changed under the joystick (a sensitivity
            // step, another configuration): its ranges follow.
            const EvdevRanges now = EvdevAxisRanges(shaping.config, shaping.deviceClass);
            if (now != ranges) {
                Destroy(joystick);
                ranges = now;
                Create(joystick, JoystickDescription());
            }
        }
        Write(joystick, EvdevJoystickFrame(*ev, ranges));
    }
    if (scroller.ui)
        Write(scroller, EvdevScrollFrame(scroll, *ev));
}
