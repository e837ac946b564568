# SPDX-License-Identifier: MIT
# sudo apt install ./build/package/*.deb: offline, every dependency is on
# the machine already; then the programs and manual pages are there.
cd /root/debs
apt-get install -y ./*.deb || fail "apt install ./*.deb failed"
for p in libqorvane-input7 libqorvane-input-dev qorvane qorvane-demos; do
    dpkg-query -W -f='${Status}\n' "$p" | grep -q 'install ok installed' || fail "$p is not installed"
done
command -v kinetroped || fail "kinetroped is not on PATH"
command -v Ktconfig || fail "Ktconfig is not on PATH"
man -w kinetroped || fail "no manual page kinetroped(8)"
man kinetroped | grep -q kinetroped || fail "man kinetroped shows nothing"
systemctl cat kinetroped.service >/dev/null || fail "no system unit kinetroped.service"
[ "$(systemctl is-enabled kinetroped.service)" = disabled ] || fail "the system unit is not shipped disabled"
