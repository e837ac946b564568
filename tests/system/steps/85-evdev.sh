# SPDX-License-Identifier: MIT
# The evdev road through uinput. In the seat user's session without the
# uinput rule the daemon says once what would allow it and serves X as
# before. The system unit, started as root, keeps /dev/uinput: with -evdev a
# joystick udev calls one, carrying the values the X client receives for the
# same packets; with -evdev-scroll a wheel libinput reads; both go with the
# device and come back with it.
reader=/usr/lib/qrvtest/evdev_reader.py
joystick="Kinetrope K520 XTR"
device_on
modprobe uinput
[ -c /dev/uinput ] || fail "no /dev/uinput in the guest"

# 1. The user's session, no right to /dev/uinput.
as_seat systemd-run --user --unit=qrv-evdev --property=Type=notify \
    "$(command -v kinetroped)" -d /dev/kinetrope -evdev || fail "the user's daemon with -evdev did not start"
trap 'as_seat systemctl --user stop qrv-evdev 2>/dev/null || true' EXIT
user_serving() { as_seat systemctl --user show -P StatusText qrv-evdev | grep -q '^serving'; }
wait_for 30 user_serving || fail "the user's daemon with -evdev does not serve: \"$(as_seat systemctl --user show -P StatusText qrv-evdev)\""
pid=$(start_ktevents user-evdev) || fail "ktevents did not shake hands with the user's daemon"
host send "motion 0 220 0 0 0 0"
host send "rest"
wait_event user-evdev '^motion' || fail "X delivery stopped for want of /dev/uinput"
stop_ktevents "$pid"
lines=$(journalctl -b _SYSTEMD_USER_UNIT=qrv-evdev.service -o cat | grep -c '/dev/uinput' || true)
journalctl -b _SYSTEMD_USER_UNIT=qrv-evdev.service -o cat | grep '/dev/uinput' || true
[ "$lines" = 1 ] || fail "$lines journal lines about /dev/uinput, not one"
journalctl -b _SYSTEMD_USER_UNIT=qrv-evdev.service -o cat | grep -q 'sudo Ktconfig udev .* --uinput' ||
    fail "the line about /dev/uinput names no remedy"
as_seat systemctl --user stop qrv-evdev
trap - EXIT

# 2. The system unit with both devices.
echo 'KINETROPED_ARGS="-d /dev/kinetrope -evdev -evdev-scroll"' >/etc/default/kinetroped
trap 'systemctl stop kinetroped || true' EXIT
systemctl restart kinetroped || fail "systemctl restart kinetroped failed"
serving() { systemctl show -P StatusText kinetroped | grep -q "^serving"; }
wait_for 40 serving || fail "the system unit with -evdev does not serve: \"$(systemctl show -P StatusText kinetroped)\""
"$reader" "$joystick" --info -w 20 >"$OUT/evdev-info.txt" || fail "no evdev device \"$joystick\""
cat "$OUT/evdev-info.txt"
grep -qx 'bus BUS_RS232' "$OUT/evdev-info.txt" || fail "the joystick is not on BUS_RS232"
[ "$(grep -c '^abs ABS_R\?[XYZ] .* fuzz 0 flat 0$' "$OUT/evdev-info.txt")" = 6 ] || fail "the joystick has not six axes without fuzz and flat"
[ "$(grep -c '^key ' "$OUT/evdev-info.txt")" = 12 ] || fail "the joystick has not twelve buttons"
node=$(awk '$1 == "node" { print $2 }' "$OUT/evdev-info.txt")
udevadm info --query=property --name="$node" | grep -qx 'ID_INPUT_JOYSTICK=1' || fail "udev does not call $node a joystick"

# The same packets to the X client and to the joystick.
pid=$(start_ktevents evdev) || fail "ktevents did not shake hands with the system unit's daemon"
"$reader" "$joystick" --events 100 -t 30 >"$OUT/evdev-events.txt" 2>&1 &
rpid=$!
wait_for 20 grep -q '^ready' "$OUT/evdev-events.txt" || fail "the evdev reader did not open the joystick"
host send "motion 300 -200 100 40 -50 60"
host send "rest"
host send "press 2"
host send "release 2"
wait_event evdev '^release 2' || fail "button 2 did not reach ktevents"
wait_for 20 grep -q '^KEY .* 0$' "$OUT/evdev-events.txt" || fail "no button release on the joystick: $(tr '\n' ';' <"$OUT/evdev-events.txt")"
kill "$rpid" 2>/dev/null || true
stop_ktevents "$pid"
cat "$OUT/evdev-events.txt"
python3 - "$OUT/ktevents-evdev.txt" "$OUT/evdev-events.txt" >"$OUT/evdev-compare.txt" 2>&1 <<'EOF' || fail "the joystick and the X client differ: $(tr '\n' ';' <"$OUT/evdev-compare.txt")"
import sys
axes = ["ABS_X", "ABS_Y", "ABS_Z", "ABS_RX", "ABS_RY", "ABS_RZ"]
buttons = ["BTN_TRIGGER", "BTN_THUMB", "BTN_THUMB2", "BTN_TOP", "BTN_TOP2", "BTN_PINKIE",
           "BTN_BASE", "BTN_BASE2", "BTN_BASE3", "BTN_BASE4", "BTN_BASE5", "BTN_BASE6"]
