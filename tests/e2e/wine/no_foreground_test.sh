#!/usr/bin/env bash
# After a time with nobody's window in front (as on the secure desktop of
# UAC or the lock screen; under Wine the taskbar takes the focus when the
# last window closes), a window that then comes to the front is stamped
# although no foreground event tells of it: while the foreground is empty
# Stampix looks again now and then. A template without time arms no clock
# tick, so nothing else would look.
source "$(dirname "$0")/common.sh"

set_registry Format '$c (stamped)'
start_stampix
open_target a "Only window"
wait_for 10 "a stamped" caption_is a "Only window (stamped)"
# The last window goes: nothing with a caption is in front.
helper close a
no_foreground() { [ -z "$(helper foreground)" ]; }
wait_for 10 "no window in front" no_foreground
sleep 1

# A window that raises no event comes to the front.
wine "$E2E_HELPER" open b "$(hex "Second")" </dev/null >"$work/target-b.log" 2>&1 &
pids+=($!)
wait_for 20 "b in front" helper in-front b
wait_for 5 "b stamped without any event" caption_is b "Second (stamped)"
note "stamped after a time with no window in front"
