#!/usr/bin/env bash
# A desktop without a notification area: the program says so once and runs
# as with /noicon, so that launching it again shows the window.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
activate "$target"
wait_until 15 "stamping runs" is_stamped "$target" Target
[ "$(grep -c 'no system tray' "$E2E_DIR/stampix.log")" -eq 1 ] || e2e_fail "no single notice on stderr"
"$STAMPIX_BIN" || e2e_fail "the second launch failed"
wait_until 10 "the window shown on the second launch" options_window_visible
e2e_log "ok"
