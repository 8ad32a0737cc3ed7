#!/usr/bin/env bash
# A first start (nothing in the registry) is told once, by a notification
# from the tray icon; the options window stays in the tray with it, so the
# user is not greeted twice. After that run has saved, the next start says
# nothing and stays in the tray.
export STAMPIX_FIRST_RUN=1
source "$(dirname "$0")/common.sh"

start_stampix
wait_for 10 "the tray icon" tray_shows on
wait_for 10 "the notification" helper balloon
screenshot first-run
state_of_stampix | grep -q 'visible=0' ||
  fail "the window opened besides the notification: $(state_of_stampix)"
helper stampix-close
wait_for 20 "the first run to end" no_stampix_window
[ -n "$(registry_value RemoveCount)" ] || fail "the first run saved nothing: $(registry)"

start_stampix
wait_for 10 "the tray icon again" tray_shows on
# The first stamp comes after the start-up's notice would have.
open_target later "Later start"
wait_for 10 "the target stamped" stamped_as later "Later start"
state_of_stampix | grep -q 'visible=0' || fail "the window opened on a later start: $(state_of_stampix)"
helper balloon && fail "a notification on a later start"
note "ok"
