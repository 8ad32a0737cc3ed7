#!/usr/bin/env bash
# An add the shell refuses (Explorer still busy at login) is tried again
# until it succeeds, with backoff, and at once when the taskbar is made anew.
# The refusals come from the fault seam of the test build
# (STAMPIX_FAULT_REFUSE_TRAY_ADDS: that many adds count as refused), since
# Wine's shell cannot be made to refuse one.
source "$(dirname "$0")/common.sh"

STAMPIX_EXE=$STAMPIX_FAULT_EXE
own="Retry target"
open_target a "$own"

note "three adds refused: tries at once, after 1, 2 and 4 s"
export STAMPIX_FAULT_REFUSE_TRAY_ADDS=3
started=$SECONDS
start_stampix
tray_shows none || fail "an icon although the shell refused the add"
wait_for 10 "a stamped without the icon" stamped_as a "$own"
tray_shows none || fail "an icon before the retries are through"
wait_for 20 "the icon after the retries" tray_shows on
echo "icon shown $((SECONDS - started)) s after the start"
[ $((SECONDS - started)) -ge 6 ] || fail "the icon came before the third retry"
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
wait_for 10 "the icon removed" tray_shows none

note "a refused add tried again at once when the taskbar is made anew"
export STAMPIX_FAULT_REFUSE_TRAY_ADDS=3
start_stampix
# Refused at once, after 1 s and after 3 s; the timer's next try is at 7 s.
sleep 3.5
tray_shows none || fail "an icon although the shell refused the add"
helper stampix-taskbar-created
wait_for 2 "the icon at once after TaskbarCreated" tray_shows on
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
