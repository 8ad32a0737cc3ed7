#!/usr/bin/env bash
# The X server goes away under a running program: it still saves its
# settings, and ends with 1.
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
e2e_log "ok"
