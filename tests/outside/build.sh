#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and builds outside C programs
# against the client library with pkg-config alone, then runs them: one
# with the plain flags (no matrix library on its link line) and with
# --static, one that uses the matrix library too with --static. They are C
# programs linked by the C compiler: the matrix library must need nothing
# of the C++ runtime.
#   build.sh <build dir> <C compiler> [flags]        installs the build first
#   build.sh -installed <C compiler> [flags]         the system's installed packages
set -euo pipefail
build=$1 cc=$2 flags=${3:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
here=$(dirname "$0")
if [ "$build" != -installed ]; then
    cmake --install "$build" --prefix "$prefix" >/dev/null
    pc=$(find "$prefix" -name qorvane.pc)
    PKG_CONFIG_PATH=$(dirname "$pc")
    export PKG_CONFIG_PATH
fi
libs=$(pkg-config --libs qorvane)
case " $libs " in *" -lqrvmath "*|*" -lX11 "*) echo "pkg-config --libs forces $libs" >&2; exit 1 ;; esac
# shellcheck disable=SC2086,SC2046
"$cc" $flags "$here/app.c" -o "$prefix/app" $(pkg-config --cflags --libs qorvane)
# shellcheck disable=SC2086,SC2046
"$cc" $flags "$here/app.c" -o "$prefix/app-static" $(pkg-config --cflags --libs --static qorvane)
# shellcheck disable=SC2086,SC2046
"$cc" $flags "$here/mathapp.c" -o "$prefix/mathapp" $(pkg-config --cflags --libs --static qorvane)
for app in app app-static; do
    out=$("$prefix/$app")
    [ "$out" = "7.5.0.6 20000" ] || { echo "unexpected output of $app: $out" >&2; exit 1; }
done
out=$("$prefix/mathapp")
[ "$out" = "7.5.0.6 1 1 1" ] || { echo "unexpected output of the matrix program: $out" >&2; exit 1; }
echo "outside applications built and ran"
