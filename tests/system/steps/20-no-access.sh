# SPDX-License-Identifier: MIT
# The daemon in the user's session on a port the user may not open yet (no
# udev rule: the port is root's and dialout's), restarted by systemd on
# failure as the user unit is: it waits without ending, says once at
# priority warning or above what to do ("sudo Ktconfig udev <port>"), and
# serves as soon as the port opens to the user.
device_on
[ "$(open_as "$SEAT_USER" /dev/ttyS1)" = EACCES ] || fail "$SEAT_USER may open /dev/ttyS1 before any rule"
# The daemon goes and the port is root's again whatever the outcome: the
# steps after this one start from a machine without the rule.
trap 'as_seat systemctl --user stop kinetroped-no-access.service || true; as_seat systemctl --user reset-failed kinetroped-no-access.service 2>/dev/null || true; setfacl -x "u:$SEAT_USER" /dev/ttyS1 2>/dev/null || true' EXIT
as_seat systemd-run --user --no-block --unit=kinetroped-no-access -p Type=notify -p Restart=on-failure \
    -p RestartSec=5 "$(command -v kinetroped)" -d /dev/ttyS1
unit() { as_seat systemctl --user show -P "$1" kinetroped-no-access.service; }
advised() { unit StatusText | grep -q 'sudo Ktconfig udev /dev/ttyS1'; }
wait_for 20 advised || fail "the status does not say what to do: \"$(unit StatusText)\" ($(unit ActiveState))"
# A restart storm shows within the restart delay (5 s) and a little more.
sleep 7
[ "$(unit NRestarts)" = 0 ] || fail "the daemon restarted $(unit NRestarts) times waiting for the port"
case $(unit ActiveState) in active|activating) ;; *) fail "the daemon is $(unit ActiveState) while waiting for the port" ;; esac
lines=$(journalctl -b _SYSTEMD_USER_UNIT=kinetroped-no-access.service -p warning -o cat | grep -c 'sudo Ktconfig udev /dev/ttyS1' || true)
[ "$lines" = 1 ] || fail "$lines journal lines at priority warning or above give the remedy (one expected)"
journalctl -b _SYSTEMD_USER_UNIT=kinetroped-no-access.service -o short-monotonic
# The port opens to the user: served within a few seconds.
setfacl -m "u:$SEAT_USER:rw" /dev/ttyS1
serving() { unit StatusText | grep -q '^serving'; }
wait_for 5 serving || fail "not serving 5 s after the port opened to the user: \"$(unit StatusText)\""
