# SPDX-License-Identifier: MIT
# Motion and a button of the device reach an X client of the session; the
# daemon's control panel shows on the session's display, with its own fonts.
# The shipped default configuration gives the buttons to the daemon's
# functions: the user picks "Application Buttons" (what the panel's
# configuration list writes to ~/.qrvrc), whose buttons 1 to 11 go to the
# application, and the daemon starts again with it.
as_seat sh -c 'echo "Application Buttons" >"$HOME/.qrvrc"'
as_seat systemctl --user restart kinetroped
serving() { user_unit StatusText | grep -q '^serving'; }
wait_for 30 serving || fail "the daemon did not serve again after a restart: \"$(user_unit StatusText)\""
pid=$(start_ktevents events) || fail "ktevents did not shake hands with the daemon: $(cat "$OUT/ktevents-events.err")"
host send "motion 300 -200 100 0 0 0"
host send "rest"
host send "press 2"
host send "release 2"
moved=yes; pressed=yes
wait_event events '^motion 3' || moved=
wait_event events '^press 2' && wait_event events '^release 2' || pressed=
stop_ktevents "$pid"
head -5 "$OUT/ktevents-events.txt"
# The panel's window (the daemon's top-level one), pictured once ktevents'
# window has gone and what it covered is drawn again (a picture: no
# condition to wait for).
as_seat xwininfo -root -tree >"$OUT/windows.txt" || true
panel=$(awk '/\("kinetroped" "Ktroped_XCM"\)/ { print $1; exit }' "$OUT/windows.txt")
[ -n "$panel" ] || fail "no window of the daemon on :0"
sleep 1
as_seat xwd -id "$panel" -silent >"$OUT/panel-guest.xwd" || fail "xwd could not take the panel's window"
as_seat xwd -root -silent >"$OUT/screen-guest.xwd" || true
[ -n "$moved" ] || fail "no motion reached ktevents: $(head -3 "$OUT/ktevents-events.txt" | tr '\n' ';')"
[ -n "$pressed" ] || fail "button 2 did not reach ktevents: $(grep -E 'press|release' "$OUT/ktevents-events.txt" | tr '\n' ';')"
fonts=$(journalctl -b _SYSTEMD_USER_UNIT=kinetroped.service -o cat | grep -c 'not found, using fixed' || true)
[ "$fonts" = 0 ] || fail "the panel found $fonts of its fonts missing: $(journalctl -b _SYSTEMD_USER_UNIT=kinetroped.service -o cat | grep -m1 'not found, using fixed')"
