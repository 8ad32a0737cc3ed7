#!/usr/bin/env bash
# A stamped program that stops answering messages freezes neither the tray
# nor the options window. What it missed while it hung reaches it once it
# answers again: the latest stamp (never a stamp of a stamp) while stamping
# goes on, and its own caption after stamping was switched off.
source "$(dirname "$0")/common.sh"

own="Busy program"
hung() { ! wine "$E2E_HELPER" responsive a 300 >/dev/null 2>&1; }

start_stampix
open_target a "$own"
wait_for 10 "a stamped" stamped_as a "$own"

note "a hangs while stamping goes on"
helper hang a 4000
wait_for 5 "a to stop answering" hung
for _ in 1 2 3; do
  helper stampix-responsive 1000 || fail "Stampix did not answer while a hung"
done
wait_for 20 "a answering again" helper responsive a 300
wait_for 10 "a stamped once, with a fresh time" stamped_as a "$own"

note "a hangs, and stamping is switched off meanwhile"
helper hang a 6000
wait_for 5 "a to stop answering" hung
tray_click 513
wait_for 5 "the tray to show stamping off" tray_shows off
helper stampix-responsive 1000 || fail "the options window did not answer"
hung || fail "a woke up before the checks were done"
wait_for 20 "a given back its own caption" caption_is a "$own"
note "tray and window answered while the target hung"