x = [l.split() for l in open(sys.argv[1])]
ev = [l.split() for l in open(sys.argv[2])]
motion = [round(float(v)) for v in next(l for l in x if l[0] == "motion")[1:7]]
# The kernel passes on an axis only when its value changes: the frame of the
# motion is what was set before the first SYN.
first = {}
for l in ev:
    if l[0] == "SYN":
        break
    if l[0] == "ABS":
        first[l[1]] = int(l[2])
got = [first.get(a, 0) for a in axes]
print("X client", motion, "joystick", got)
assert motion != [0] * 6, "no motion at the X client"
assert got == motion, "motion differs"
last = {}
for l in ev:
    if l[0] == "ABS":
        last[l[1]] = int(l[2])
assert all(last.get(a, 0) == 0 for a in axes), "the axes did not return to 0 at rest: %s" % last
press = next(int(l[1]) for l in x if l[0] == "press")
keys = [(l[1], int(l[2])) for l in ev if l[0] == "KEY"]
assert keys == [(buttons[press - 1], 1), (buttons[press - 1], 0)], "buttons %s for the X client's %d" % (keys, press)
EOF
cat "$OUT/evdev-compare.txt"

# The wheel: libinput reads the scroll device as one.
scroll=$("$reader" "$joystick Scroll" --info -w 10 | awk '$1 == "node" { print $2 }')
[ -n "$scroll" ] || fail "no scroll device \"$joystick Scroll\""
timeout 15 libinput debug-events --device "$scroll" >"$OUT/evdev-libinput.txt" 2>&1 &
lpid=$!
wait_for 10 grep -q 'DEVICE_ADDED' "$OUT/evdev-libinput.txt" || fail "libinput did not take the scroll device"
# libinput holds back a wheel's first high-resolution units until they come
# to half a click: the ball pushed well away for a while gives several.
for _ in $(seq 25); do host send "motion 0 0 -6000 0 0 0"; done
host send "rest"
wait_for 10 grep -q 'POINTER_SCROLL_WHEEL' "$OUT/evdev-libinput.txt" ||
    fail "libinput saw no wheel: $(tail -3 "$OUT/evdev-libinput.txt" | tr '\n' ';')"
kill "$lpid" 2>/dev/null || true
grep -m2 POINTER_SCROLL_WHEEL "$OUT/evdev-libinput.txt"

# Gone when the daemon ends.
systemctl stop kinetroped
"$reader" "$joystick" --absent -t 20 || fail "the joystick stayed when the daemon ended"
echo 'KINETROPED_ARGS="-d /dev/kinetrope"' >/etc/default/kinetroped
trap - EXIT

# Lost with the device, back with it. A built-in port never says that its
# device went (a silent line is all it shows), so the device here is one
# played on a pseudo-terminal, which hangs up when its player ends.
link=/run/qrvtest-kt
ktsim --model K520 --link "$link" >/dev/null 2>&1 &
sim=$!
wait_for 10 test -e "$link" || fail "ktsim made no $link"
env DISPLAY=:0 XAUTHORITY=/home/$SEAT_USER/.Xauthority "$(command -v kinetroped)" -nb -e -evdev -d "$link" \
    >"$OUT/evdev-lost.err" 2>&1 &
daemon=$!
trap 'kill $sim $daemon 2>/dev/null || true' EXIT
"$reader" "$joystick" --info -w 40 >/dev/null || fail "no joystick for the device on $link: $(tr '\n' ';' <"$OUT/evdev-lost.err")"
kill "$sim"
"$reader" "$joystick" --absent -t 20 || fail "the joystick stayed when the device was lost"
ktsim --model K520 --link "$link" >/dev/null 2>&1 &
sim=$!
"$reader" "$joystick" --info -w 40 >/dev/null || fail "the joystick did not come back with the device: $(tr '\n' ';' <"$OUT/evdev-lost.err")"
