# SPDX-License-Identifier: MIT
# What the steps share; sourced by run before each step, in the step's own
# subshell. A step is a file steps/NN-name.sh, run in the order of NN with
# "set -eu": it ends normally to pass and calls fail (or exits non-zero) to
# fail. Steps share the machine's state: each one starts where the one
# before it left off, as a user following README would. A step that changes
# what later steps rely on puts it back in a "trap ... EXIT", which runs
# however the step ends.

export SEAT_USER=alice OTHER_USER=bob
export SEAT_UID=1000
OUT=/var/tmp/qrvtest-out     # files for the host (build/systemtest/guest/)

# A line on the console for the host; "note" shows on the host's output.
say() { printf 'QRVTEST: %s\n' "$*" >&3; }
note() { say "NOTE $*"; }

# The reason a step failed, then its end.
fail() { printf '%s\n' "$*" >"$QRV_WHY"; exit 1; }

# Asks the host to drive the device and waits for its answer:
#   host on [ktsim options]   switch the device on (ktsim --script - ...)
#   host off                  switch it off (ktsim ends, the line is silent)
#   host send <script line>   one line of ktsim's script: "motion 300 0 0 0 0 0",
#                             "press 1", "release 1", "powerup", ...
#   host record               prints the commands the device received since
#                             it was switched on ("M YC ..."; \r ends each)
host() {
    local line QRV_REQ
    QRV_REQ=$(($(cat /run/qrvtest-req 2>/dev/null || echo 0) + 1))
    echo "$QRV_REQ" >/run/qrvtest-req
    say "REQ $QRV_REQ $*"
    while IFS= read -r -t 60 line <&4; do
        line=${line%$'\r'}
        case $line in
            "QRVACK $QRV_REQ ok"*) line=${line#QRVACK $QRV_REQ ok}; printf '%s\n' "${line# }"; return 0 ;;
            "QRVACK $QRV_REQ "*) fail "the host could not do \"$*\": ${line#QRVACK $QRV_REQ error }" ;;
        esac
    done
    fail "the host did not answer \"$*\""
}

# Switches the device on unless it is on already.
device_on() {
    [ -e /run/qrvtest-device-on ] && return 0
    host on
    touch /run/qrvtest-device-on
}

# Runs a command as the seat's user, in that user's session environment.
# setpriv and env exec the command: started in the background with
# "${seat[@]}" cmd &, $! is the command's own process.
seat=(setpriv --reuid="$SEAT_UID" --regid="$SEAT_UID" --init-groups
      env HOME=/home/$SEAT_USER USER=$SEAT_USER LOGNAME=$SEAT_USER
      XDG_RUNTIME_DIR=/run/user/$SEAT_UID
      DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/$SEAT_UID/bus
      DISPLAY=:0 XAUTHORITY=/home/$SEAT_USER/.Xauthority)
as_seat() { "${seat[@]}" "$@"; }

# Waits up to the given seconds for a command to succeed.
wait_for() {
    local seconds=$1; shift
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}

# The user unit's property, as systemctl --user show gives it.
user_unit() { as_seat systemctl --user show -P "$1" kinetroped.service; }

# ktevents as the seat's user on the session's display, its output in
# $OUT/ktevents-<tag>.txt; waits for its "ready". Prints its process id.
start_ktevents() {
    local file=$OUT/ktevents-$1.txt
    "${seat[@]}" ktevents --focus >"$file" 2>"$OUT/ktevents-$1.err" &
    local pid=$!
    wait_for 30 grep -q '^ready' "$file" || { kill "$pid" 2>/dev/null; return 1; }
    echo "$pid"
}

# Waits for an event line in a ktevents output file.
wait_event() { wait_for "${3:-20}" grep -Eq "$2" "$OUT/ktevents-$1.txt"; }

# Opens a port as a user without waiting for anything and prints what
# happened: "opened", or the error's name (EACCES, EBUSY, ...).
open_as() {
    runuser -u "$1" -- python3 -c '
import errno, os, sys
try:
    os.close(os.open(sys.argv[1], os.O_RDWR | os.O_NONBLOCK | os.O_NOCTTY))
    print("opened")
except OSError as e:
    print(errno.errorcode.get(e.errno, str(e.errno)))' "$2"
}

# Ends a ktevents started by start_ktevents and waits until it has gone.
stop_ktevents() {
    kill "$1" 2>/dev/null || true
    gone() { ! kill -0 "$1" 2>/dev/null; }
    wait_for 10 gone "$1"
}
