#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the evdev device of a given name, for the system test's guest.

  evdev_reader.py NAME --info              what the device is: node, bus, axes, keys, wheels
  evdev_reader.py NAME --events N [-t S]   its events, one line each, until N of them (SYN not counted)
  evdev_reader.py NAME --absent [-t S]     waits until no device has the name

The device is waited for (-w, seconds) before --info and --events. Event
lines: "ABS ABS_X -120", "KEY BTN_TRIGGER 1", "REL REL_WHEEL_HI_RES 10",
"SYN"; "ready" (after --events has the device open) tells the caller to
start the packets. Exit status 0 when done, 1 on a timeout or no device,
2 for bad usage.
"""

import argparse
import select
import sys
import time

import evdev
from evdev import ecodes

# The joystick's codes carry two names; the device's are these.
PREFERRED = {ecodes.BTN_TRIGGER: "BTN_TRIGGER", ecodes.BTN_LEFT: "BTN_LEFT"}


def code_name(type_, code):
    if type_ == ecodes.EV_KEY and code in PREFERRED:
        return PREFERRED[code]
    names = ecodes.bytype.get(type_, {}).get(code, str(code))
    return names[0] if isinstance(names, (list, tuple)) else names


def code_name_bus(bustype):
    return ecodes.BUS.get(bustype, str(bustype))


def find(name):
    for path in evdev.list_devices():
        try:
            device = evdev.InputDevice(path)
        except OSError:
            continue  # gone meanwhile, or not ours to open
        if device.name == name:
            return device
        device.close()
    return None


def wait_for(name, seconds):
    deadline = time.monotonic() + seconds
    while True:
        device = find(name)
        if device or time.monotonic() >= deadline:
            return device
        time.sleep(0.1)


def info(device):
    caps = device.capabilities(absinfo=True)
    print("node", device.path)
    print("bus", code_name_bus(device.info.bustype))
    for code, absinfo in caps.get(ecodes.EV_ABS, []):
        print("abs", code_name(ecodes.EV_ABS, code), absinfo.min, absinfo.max, "fuzz", absinfo.fuzz, "flat", absinfo.flat)
    for code in caps.get(ecodes.EV_KEY, []):
        print("key", code_name(ecodes.EV_KEY, code))
    for code in caps.get(ecodes.EV_REL, []):
        print("rel", code_name(ecodes.EV_REL, code))


def events(device, count, seconds):
    print("ready", flush=True)
    deadline = time.monotonic() + seconds
    seen = 0
    while seen < count:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([device.fd], [], [], left)[0]:
            print("timeout after", seen, "events", file=sys.stderr)
            return 1
        for event in device.read():
            if event.type == ecodes.EV_SYN:
                if event.code == ecodes.SYN_REPORT:
                    print("SYN", flush=True)
                continue
            kind = {ecodes.EV_ABS: "ABS", ecodes.EV_KEY: "KEY", ecodes.EV_REL: "REL"}.get(event.type, str(event.type))
            print(kind, code_name(event.type, event.code), event.value, flush=True)
            seen += 1
    return 0


def main():
    parser = argparse.ArgumentParser(description="Reads the evdev device of a given name.")
    parser.add_argument("name")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--info", action="store_true")
    mode.add_argument("--events", type=int, metavar="N")
    mode.add_argument("--absent", action="store_true")
    parser.add_argument("-w", "--wait", type=float, default=10, help="seconds to wait for the device")
    parser.add_argument("-t", "--timeout", type=float, default=10, help="seconds for the events or the absence")
    args = parser.parse_args()

    if args.absent:
        deadline = time.monotonic() + args.timeout
        while find(args.name):
            if time.monotonic() >= deadline:
                print("still there:", args.name, file=sys.stderr)
                return 1
            time.sleep(0.1)
        return 0
    device = wait_for(args.name, args.wait)
    if not device:
        print("no evdev device named", repr(args.name), file=sys.stderr)
        return 1
    if args.info:
        info(device)
        return 0
    return events(device, args.events, args.timeout)


if __name__ == "__main__":
    sys.exit(main())
