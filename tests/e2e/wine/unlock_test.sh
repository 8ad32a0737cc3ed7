#!/usr/bin/env bash
# Back from the lock screen (or UAC, or a reconnect) the window in front
# may have changed with no foreground event. The session's unlock notice
# (WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK) makes Stampix look at once. A
# template without time arms no clock tick, so without the notice nothing
# would look at all.
source "$(dirname "$0")/common.sh"

set_registry Format '$c (stamped)'
start_stampix
open_target a "First"
wait_for 10 "a stamped" caption_is a "First (stamped)"

# A window that raises no event comes to the front, as after an unlock.
wine "$E2E_HELPER" open b "$(hex "Second")" </dev/null >"$work/target-b.log" 2>&1 &
pids+=($!)
wait_for 20 "b in front" helper in-front b
if [ "${E2E_EVENTS_ONLY:-0}" = 1 ]; then
  sleep 1.5
  caption_is b "Second" || fail "b stamped before any notice: $(caption b)"
fi

readonly wm_wtssession_change=689 wts_session_unlock=8
helper stampix-send "$wm_wtssession_change" "$wts_session_unlock" ||
  fail "Stampix's tick window did not take the session notice"
wait_for 5 "a given back its caption" caption_is a "First"
wait_for 5 "b stamped after the unlock" caption_is b "Second (stamped)"
note "stamped at the unlock notice"
