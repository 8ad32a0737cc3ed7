#!/usr/bin/env bash
# A target closed while stamped is given up; its caption never turns up in
# the windows stamped after it.
source "$(dirname "$0")/common.sh"

first="Closing soon"
second="Next window"
third="Third window"

start_stampix
open_target a "$first"
wait_for 10 "a stamped" stamped_as a "$first"
helper close a
wait_for 10 "a gone" bash -c "! wine '$E2E_HELPER' caption a >/dev/null 2>&1"

open_target b "$second"
wait_for 10 "b stamped" stamped_as b "$second"
open_target c "$third"
wait_for 10 "b given back its own caption" caption_is b "$second"
wait_for 10 "c stamped" stamped_as c "$third"
for name in b c; do
  case "$(caption "$name")" in *"$first"*) fail "$name shows the closed window's caption" ;; esac
done
stampix_running || fail "Stampix ended"
note "closed target given up"
