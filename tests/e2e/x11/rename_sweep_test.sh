#!/usr/bin/env bash
# A rename is never lost: at a 1 ms tick and with hundredths in the stamp
# (a stamp every 10 ms), a program renames its window at offsets sweeping
# across the instants of the next stamp; every rename must show stamped.
source "$(dirname "$0")/lib.sh"
e2e_begin
: "${STAMPIX_RENAME_SWEEP:?STAMPIX_RENAME_SWEEP must name the rename_sweep program}"
renames=${STAMPIX_SWEEP_RENAMES:-300}

mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nFormat=$c - $ms\nSpeed=1\nRemoveCount=0\n' >"$SETTINGS_FILE"
start_stampix /noicon

"$STAMPIX_RENAME_SWEEP" "$renames" >"$E2E_DIR/sweep.out" 2>"$E2E_DIR/sweep.err" &
sweep_pid=$!
e2e_track "$sweep_pid"
wait_until 10 "the sweeping window" test -s "$E2E_DIR/sweep.out"
window=$(head -n1 "$E2E_DIR/sweep.out")
wait_until 10 "the sweeping window to map" xwininfo -id "$window"
activate "$window"

wait_until 100 "the sweep to end" not_alive "$sweep_pid"
code=0
wait "$sweep_pid" || code=$?
sed 's/^/    /' "$E2E_DIR/sweep.err" >&2
result=$(tail -n1 "$E2E_DIR/sweep.out")
e2e_log "$result"
[ "$code" -eq 0 ] || e2e_fail "renames were lost: $result"
e2e_log "ok"
