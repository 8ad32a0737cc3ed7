#!/usr/bin/env bash
# Without a notification service, settings that cannot be read are told in
# a message box that does not hold the program up: stamping goes on behind
# it, and SIGTERM still ends the program at once.
source "$(dirname "$0")/lib.sh"
E2E_NOTIFICATIONS=none e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
mkdir -p "$(dirname "$SETTINGS_FILE")"
mkfifo "$SETTINGS_FILE"
start_stampix
# Not a first start and no tray: the only window it shows is the box.
shown_window() { xdotool search --onlyvisible --pid "$STAMPIX_PID" 2>/dev/null | head -n1 | grep .; }
wait_until 15 "the message box" shown_window
box=$(shown_window)
# Stamped like any window in front.
xdotool getwindowname "$box" | grep -Eqx "Stampix( - $TIME_RE)?" ||
  e2e_fail "the window is $(xdotool getwindowname "$box")"
screenshot failure_box
activate "$target"
wait_until 15 "stamping behind the box" is_stamped "$target" Target
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$target" Target || e2e_fail "the title was not given back"
[ -p "$SETTINGS_FILE" ] || e2e_fail "the settings FIFO was replaced"
e2e_log "ok"
