#!/usr/bin/env bash
# The X server goes away under a running program: it still saves its
# settings, and ends with 1. Then as at a logout, where stderr is a pipe
# whose reader has gone before the server: the save comes before the line
# about the lost server, which fails and changes nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix /noicon
activate "$target"
wait_until 15 "stamping runs" is_stamped "$target" Target
[ -e "$SETTINGS_FILE" ] && e2e_fail "settings written before the end"

kill "$XVFB_PID"
wait_stampix_exit 1
settings_has '^Format=\$c - \$tt$' || e2e_fail "no settings saved"
grep -q 'X server went away' "$E2E_DIR/stampix.log" || e2e_fail "no word of the lost server"

e2e_log "case: stderr a pipe without reader"
e2e_start_xvfb
openbox --sm-disable >"$E2E_DIR/wm-2.log" 2>&1 &
e2e_track $!
wait_until 20 "openbox on the new server" root_has _NET_SUPPORTING_WM_CHECK
start_xterm "Target"; target=$XTERM_WINDOW
printf '[Stampix]\nSpeed=100\nLeftOver=1\n' >"$SETTINGS_FILE"
mkfifo "$E2E_DIR/stderr-pipe"
cat "$E2E_DIR/stderr-pipe" >/dev/null &
reader=$!
e2e_track "$reader"
"$STAMPIX_BIN" /noicon 2>"$E2E_DIR/stderr-pipe" &
STAMPIX_PID=$!
e2e_track "$STAMPIX_PID"
activate "$target"
wait_until 15 "stamping runs" is_stamped "$target" Target
kill "$reader"
wait "$reader" 2>/dev/null || true
kill "$XVFB_PID"
wait_until 20 "stampix to end" not_alive "$STAMPIX_PID"
code=0
wait "$STAMPIX_PID" || code=$?
[ "$code" -eq 1 ] || e2e_fail "ended with $code, expected 1"
settings_has '^Speed=100$' || e2e_fail "the options not saved: $(cat "$SETTINGS_FILE")"
not_in_settings '^LeftOver=' || e2e_fail "the options were not saved anew"
e2e_log "ok"
