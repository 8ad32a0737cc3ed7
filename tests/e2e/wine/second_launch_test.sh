#!/usr/bin/env bash
# A second launch while the first instance has its tray icon (which the
# taskbar may hide in its overflow): the second ends at once with 0, and the
# first shows its window in front and removes the show request; the icon
# stays. The second launch's arguments do not matter; a window that is
# already shown comes to the front again.
source "$(dirname "$0")/common.sh"

start_stampix
wait_for 10 "the tray icon" tray_shows on
open_target a "In front"
state_of_stampix | grep -q visible=0 || fail "the window shows before any launch: $(state_of_stampix)"
shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
no_request() { [ -z "$(registry_value ShowNow)" ]; }
for args in "" "/noicon"; do
  note "second launch with '${args}'"
  wine "$STAMPIX_EXE" $args </dev/null >"$work/second.log" 2>&1 &
  second=$!
  pids+=("$second")
  wait_for 20 "the second launch to end" not_alive "$second"
  code=0
  wait "$second" || code=$?
  [ "$code" -eq 0 ] || fail "the second launch ended with $code"
  wait_for 10 "the first instance's window in front" shown
  wait_for 10 "the show request answered" no_request
  tray_shows on || fail "the icon went"
  # Another window in front again, so that the next launch must raise it.
  helper front a
  wait_for 10 "the other window in front" helper in-front a
done

helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
[ "$(registry_value Format)" = '$c - $tt' ] || fail "options not saved: $(registry)"
note "the window shown by each launch"
