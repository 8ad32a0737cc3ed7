#!/usr/bin/env bash
# What a screen reader finds in the options window: each label comes just
# before the control it names in the window order (the "preceding label"
# rule), and the speed track is named "Speed"; where Wine's accessibility
# layer answers, the track is a slider (role 0x33) whose value is its
# interval.
source "$(dirname "$0")/common.sh"

start_stampix
wait_for 10 "the tray icon" tray_shows on
tray_click 513 514 515 514
shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
wait_for 10 "the options window in front" shown

helper stampix-children | tr -d '\r' >"$work/children.txt"
follows() {  # LABEL CLASS: the child after the static LABEL is of CLASS
  awk -F'\t' -v label="$1" -v want="$2" '
    previous == label && !done { done = 1; found = ($1 == want) }
    { previous = ($1 == "Static") ? $2 : "" }
    END { exit found ? 0 : 1 }' "$work/children.txt"
}
follows "Format:" ComboBox || fail "Format: does not precede the template box: $(cat "$work/children.txt")"
follows 'Remove \ Replace:' Edit || fail "the rule label does not precede its field: $(cat "$work/children.txt")"
follows "Speed:" Quillon.Stampix.SpeedTrack || fail "Speed: does not precede the track: $(cat "$work/children.txt")"
grep -q $'^Quillon.Stampix.SpeedTrack\tSpeed$' "$work/children.txt" ||
  fail "the speed track is not named: $(cat "$work/children.txt")"

if msaa=$(helper stampix-track-msaa | tr -d '\r'); then
  note "track as MSAA sees it: $msaa"
  IFS=$'\t' read -r role name value <<<"$msaa"
  [ "$role" = 51 ] || fail "the track's role is $role, not a slider (51)"
  [ "$name" = Speed ] || fail "the track's accessible name is '$name'"
  [ "$value" = 250 ] || fail "the track's value is '$value', not 250"
else
  note "Wine gives no accessible object for the track; its name was checked above"
fi
note "ok"
