#!/usr/bin/env bash
# A program left alone by the stored list: two helper processes of different
# image names (e2e_helper.exe and a copy named other_helper.exe); the copy,
# stored in another case, is skipped. Over many ticks, while the other is
# stamped and the skipped one comes to the front again and again, the
# skipped window gets no WM_SETTEXT at all, and the other gets its caption
# back whenever the skipped one is in front.
source "$(dirname "$0")/common.sh"

cp "$E2E_HELPER" "$work/other_helper.exe"
set_registry Speed 100
set_registry SkipCount 1
set_registry SkipList1 OTHER_HELPER.EXE
start_stampix

stamped="Stamped one"
left="Left alone"
open_target a "$stamped"
wait_for 10 "a stamped" stamped_as a "$stamped"
wine "$work/other_helper.exe" "$open_mode" b "$(hex "$left")" </dev/null >"$work/target-b.log" 2>&1 &
pids+=($!)
wait_for 20 "b in front" helper in-front b

for round in 1 2 3 4; do
  helper front b
  wait_for 10 "a given back its caption with b in front ($round)" caption_is a "$stamped"
  sleep 1  # ten ticks with the skipped window in front
  caption_is b "$left" || fail "b written: $(caption b)"
  helper front a
  wait_for 10 "a stamped again ($round)" stamped_as a "$stamped"
  sleep 1
done
[ "$(helper writes b)" = 0 ] || fail "the skipped window got $(helper writes b) caption writes"
writes_a=$(helper writes a)
[ "$writes_a" -ge 8 ] || fail "a written only $writes_a times"
note "b untouched while a got $writes_a caption writes"

helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
[ "$(registry_value SkipCount)" = 1 ] && [ "$(registry_value SkipList1)" = OTHER_HELPER.EXE ] ||
  fail "the list was not kept: $(registry)"
caption_is a "$stamped" || fail "a after the end: $(caption a)"
