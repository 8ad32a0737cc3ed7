#!/usr/bin/env bash
# A stopped Stampix never holds the X server. While a program renames the
# stamped window 1000 times a second, Stampix is stopped (SIGSTOP) at random
# moments, STOPS times; in each stop another client must get an answer from
# the server within a second. Prints the number of stops in which the server
# did not answer (frozen), which must be 0.
source "$(dirname "$0")/../e2e/x11/lib.sh"
: "${STAMPIX_RENAME_FLOOD:?STAMPIX_RENAME_FLOOD must name the rename_flood program}"
stops=${STAMPIX_STOPS:-100}
e2e_begin

mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nFormat=$c - $ms\nSpeed=1\n' >"$SETTINGS_FILE"
start_stampix /noicon

"$STAMPIX_RENAME_FLOOD" 1000 >"$E2E_DIR/flood.out" 2>"$E2E_DIR/flood.err" &
flood_pid=$!
e2e_track "$flood_pid"
wait_until 10 "the renaming window" test -s "$E2E_DIR/flood.out"
window=$(head -n1 "$E2E_DIR/flood.out")
wait_until 10 "the renaming window to map" xwininfo -id "$window"
activate "$window"
wait_until 10 "the renaming window stamped" sh -c "xprop -id $window _NET_WM_NAME | grep -q 'Frame [0-9]* - Editor - '"

server_answers() { timeout 1 xprop -root _NET_ACTIVE_WINDOW >/dev/null 2>&1; }

frozen=0
for ((i = 0; i < stops; i++)); do
  # 0 to 30 ms: the moments fall anywhere in Stampix's work on a rename.
  sleep "0.0$(printf '%02d' $((RANDOM % 30)))"
  kill -STOP "$STAMPIX_PID"
  if ! server_answers; then
    frozen=$((frozen + 1))
  fi
  kill -CONT "$STAMPIX_PID"
done
e2e_log "frozen stops: $frozen of $stops"
echo "frozen stops: $frozen of $stops"

stampix_alive || e2e_fail "stampix ended"
not_alive "$flood_pid" && e2e_fail "the renaming program ended: $(cat "$E2E_DIR/flood.err")"
[ "$frozen" -eq 0 ] || e2e_fail "the X server froze in $frozen of $stops stops"
# Still stamping after all the stops.
wait_until 10 "the window still stamped" sh -c "xprop -id $window _NET_WM_NAME | grep -q 'Frame [0-9]* - Editor - '"
e2e_log "ok"
