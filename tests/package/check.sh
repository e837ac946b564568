#!/usr/bin/env bash
# The Debian package, as a user of it meets it:
#   check.sh build    <dir>   builds it with scripts/package into <dir>
#   check.sh contents <dir>   its files, dependencies and pkg-config file
#   check.sh install  <dir>   installed into a throwaway root and removed
#   check.sh unit     <dir>   systemd-analyze verify on the unit it ships
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
mode=$1 dir=$2
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=usr/lib/$arch

fail() { echo "FAIL: $*" >&2; exit 1; }
deb() { ls "$dir"/qorvane_*.deb 2>/dev/null | head -1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case $mode in
build)
    "$top/scripts/package" "$dir"
    ;;

contents)
    pkg=$(deb); [ -n "$pkg" ] || fail "no package in $dir"
    dpkg-deb -c "$pkg" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"
    for f in /etc/Qorvane/kinetroped /etc/Qorvane/Ktconfig /etc/Qorvane/Ktinstall /etc/Qorvane/ktping \
             /etc/Qorvane/kttest /etc/Qorvane/kinetrope /etc/Qorvane/Xdaemon/rc/default.rc \
             /etc/default/kinetroped /lib/systemd/system/kinetroped.service \
             "/$lib/libqorvane-input.so.7" "/$lib/libqorvane-input.so" "/$lib/libqrvmath.a" \
             "/$lib/pkgconfig/qorvane.pc" /usr/include/qrvinput.h /usr/include/qrvmath.h \
             /usr/share/man/man8/kinetroped.8 /usr/share/man/man8/Ktconfig.8 /usr/share/man/man1/ktping.1; do
        grep -qx "$f" "$scratch/files" || fail "missing $f"
    done
    # Nothing of the build or the tests.
    ! grep -E '/test_|/fuzz_|/ktmkdist|\.o$' "$scratch/files" || fail "build files in the package"

    depends=$(dpkg-deb -f "$pkg" Depends)
    for d in libc6 libstdc++6 libx11-6 libxt6 libxm4 libarchive13; do
        echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$d" || fail "no dependency on $d: $depends"
    done
    dpkg-deb -I "$pkg" conffiles | grep -qx /etc/default/kinetroped || fail "the environment file is no conffile"
    dpkg-deb -I "$pkg" shlibs | grep -q "^libqorvane-input 7 qorvane" || fail "no shlibs entry"
    dpkg-deb -I "$pkg" triggers | grep -qx "activate-noawait ldconfig" || fail "no ldconfig trigger"

    # The pkg-config file names the system's own directories, no run path.
    dpkg-deb --fsys-tarfile "$pkg" | tar -xO "./$lib/pkgconfig/qorvane.pc" >"$scratch/qorvane.pc"
    grep -qx 'prefix=/usr' "$scratch/qorvane.pc" || fail "pkg-config prefix"
    grep -qx "libdir=\${prefix}/lib/$arch" "$scratch/qorvane.pc" || fail "pkg-config libdir"
    grep -qx 'includedir=${prefix}/include' "$scratch/qorvane.pc" || fail "pkg-config includedir"
    ! grep -q rpath "$scratch/qorvane.pc" || fail "a run path in the pkg-config file"
    libs=$(PKG_CONFIG_PATH=$scratch pkg-config --libs qorvane)
    [ "$(echo $libs)" = "-lqorvane-input -lqrvmath -lm -lX11" ] || fail "pkg-config --libs: $libs"
    ;;

install)
    pkg=$(deb); [ -n "$pkg" ] || fail "no package in $dir"
    root=$scratch/root admin=$scratch/root/var/lib/dpkg
    mkdir -p "$admin/info" "$admin/updates"
    touch "$admin/status"
    # Scripts run outside a chroot see the root in DPKG_ROOT; the throwaway
    # root has none of the libraries the package depends on.
    dpkg_root() { dpkg --instdir="$root" --admindir="$admin" --force-script-chrootless --force-depends "$@"; }
    dpkg_root -i "$pkg" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
    dpkg-query --admindir="$admin" -W -f='${Status}\n' qorvane | grep -q "install ok installed" || fail "not installed"

    MANPAGER=cat man -M "$root/usr/share/man" kinetroped 2>/dev/null | grep -q "^NAME" || fail "man kinetroped"
    MANPAGER=cat man -M "$root/usr/share/man" 8 Ktconfig 2>/dev/null | grep -q "systemctl" || fail "man Ktconfig"

    # An outside program built with nothing but pkg-config (the root's prefix
    # given for /usr) links and runs against the installed library.
    flags=$(PKG_CONFIG_PATH=$root/$lib/pkgconfig pkg-config --define-variable=prefix="$root/usr" --cflags --libs qorvane)
    cc "$top/tests/outside/app.c" -o "$scratch/app" $flags
    out=$(LD_LIBRARY_PATH=$root/$lib "$scratch/app" || true)
    [ "$out" = "7.5.0.6 20000 1" ] || fail "outside program: $out"

    # Removing keeps only the conffile; purging leaves nothing but dpkg's records.
    dpkg_root -r qorvane >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r"; }
    left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
    [ "$left" = "./etc/default/kinetroped" ] || fail "left after dpkg -r: $left"
    dpkg_root --purge qorvane >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge"; }
    left=$(cd "$root" && find . -path ./var -prune -o -print)
    [ "$left" = "." ] || fail "left after dpkg --purge: $left"
    ;;

unit)
    pkg=$(deb); [ -n "$pkg" ] || fail "no package in $dir"
    command -v systemd-analyze >/dev/null || fail "systemd-analyze is missing (scripts/deps.sh installs systemd)"
    # The package's files, and the system's targets the unit orders itself by.
    root=$scratch/root
    dpkg-deb -x "$pkg" "$root"
    cp -a /lib/systemd/system/*.target "$root/lib/systemd/system/"
    MANPATH=$root/usr/share/man systemd-analyze --root="$root" verify /lib/systemd/system/kinetroped.service \
        >"$scratch/verify" 2>&1 || { cat "$scratch/verify"; fail "systemd-analyze verify"; }
    [ ! -s "$scratch/verify" ] || { cat "$scratch/verify"; fail "systemd-analyze verify has remarks"; }
    grep -q '^EnvironmentFile=-/etc/default/kinetroped$' "$root/lib/systemd/system/kinetroped.service" || fail "environment file"
    grep -q '^KINETROPED_ARGS="-d /dev/ttyS0"$' "$root/etc/default/kinetroped" || fail "default arguments"
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
echo "package $mode: ok"
