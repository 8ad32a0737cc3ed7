#!/usr/bin/env bash
# Started with /noicon: no tray icon, no window, stamping runs; a second
# launch hands over a show request and ends, and the first shows its window.
source "$(dirname "$0")/common.sh"

start_stampix /noicon
open_target a "Quiet run"
wait_for 10 "a stamped" stamped_as a "Quiet run"
[ "$(tray_picture)" = none ] || fail "a tray icon is shown"
state_of_stampix | grep -q visible=0 || fail "the window is shown: $(state_of_stampix)"

note "second launch"
wine "$STAMPIX_EXE" </dev/null >"$work/second.log" 2>&1 &
second=$!
pids+=("$second")
wait_for 20 "the second launch to end" not_alive "$second"
code=0
wait "$second" || code=$?
[ "$code" -eq 0 ] || fail "the second launch ended with $code"

shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
wait_for 10 "the first instance's window in front" shown
no_request() { [ -z "$(registry_value ShowNow)" ]; }
wait_for 10 "the show request answered" no_request
[ "$(tray_picture)" = none ] || fail "a tray icon appeared"
stampix_running || fail "the first instance ended"
note "window shown by the second launch"
