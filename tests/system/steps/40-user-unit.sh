# SPDX-License-Identifier: MIT
# systemctl --user enable --now kinetroped, as the seat's user: active
# (ready, as Type=notify says), its status text, its journal lines with
# their priorities and none empty.
as_seat systemctl --user enable --now kinetroped || fail "systemctl --user enable --now kinetroped failed"
serving() { [ "$(user_unit ActiveState)" = active ] && user_unit StatusText | grep -q "^serving a Kinetrope K520 on /dev/kinetrope"; }
wait_for 30 serving || fail "the user unit is $(user_unit ActiveState), status \"$(user_unit StatusText)\""
as_seat systemctl --user status kinetroped --no-pager || true
# The daemon's lines in the journal, with their priorities.
journal() { journalctl -b _SYSTEMD_USER_UNIT=kinetroped.service _COMM=kinetroped -o json --output-fields=MESSAGE,PRIORITY; }
said() { journalctl -b _SYSTEMD_USER_UNIT=kinetroped.service _COMM=kinetroped | grep -q serving; }
wait_for 10 said ||
    fail "no journal line of the daemon says what it serves"
journal >"$OUT/journal-user-unit.json"
python3 - "$OUT/journal-user-unit.json" <<'PY' || fail "$(cat "$QRV_WHY.py" 2>/dev/null)"
import json, sys, os
why = os.environ["QRV_WHY"] + ".py"
entries = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
def bad(text):
    open(why, "w").write(text); sys.exit(1)
if not entries: bad("the daemon wrote nothing to the journal")
empty = [e for e in entries if not str(e.get("MESSAGE", "")).strip()]
if empty: bad("%d of %d journal entries of the daemon are empty" % (len(empty), len(entries)))
prios = sorted({e.get("PRIORITY") for e in entries})
print("priorities:", prios)
if any(p is None for p in prios): bad("journal entries without a priority")
PY
# Restart storms show as restarts.
[ "$(user_unit NRestarts)" = 0 ] || fail "the user unit restarted $(user_unit NRestarts) times"
# Messages of -debug, many of which end in their own newline, give no empty
# journal entries.
dropin=/home/$SEAT_USER/.config/systemd/user/kinetroped.service.d
as_seat mkdir -p "$dropin"
as_seat sh -c "printf '[Service]\nExecStart=\nExecStart=$(command -v kinetroped) -d /dev/kinetrope -debug\n' >$dropin/debug.conf"
as_seat systemctl --user daemon-reload
since=$(date '+%Y-%m-%d %H:%M:%S')
as_seat systemctl --user restart kinetroped
wait_for 30 serving || fail "the daemon with -debug is not serving: \"$(user_unit StatusText)\""
debug_entries=$(journalctl --since "$since" _SYSTEMD_USER_UNIT=kinetroped.service _COMM=kinetroped -o cat | wc -l)
empty=$(journalctl --since "$since" _SYSTEMD_USER_UNIT=kinetroped.service _COMM=kinetroped -o cat | grep -c '^[[:space:]]*$' || true)
as_seat rm -r "$dropin"
as_seat systemctl --user daemon-reload
as_seat systemctl --user restart kinetroped
wait_for 30 serving || fail "the daemon is not serving again without -debug"
[ "$empty" = 0 ] || fail "$empty of $debug_entries journal entries of a -debug run are empty"
