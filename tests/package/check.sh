#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages, as a user of them meets them:
#   check.sh build   <dir>   builds them with scripts/package into <dir>
#   check.sh lintian <dir>   lintian --pedantic on them and the source: no error, warning or
#                            pedantic tag; conffiles, man pages, hardening, the layout
#   check.sh install <dir>   installed into a throwaway root, used, its units enabled, an
#                            administrator's links and the udev rule, purged
#   check.sh units   <dir>   systemd-analyze verify on both units, desktop-file-validate on the autostart entry
#   check.sh autopkgtest <dir>  (root) debian/tests on this machine, the packages installed
#                            into its system and purged again
#   check.sh piuparts <dir>  (root) piuparts on each package and on all four, with the
#                            mirror (a Debian root made once, kept in <dir>)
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
    # The source package too, made from what git tracks, as scripts/package
    # builds it.
    mkdir "$scratch/qorvane"
    git -C "$top" ls-files -z --cached | (cd "$top" && tar -cf - --no-recursion --ignore-failed-read --null -T -) |
        tar -xf - -C "$scratch/qorvane"
    (cd "$scratch" && dpkg-source -b qorvane >/dev/null)
    # Informational tags are allowed, but for a missing symbols file; errors,
    # warnings and pedantic tags are not.
    lintian --pedantic -I --fail-on error,warning,pedantic --tag-display-limit 0 \
        $(debs) "$scratch"/qorvane_*.dsc >"$scratch/lintian" 2>&1 || { cat "$scratch/lintian"; fail "lintian"; }
    ! grep -q no-symbols-control-file "$scratch/lintian" || { cat "$scratch/lintian"; fail "no symbols file"; }
    dpkg-deb -I "$(deb libqorvane-input7)" symbols | grep -q '^ QRV_InputDispatch@Base 9.2.17$' ||
        fail "the library's package has no symbols file"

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
    # The headers in a folder of their own, the flags leading there.
    for h in qrvinput.h qrvxcm.h qrvmath.h; do
        [ -f "$root/usr/include/qorvane/$h" ] || fail "no /usr/include/qorvane/$h"
    done
    ! find "$root/usr/include" -maxdepth 1 -name '*.h' | grep . || fail "headers at the top of /usr/include"
    [ "$(PKG_CONFIG_PATH=${pc%/*} pkg-config --cflags qorvane | xargs)" = "-I/usr/include/qorvane" ] || fail "pkg-config --cflags"
    # Nothing of the C++ runtime in the matrix library: a C program links it
    # with what pkg-config names.
    cxx=$(nm -u "$root/usr/lib/$arch/libqrvmath.a" | awk '{print $2}' | grep -E '^(_Zn|_Zd|_ZS|_ZT|__cxa|__gxx|_Unwind)' || true)
    [ -z "$cxx" ] || fail "the matrix library needs the C++ runtime: $cxx"
    # The daemon on PATH with its page in section 1; the first steps on
    # Debian; uinput loaded at boot.
    [ -x "$root/usr/bin/kinetroped" ] && [ ! -e "$root/usr/sbin/kinetroped" ] || fail "kinetroped is not in /usr/bin"
    [ -f "$root/usr/share/man/man1/kinetroped.1.gz" ] || fail "no kinetroped(1)"
    ! grep -rq 'kinetroped(8)' "$root/usr/lib/systemd" "$root/lib/systemd" || fail "a unit names kinetroped(8)"
    [ -s "$root/usr/share/doc/qorvane/README.Debian" ] || fail "no README.Debian"
    [ "$(grep -v '^#' "$root/usr/lib/modules-load.d/qorvane.conf")" = uinput ] || fail "modules-load.d"
    control() { dpkg-deb -f "$(deb "$1")" "$2"; }
    for p in qorvane qorvane-demos; do
        [ "$(control "$p" Multi-Arch)" = foreign ] || fail "$p is not Multi-Arch: foreign"
    done
    # The fonts are the X server's concern, so recommended (apt installs
    # them with the package), not depended on.
    for font in xfonts-75dpi xfonts-100dpi; do
        control qorvane Recommends | grep -qw "$font" || fail "qorvane does not recommend $font"
    done
    control qorvane-demos Recommends | grep -qw xfonts-100dpi || fail "qorvane-demos does not recommend xfonts-100dpi"
    grep -q '^License: MIT$' "$root/usr/share/doc/qorvane/copyright" || fail "no licence in the copyright file"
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

    # The links in /etc/Qorvane, made by the maintainer scripts. An
    # administrator's own (a link elsewhere, a program in place of one)
    # survives a reinstallation, which makes again only the one removed.
    links="kinetroped:/usr/bin/kinetroped ktping:/usr/bin/ktping kttest:/usr/bin/kttest kinetrope:/usr/bin/Ktconfig
           demos:/usr/lib/qorvane/demos"
    for l in $links; do
        [ "$(readlink "$root/etc/Qorvane/${l%%:*}")" = "${l#*:}" ] || fail "/etc/Qorvane/${l%%:*} does not lead to ${l#*:}"
    done
    echo 'KINETROPED_ARGS="-d /dev/ttyS1"' >"$root/etc/default/kinetroped"
    ln -sfn /usr/local/bin/myping "$root/etc/Qorvane/ktping"
    rm "$root/etc/Qorvane/kinetrope"
    printf '#!/bin/sh\n' >"$root/etc/Qorvane/kinetrope"
    rm "$root/etc/Qorvane/kttest"
    dpkg_root -i $(debs) >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i again"; }
    [ "$(readlink "$root/etc/Qorvane/ktping")" = /usr/local/bin/myping ] || fail "the administrator's link was replaced"
    [ -f "$root/etc/Qorvane/kinetrope" ] && [ ! -L "$root/etc/Qorvane/kinetrope" ] || fail "the administrator's program was replaced"
    [ "$(readlink "$root/etc/Qorvane/kttest")" = /usr/bin/kttest ] || fail "a removed link was not made again"
    grep -q ttyS1 "$root/etc/default/kinetroped" || fail "the administrator's edit of a conffile was replaced"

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
    # What "Ktconfig udev" wrote goes on purge; a link there (a mask to
    # /dev/null) is the administrator's and stays.
    rules=$root/etc/udev/rules.d
    mkdir -p "$rules"
    echo '# written by Ktconfig' >"$rules/60-kinetrope.rules"
    ln -s /dev/null "$rules/60-kinetrope.rules.old"
    dpkg_root --purge "${packages[@]}" >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge"; }
    [ ! -e "$rules/60-kinetrope.rules" ] || fail "the udev rule left after dpkg --purge"
    [ -L "$rules/60-kinetrope.rules.old" ] || fail "a link in rules.d was removed"
    rm "$rules/60-kinetrope.rules.old"
    rmdir "$rules" "$root/etc/udev"
    # The administrator's own in /etc/Qorvane stay; then they go too, and
    # nothing of the packages is left.
    [ "$(readlink "$root/etc/Qorvane/ktping")" = /usr/local/bin/myping ] || fail "the administrator's link was purged"
    [ -f "$root/etc/Qorvane/kinetrope" ] || fail "the administrator's program was purged"
    [ "$(ls -A "$root/etc/Qorvane")" = "$(printf 'kinetrope\nktping')" ] || fail "left in /etc/Qorvane: $(ls -A "$root/etc/Qorvane")"
    rm -r "$root/etc/Qorvane"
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

