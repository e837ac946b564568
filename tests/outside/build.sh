#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds an outside C program
# against the client library with pkg-config alone, then runs it.
set -euo pipefail
build=$1 cc=$2 flags=${3:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name qorvane.pc)
export PKG_CONFIG_PATH=$(dirname "$pc")
# shellcheck disable=SC2086
"$cc" $flags "$(dirname "$0")/app.c" -o "$prefix/app" $(pkg-config --cflags --libs qorvane)
out=$("$prefix/app")
[ "$out" = "7.5.0.6 20000 1" ] || { echo "unexpected output: $out" >&2; exit 1; }
echo "outside application built and ran: $out"
