#!/usr/bin/env bash
# Settings that cannot be read are told as one desktop notification that
# says what was lost and what to do, besides the line on stderr; the start
# with no tray says once how to reach the options.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
mkdir -p "$(dirname "$SETTINGS_FILE")"
mkfifo "$SETTINGS_FILE"
start_stampix
activate "$target"
wait_until 15 "stamping with the defaults" is_stamped "$target" Target
wait_until 10 "two notifications: no tray, unreadable options" notices_are 2
grep -q '"summary": "Stampix is running without a tray icon"' "$NOTICES_FILE" ||
  e2e_fail "no no-tray notice: $(cat "$NOTICES_FILE")"
line=$(grep -n '"summary": "Stampix could not read its options"' "$NOTICES_FILE" | cut -d: -f1)
[ -n "$line" ] || e2e_fail "no notice for the unreadable settings: $(cat "$NOTICES_FILE")"
body=$(notice_field "$line" body)
grep -qF "$SETTINGS_FILE" <<<"$body" || e2e_fail "the notice does not name the file: $body"
grep -q 'default options and will not save them' <<<"$body" || e2e_fail "not what was lost: $body"
grep -q 'start Stampix again' <<<"$body" || e2e_fail "not what to do: $body"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
[ -p "$SETTINGS_FILE" ] || e2e_fail "the settings FIFO was replaced"
notices_are 2 || e2e_fail "the shut-down notified again: $(cat "$NOTICES_FILE")"
e2e_log "ok"
