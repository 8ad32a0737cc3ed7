#!/usr/bin/env bash
# A first run (nothing stored for this user) shows a notification from the
# tray icon; once the options are stored, a start shows none. One whose add
# the shell refused shows it when the icon comes.
export STAMPIX_FIRST_RUN=1
source "$(dirname "$0")/common.sh"

no_balloon() { ! helper balloon; }

note "first run"
start_stampix
wait_for 10 "the tray icon" tray_shows on
wait_for 10 "the notification" helper balloon
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
[ -n "$(registry)" ] || fail "nothing stored at the end of the first run"
wait_for 30 "the notification gone" no_balloon

note "later run"
start_stampix
wait_for 10 "the tray icon" tray_shows on
for _ in $(seq 10); do
  no_balloon || fail "a notification although the options are stored"
  sleep 0.3
done
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"

note "first run, the add refused once: the notification waits for the icon"
clear_registry
STAMPIX_EXE=$STAMPIX_FAULT_EXE STAMPIX_FAULT_REFUSE_TRAY_ADDS=1 start_stampix
no_balloon || fail "a notification before the icon is there"
wait_for 10 "the tray icon" tray_shows on
wait_for 10 "the notification" helper balloon
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
