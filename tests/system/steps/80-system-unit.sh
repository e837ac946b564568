# SPDX-License-Identifier: MIT
# The system unit with /etc/default/kinetroped: started by systemd as root,
# it finds the seat's user through logind and serves that user's display
# as that user.
as_seat systemctl --user disable --now kinetroped
echo 'KINETROPED_ARGS="-d /dev/kinetrope"' >/etc/default/kinetroped
systemctl start kinetroped || fail "systemctl start kinetroped failed: $(systemctl show -P StatusText kinetroped)"
serving() { systemctl show -P StatusText kinetroped | grep -q "^serving"; }
wait_for 30 serving ||
    fail "the system unit is $(systemctl show -P ActiveState kinetroped), status \"$(systemctl show -P StatusText kinetroped)\""
pid=$(systemctl show -P MainPID kinetroped)
user=$(ps -o user= -p "$pid")
[ "$user" = "$SEAT_USER" ] || fail "the system unit's daemon runs as $user, not as $SEAT_USER"
events=$(start_ktevents system) || fail "ktevents did not shake hands with the system unit's daemon"
host send "motion 0 180 0 0 0 0"
host send "rest"
wait_event system '^motion 0 1' || fail "no motion reached ktevents through the system unit's daemon"
stop_ktevents "$events"
systemctl stop kinetroped
