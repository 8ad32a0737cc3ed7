#!/usr/bin/env bash
# A stamped program that stops answering messages freezes neither the tray
# nor the options window, and gets its own caption back once it wakes up.
source "$(dirname "$0")/common.sh"

own="Busy program"
start_stampix
open_target a "$own"
wait_for 10 "a stamped" stamped_as a "$own"

helper hang a 8000
wait_for 5 "a to stop answering" bash -c "! wine '$E2E_HELPER' responsive a 300 >/dev/null 2>&1"
for _ in 1 2 3 4 5; do
  helper stampix-responsive 1000 || fail "Stampix did not answer while a hung"
done
# Stamping off from the tray while a still hangs.
helper stampix-tray 513
wait_for 5 "the tray to show stamping off" tray_shows off
helper stampix-responsive 1000 || fail "the options window did not answer"
helper responsive a 300 && fail "a woke up before the checks were done"

# The restore that the tray click sent waited in a's queue.
wait_for 20 "a given back its own caption" caption_is a "$own"
note "tray and window answered while the target hung"