autopkgtest)
    for c in autopkgtest debsums; do
        command -v $c >/dev/null || fail "$c is missing (scripts/deps.sh installs it)"
    done
    if [ "$(id -u)" -ne 0 ]; then
        echo "package autopkgtest: skipped: it installs the packages into this system, which needs root"
        exit 0
    fi
    # One run at a time on this machine (checkouts side by side).
    exec 9>/run/lock/qorvane-autopkgtest.lock
    flock -w 600 9 || fail "another autopkgtest of the packages runs on this machine"
    for p in "${packages[@]}"; do
        ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q ' installed$' ||
            fail "$p is installed on this system already: the test would replace and purge it"
    done
    # The tests and the files they use, as the source package has them.
    mkdir -p "$scratch/src/tests"
    cp -a "$top/debian" "$scratch/src/"
    cp -a "$top/tests/outside" "$scratch/src/tests/"
    # The packages go into this system and are purged again, whatever the
    # tests say.
    purge() { apt-get purge -y -qq "${packages[@]}" >"$scratch/purge.log" 2>&1 || dpkg --purge "${packages[@]}" >>"$scratch/purge.log" 2>&1 || true; }
    trap 'purge; rm -rf "$scratch"' EXIT
    status=0
    autopkgtest --output-dir "$scratch/out" $(debs) "$scratch/src" -- null >"$scratch/autopkgtest.log" 2>&1 || status=$?
    # Installed as the tests left them: every file as packaged, every
    # program's libraries found.
    dpkg --verify "${packages[@]}" >"$scratch/verify" 2>&1 || echo "dpkg --verify: status $?" >>"$scratch/verify"
    debsums -s "${packages[@]}" >>"$scratch/verify" 2>&1 || echo "debsums: status $?" >>"$scratch/verify"
    for f in $(dpkg -L "${packages[@]}" | grep -E '^/usr/(bin|lib/qorvane/demos)/'); do
        [ -f "$f" ] && [ -x "$f" ] && file -b "$f" | grep -q ELF || continue
        ! ldd "$f" | grep 'not found' >>"$scratch/verify" || echo "$f: a library not found" >>"$scratch/verify"
    done
    purge
    [ ! -s "$scratch/verify" ] || { cat "$scratch/verify"; fail "dpkg --verify, debsums or ldd"; }
    for p in "${packages[@]}"; do
        ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q ' installed$' || fail "$p is still installed"
    done
    [ ! -e /etc/Qorvane ] || fail "/etc/Qorvane left on this system"
    grep -E '^(ok|FAIL):' "$scratch/autopkgtest.log" || true
    sed -n '/^programs \|^build-client \|^motion /p' "$scratch/out/summary"
    [ "$status" -eq 0 ] || { cat "$scratch/autopkgtest.log"; fail "autopkgtest: status $status"; }
    ;;

