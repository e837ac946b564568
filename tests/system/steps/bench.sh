# SPDX-License-Identifier: MIT
# The evdev road's latency next to the X road's, where there is uinput:
# bench/bench_evdev.cpp, run only when named (scripts/systemtest bench).
# It plays the device itself, ktsim on a pseudo-terminal of the guest, and
# starts kinetroped -evdev and an Xvfb of its own; kinetroped and ktsim are
# those of its build, which scripts/systemtest puts in the image at the path
# that build has. Its figures go to the host's output and bench-evdev.txt.
bench=/usr/lib/qrvtest/bench_evdev
[ -x "$bench" ] || fail "no bench_evdev in the image"
modprobe uinput
[ -c /dev/uinput ] || fail "no /dev/uinput in the guest"
status=0
"$bench" >"$OUT/bench-evdev.txt" 2>&1 || status=$?
cat "$OUT/bench-evdev.txt"
while IFS= read -r line; do note "$line"; done <"$OUT/bench-evdev.txt"
[ "$status" = 0 ] || fail "bench_evdev ended with status $status"
