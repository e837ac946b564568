# SPDX-License-Identifier: MIT
# The unit stopped, the port announced again (as plugging the device in
# does): udev's SYSTEMD_USER_WANTS starts the user's unit again.
as_seat systemctl --user stop kinetroped
[ "$(user_unit ActiveState)" = inactive ] || fail "the user unit did not stop"
udevadm trigger --action=add /dev/ttyS1
active() { [ "$(user_unit ActiveState)" = active ]; }
serving() { user_unit StatusText | grep -q '^serving'; }
wait_for 30 active || fail "the user unit did not start on the port's add event: $(user_unit ActiveState)"
wait_for 30 serving || fail "the user unit started by udev is not serving: \"$(user_unit StatusText)\""
