# SPDX-License-Identifier: MIT
# sudo Ktconfig udev /dev/ttyS1: the rule, /dev/kinetrope, the tags, and
# the port open to the seat's user (ACL) and to no other user.
device_on
Ktconfig udev /dev/ttyS1 || fail "Ktconfig udev /dev/ttyS1 failed"
rule=/etc/udev/rules.d/60-kinetrope.rules
[ -f "$rule" ] || fail "no $rule"
cat "$rule"
grep -q 'SYMLINK+="kinetrope"' "$rule" || fail "the rule names no /dev/kinetrope"
udevadm settle
wait_for 10 test /dev/kinetrope -ef /dev/ttyS1 || fail "/dev/kinetrope is not /dev/ttyS1"
tags=$(udevadm info --query=property --name=/dev/ttyS1)
echo "$tags"
grep -q '^CURRENT_TAGS=.*:uaccess:' <<<"$tags" || fail "/dev/ttyS1 has no uaccess tag"
grep -q '^CURRENT_TAGS=.*:systemd:' <<<"$tags" || fail "/dev/ttyS1 has no systemd tag"
grep -q '^SYSTEMD_USER_WANTS=.*kinetroped.service' <<<"$tags" || fail "/dev/ttyS1 wants no user's kinetroped.service"
acl_has() { getfacl -p /dev/ttyS1 | grep -q "^user:$1:rw"; }
wait_for 10 acl_has "$SEAT_USER" || fail "$SEAT_USER at the seat has no ACL on /dev/ttyS1: $(getfacl -pc /dev/ttyS1 | tr '\n' ' ')"
getfacl -p /dev/ttyS1
! acl_has "$OTHER_USER" || fail "$OTHER_USER has an ACL on /dev/ttyS1"
# The port may be open in the seat user's daemon already (udev started it).
case $(open_as "$SEAT_USER" /dev/kinetrope) in opened|EBUSY) ;; *) fail "$SEAT_USER cannot open /dev/kinetrope: $(open_as "$SEAT_USER" /dev/kinetrope)" ;; esac
[ "$(open_as "$OTHER_USER" /dev/kinetrope)" = EACCES ] || fail "$OTHER_USER opening /dev/kinetrope: $(open_as "$OTHER_USER" /dev/kinetrope), not EACCES"
