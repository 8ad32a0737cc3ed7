#!/usr/bin/env bash
# A first start (nothing in the registry) opens the options window once, in
# front, so the user sees that Stampix runs; the icon is in the tray. After
# that run has saved, the next start stays in the tray.
export STAMPIX_FIRST_RUN=1
source "$(dirname "$0")/common.sh"

start_stampix
wait_for 10 "the tray icon" tray_shows on
shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
wait_for 10 "the options window in front on the first start" shown
screenshot first-run
helper stampix-close
wait_for 20 "the first run to end" no_stampix_window
[ -n "$(registry_value RemoveCount)" ] || fail "the first run saved nothing: $(registry)"

start_stampix
wait_for 10 "the tray icon again" tray_shows on
# The first stamp comes after the start-up's notice would have.
open_target later "Later start"
wait_for 10 "the target stamped" stamped_as later "Later start"
state_of_stampix | grep -q 'visible=0' || fail "the window opened on a later start: $(state_of_stampix)"
note "ok"
