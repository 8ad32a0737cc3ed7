#!/usr/bin/env bash
# A close request from another program, and the end of the session, each run
# the whole shut-down: options saved, caption given back, icon removed.
source "$(dirname "$0")/common.sh"

own="Stamped at the end"
for how in stampix-close stampix-endsession; do
  note "$how"
  clear_registry
  start_stampix
  open_target "$how" "$own"
  wait_for 10 "the target stamped" stamped_as "$how" "$own"
  wait_for 10 "the tray icon" tray_shows on
  helper "$how"
  wait_stampix_exit || fail "Stampix ended with an error after $how"
  wait_for 10 "the target given back its own caption" caption_is "$how" "$own"
  [ "$(registry_value Format)" = '$c - $tt' ] || fail "options not saved after $how: $(registry)"
  wait_for 10 "the icon removed" tray_shows none
  helper close "$how"
done
