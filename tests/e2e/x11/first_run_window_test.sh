#!/usr/bin/env bash
# Without a notification service (here: no session bus at all) a first
# start opens the options window once, so the user sees that Stampix runs;
# the start after a saved run leaves it hidden.
source "$(dirname "$0")/lib.sh"
E2E_NOTIFICATIONS=none e2e_begin
start_trayer

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the options window on the first start" options_window_visible
screenshot first_run_window
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0

start_stampix
activate "$target"
wait_until 15 "the second start stamps" is_stamped "$target" Target
options_window_visible && e2e_fail "the options window opened on a later start"
e2e_log "ok"
