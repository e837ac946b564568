#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages, as a user of them meets them:
#   check.sh build   <dir>   builds them with scripts/package into <dir>
#   check.sh lintian <dir>   lintian: no error, no warning; conffiles, man pages, hardening
#   check.sh install <dir>   installed into a throwaway root, used, its units enabled, purged
#   check.sh units   <dir>   systemd-analyze verify on both units, desktop-file-validate on the autostart entry
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
mode=$1 dir=$2
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
packages=(libqorvane-input7 libqorvane-input-dev qorvane qorvane-demos)

fail() { echo "FAIL: $*" >&2; exit 1; }
deb() { ls "$dir/$1"_*.deb 2>/dev/null | head -1; }
debs() {
    local p f
    for p in "${packages[@]}"; do
        f=$(deb "$p"); [ -n "$f" ] || fail "no package $p in $dir"
        echo "$f"
    done
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every package's files in one tree.
unpack() {
    local f
    for f in $(debs); do dpkg-deb -x "$f" "$1"; done
}

case $mode in
build)
    "$top/scripts/package" "$dir"
    ;;

lintian)
    command -v lintian >/dev/null || { echo "lintian is not installed: skipped"; exit 0; }
    # Informational tags are allowed; errors and warnings are not.
    lintian --fail-on error,warning --tag-display-limit 0 $(debs) >"$scratch/lintian" 2>&1 ||
        { cat "$scratch/lintian"; fail "lintian"; }

    root=$scratch/root
    unpack "$root"
    # /etc/Qorvane holds configuration, every file of it a conffile; the
    # paths the tools and inittab lines name lead to the programs.
    conffiles=$(dpkg-deb -I "$(deb qorvane)" conffiles)
    while read -r f; do
        f=${f#"$root"}
        echo "$conffiles" | grep -qx "$f" || fail "$f is no conffile"
        ! file -b "$root$f" | grep -q ELF || fail "a program in /etc: $f"
    done < <(find "$root/etc" -type f)
    # The links in /etc/Qorvane are the maintainer scripts' (made where the
    # name is free), none of them the packages' own files.
    for f in kinetroped ktping kttest kinetrope demos; do
        [ ! -e "$root/etc/Qorvane/$f" ] && [ ! -L "$root/etc/Qorvane/$f" ] || fail "/etc/Qorvane/$f is in a package"
    done
        # Manual pages compressed; the programs built with Debian's hardening flags.
    ! find "$root/usr/share/man" -type f ! -name '*.gz' | grep . || fail "uncompressed manual pages"
    elf=$(readelf -dlW --dyn-syms "$root/usr/bin/kinetroped")
    grep -q BIND_NOW <<<"$elf" || fail "kinetroped is not linked with -z now"
    grep -q GNU_RELRO <<<"$elf" || fail "kinetroped has no RELRO"
    grep -q '_chk@' <<<"$elf" || fail "kinetroped is not built with FORTIFY"
    # The pkg-config file forces neither the matrix library nor X11 on a program.
    pc=$root/usr/lib/$arch/pkgconfig/qorvane.pc
    libs=$(PKG_CONFIG_PATH=${pc%/*} pkg-config --libs qorvane)
    [ "$(echo $libs)" = "-lqorvane-input" ] || fail "pkg-config --libs: $libs"
    grep -q '^Libs.private: -lqrvmath -lm$' "$pc" || fail "no matrix library in Libs.private"
    grep -q '^Requires.private: x11$' "$pc" || fail "no x11 in Requires.private"
    ;;

install)
    root=$scratch/root admin=$scratch/root/var/lib/dpkg
    mkdir -p "$admin/info" "$admin/updates"
    touch "$admin/status"
    # Scripts run outside a chroot see the root in DPKG_ROOT; the throwaway
    # root has none of the libraries the packages depend on.
    dpkg_root() { dpkg --instdir="$root" --admindir="$admin" --force-script-chrootless --force-depends "$@"; }
    dpkg_root -i $(debs) >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
    for p in "${packages[@]}"; do
        dpkg-query --admindir="$admin" -W -f='${Status}\n' "$p" | grep -q "install ok installed" || fail "$p not installed"
    done

    # On PATH (links are followed inside the root).
    inroot() {
        local f=$root$1 n=0
        while [ -L "$f" ] && [ $n -lt 8 ]; do
            local t; t=$(readlink "$f")
            case $t in /*) f=$root$t ;; *) f=$(dirname "$f")/$t ;; esac
            n=$((n + 1))
        done
        echo "$f"
    }
    for p in bin/kinetroped bin/ktevents bin/Ktconfig bin/kttest bin/ktping bin/ktdemo bin/skyglide bin/ktlauncher \
             bin/ktpuzzle bin/ktsurfer bin/ktvibes; do
        [ -x "$(inroot "/usr/$p")" ] || fail "/usr/$p is not a program"
    done
    [ "$(readlink "$root/etc/Qorvane/kinetroped")" = /usr/bin/kinetroped ] || fail "/etc/Qorvane/kinetroped"
    [ -x "$(inroot /etc/Qorvane/kinetroped)" ] || fail "/etc/Qorvane/kinetroped does not lead to the daemon"
    demos=$(inroot /etc/Qorvane/demos)
    [ -x "$demos/ktlauncher" ] || fail "/etc/Qorvane/demos/ktlauncher"
    [ -f "$demos/data/shapes.dat" ] || fail "the default scene"
    MANPAGER=cat man -M "$root/usr/share/man" kinetroped 2>/dev/null | grep -q "^NAME" || fail "man kinetroped"
    MANPAGER=cat man -M "$root/usr/share/man" 8 Ktconfig 2>/dev/null | grep -q "systemctl" || fail "man Ktconfig"

    # An outside program built with nothing but pkg-config (the root's
    # prefix given for /usr) links and runs against the installed library.
    flags=$(PKG_CONFIG_PATH=$root/usr/lib/$arch/pkgconfig pkg-config --define-variable=prefix="$root/usr" --cflags --libs qorvane)
    cc "$top/tests/outside/app.c" -o "$scratch/app" $flags
    out=$(LD_LIBRARY_PATH=$root/usr/lib/$arch "$scratch/app" || true)
    [ "$out" = "7.5.0.6 20000" ] || fail "outside program: $out"

    # Both units enabled by hand, as an administrator would.
    systemctl --root="$root" enable kinetroped.service >>"$scratch/dpkg.log" 2>&1 || fail "systemctl enable"
    systemctl --root="$root" --global enable kinetroped.service >>"$scratch/dpkg.log" 2>&1 || fail "systemctl --global enable"
    [ -L "$root/etc/systemd/system/graphical.target.wants/kinetroped.service" ] || fail "system unit not enabled"
    [ -L "$root/etc/systemd/user/graphical-session.target.wants/kinetroped.service" ] || fail "user unit not enabled"

    # Removing keeps only the conffiles (and the links an administrator
    # made); purging leaves no file and no link of the packages behind. The
    # directories left are the system's (systemd's, dpkg's).
    dpkg_root -r "${packages[@]}" >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r"; }
    left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print | grep -v '^\./etc/' || true)
    [ -z "$left" ] || fail "left after dpkg -r: $left"
    dpkg_root --purge "${packages[@]}" >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge"; }
    left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)
    [ -z "$left" ] || fail "left after dpkg --purge: $left"
    [ ! -e "$root/etc/Qorvane" ] || fail "/etc/Qorvane left after dpkg --purge"
    ;;

units)
    command -v systemd-analyze >/dev/null || fail "systemd-analyze is missing (scripts/deps.sh installs systemd)"
    root=$scratch/root
    unpack "$root"
    # The system's targets the units order themselves by.
    mkdir -p "$root/lib/systemd/system" "$root/usr/lib/systemd/user"
    cp -a /lib/systemd/system/*.target "$root/lib/systemd/system/"
    MANPATH=$root/usr/share/man systemd-analyze --root="$root" verify /lib/systemd/system/kinetroped.service \
        >"$scratch/verify" 2>&1 || { cat "$scratch/verify"; fail "systemd-analyze verify"; }
    [ ! -s "$scratch/verify" ] || { cat "$scratch/verify"; fail "systemd-analyze verify has remarks"; }
    # A user manager has no --root: the unit is verified as it is, its
    # program named where the root holds it.
    mkdir -m 700 "$scratch/run"
    sed "s|^ExecStart=/|ExecStart=$root/|" "$root/usr/lib/systemd/user/kinetroped.service" >"$scratch/kinetroped.service"
    XDG_RUNTIME_DIR=$scratch/run MANPATH=$root/usr/share/man systemd-analyze --user verify "$scratch/kinetroped.service" \
        >"$scratch/verify" 2>&1 || { cat "$scratch/verify"; fail "systemd-analyze --user verify"; }
    [ ! -s "$scratch/verify" ] || { cat "$scratch/verify"; fail "systemd-analyze --user verify has remarks"; }
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/deps.sh installs it)"
    desktop-file-validate "$root/etc/xdg/autostart/kinetroped.desktop" || fail "desktop-file-validate"
    grep -q '^EnvironmentFile=-/etc/default/kinetroped$' "$root/lib/systemd/system/kinetroped.service" || fail "environment file"
    grep -q '^KINETROPED_ARGS="-d /dev/ttyS0"$' "$root/etc/default/kinetroped" || fail "default arguments"
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
echo "package $mode: ok"
