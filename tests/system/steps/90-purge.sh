# SPDX-License-Identifier: MIT
# apt purge of the four packages leaves nothing of the suite: no rule, no
# /dev/kinetrope and no ACL of it, no /etc/Qorvane, no units nor their
# links. The user's own enablement link in the home is the user's.
apt-get purge -y qorvane qorvane-demos libqorvane-input-dev libqorvane-input7 || fail "apt purge failed"
udevadm settle
left=()
for path in /etc/udev/rules.d/60-kinetrope.rules /etc/udev/rules.d/60-kinetrope.rules.old \
            /dev/kinetrope /etc/Qorvane /etc/default/kinetroped /etc/xdg/autostart/kinetroped.desktop \
            /lib/systemd/system/kinetroped.service /usr/lib/systemd/user/kinetroped.service; do
    [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done
while read -r link; do left+=("$link"); done < <(find /etc/systemd /usr/lib/systemd /lib/systemd -name 'kinetroped*' 2>/dev/null)
[ ${#left[@]} -eq 0 ] || fail "purge left ${left[*]}"
getfacl -p /dev/ttyS1 | grep -q "^user:$SEAT_USER:" && fail "$SEAT_USER keeps the ACL on /dev/ttyS1 after purge"
pgrep -x kinetroped && fail "a kinetroped still runs"
dpkg -l | grep -E '^.. +(lib)?qorvane' && fail "dpkg still lists packages of the suite"
command -v kinetroped && fail "kinetroped is still on PATH"
true
