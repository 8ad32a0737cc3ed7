#!/usr/bin/env bash
# A first start (nothing stored) says once, as a desktop notification, that
# Stampix runs, where its icon is and how to reach the options; the options
# window stays hidden. The start after a saved run says nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_trayer

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the first start's notification" notices_are 1
[ "$(notice_field 1 summary)" = "Stampix is running" ] || e2e_fail "summary: $(notice_field 1 summary)"
notice_field 1 body | grep -q 'system tray' || e2e_fail "the body names no tray: $(notice_field 1 body)"
notice_field 1 body | grep -q 'Starting Stampix again' || e2e_fail "the body gives no way to the options"
activate "$target"
wait_until 15 "stamping runs" is_stamped "$target" Target
options_window_visible && e2e_fail "the options window opened although a notification was shown"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
[ -f "$SETTINGS_FILE" ] || e2e_fail "the first run saved nothing"

start_stampix
activate "$target"
wait_until 15 "the second start stamps" is_stamped "$target" Target
# Sent before the first tick, so stamping proves the start-up is past it.
notices_are 1 || e2e_fail "the second start notified again: $(cat "$NOTICES_FILE")"
e2e_log "ok"
