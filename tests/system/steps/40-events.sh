# SPDX-License-Identifier: MIT
# Motion and a button of the device reach an X client of the session, and
# the daemon's control panel shows on the session's display.
pid=$(start_ktevents events) || fail "ktevents did not shake hands with the daemon: $(cat "$OUT/ktevents-events.err")"
host send "motion 300 -200 100 0 0 0"
host send "rest"
host send "press 1"
host send "release 1"
wait_event events '^motion 3' || fail "no motion reached ktevents: $(head -3 "$OUT/ktevents-events.txt" | tr '\n' ';')"
wait_event events '^press 1' || fail "no press of button 1 reached ktevents"
wait_event events '^release 1' || fail "no release of button 1 reached ktevents"
kill "$pid"
head -5 "$OUT/ktevents-events.txt"
# The panel: the daemon's windows on :0, and a picture of the screen.
as_seat xwininfo -root -tree | tee "$OUT/windows.txt"
as_seat xwd -root -silent >"$OUT/panel-guest.xwd" || fail "xwd could not take the screen"