piuparts)
    # Each package alone (its dependencies among the others from a local
    # repository, the rest from the mirror), then all four, installed into a
    # clean Debian root and purged. The root is made once (debootstrap, two
    # minutes) and kept beside the packages; each run then takes half a
    # minute.
    if [ "$(id -u)" -ne 0 ]; then
        echo "package piuparts: skipped: piuparts needs root"
        exit 0
    fi
    command -v piuparts >/dev/null || fail "piuparts is missing (scripts/deps.sh installs it)"
    repo=$scratch/repo
    mkdir "$repo"
    cp $(debs) "$repo/"
    (cd "$repo" && dpkg-scanpackages . >Packages 2>/dev/null)
    base=$dir/piuparts-bookworm.tgz
    if [ -s "$base" ]; then root=(-b "$base"); else root=(-s "$base"); fi
    for p in "${packages[@]}" all; do
        if [ "$p" = all ]; then set -- "${packages[@]}"; else set -- "$p"; fi
        start=$SECONDS
        piuparts -d bookworm "${root[@]}" --bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./" \
            --log-file="$scratch/piuparts-$p.log" --apt "$@" >/dev/null 2>&1 ||
            { tail -40 "$scratch/piuparts-$p.log"; fail "piuparts $p"; }
        root=(-b "$base")
        echo "piuparts $p: passed in $((SECONDS - start)) s"
    done
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
echo "package $mode: ok"
