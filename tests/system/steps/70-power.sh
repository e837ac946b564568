# SPDX-License-Identifier: MIT
# The device switched off for 10 s and on again: its power-up text
# re-initialises it, and its motion reaches the application again.
pid=$(start_ktevents power) || fail "ktevents did not shake hands with the daemon"
host off
sleep 10   # the device stays off this long: the time is the test's input
[ "$(user_unit ActiveState)" = active ] || fail "the user unit ended while the device was off"
host on --now
host send powerup
host send "pause 500"
host send "motion 0 0 0 250 0 0"
host send "rest"
wait_event power '^motion 0 0 0 2' 30 || fail "no motion reached ktevents after the device came back: status \"$(user_unit StatusText)\""
# The power-up text made the daemon set the device up again.
received=$(host record)
echo "the device received: $received"
grep -q 'M' <<<"$received" || fail "the device was not set up again after it came back: it received \"$received\""
user_unit StatusText | grep -q '^serving a Kinetrope K520 on /dev/kinetrope' || fail "the status is \"$(user_unit StatusText)\""
stop_ktevents "$pid"
