#!/usr/bin/env bash
# A launch while Stampix runs with its icon opens the options window: shown,
# in front and active (_NET_ACTIVE_WINDOW), the icon still docked; the
# second launch ends with 0 and writes nothing into the settings. Launched
# again with the window behind another, it comes to the front again.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_trayer

start_xterm "Target"; target=$XTERM_WINDOW
mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nSpeed=100\n' >"$SETTINGS_FILE"
start_stampix
wait_until 15 "the icon docked in trayer" docked_icon
activate "$target"
wait_until 15 "stamping runs" is_stamped "$target" Target
options_window_visible && e2e_fail "the window shows before any launch"
stored=$(cat "$SETTINGS_FILE")

window_in_front() { is_active "$(options_window)"; }
for launch in 1 2; do
  "$STAMPIX_BIN" || e2e_fail "launch $launch did not end with 0"
  wait_until 10 "launch $launch: the options window in front" window_in_front
  [ "$(cat "$SETTINGS_FILE")" = "$stored" ] || e2e_fail "launch $launch wrote: $(cat "$SETTINGS_FILE")"
  docked_icon >/dev/null || e2e_fail "launch $launch: the icon went"
  activate "$target"
  wait_until 15 "launch $launch: stamping goes on" is_stamped "$target" Target
done
stampix_alive || e2e_fail "the first instance ended"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "caption after the end: $(title_of "$target")"
e2e_log "ok"
