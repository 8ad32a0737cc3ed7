#!/usr/bin/env bash
# A second launch while the first instance has its tray icon: the second ends
# at once, nothing is shown, and the show request waits in the registry until
# the first instance's end removes it.
source "$(dirname "$0")/common.sh"

start_stampix
wait_for 10 "the tray icon" tray_shows on
for args in "" "/noicon"; do
  note "second launch with '${args}'"
  wine "$STAMPIX_EXE" $args </dev/null >"$work/second.log" 2>&1 &
  second=$!
  pids+=("$second")
  wait_for 20 "the second launch to end" not_alive "$second"
  code=0
  wait "$second" || code=$?
  [ "$code" -eq 0 ] || fail "the second launch ended with $code"
  [ "$(registry_value ShowNow)" = Y ] || fail "no show request: $(registry)"
done
state_of_stampix | grep -q visible=0 || fail "the window was shown: $(state_of_stampix)"

helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
registry | grep -q '^"ShowNow"' && fail "the show request survived the end: $(registry)"
[ "$(registry_value Format)" = '$c - $tt' ] || fail "options not saved: $(registry)"
note "request kept until the end"
