#!/usr/bin/env bash
# A program that hangs while the time label is over its title bar holds up
# nothing of Stampix: the label, owned by the program's window, runs on a
# thread of Stampix's own, apart from its options window's; messages are
# answered, and the options window takes real clicks, while the program
# sleeps. Once the program answers again the label is still there.
source "$(dirname "$0")/common.sh"

title_bar() { wine "$E2E_TITLE_BAR_HELPER" "$@" </dev/null 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
label_over() { [ "$(title_bar label | cut -d' ' -f5)" = "StampixE2E.$1" ]; }
hung() { ! title_bar clicks f >/dev/null; }
shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
ampm_is() { [ "$(helper stampix-check '&AMPM')" = "$1" ]; }

set_registry Speed 100
start_stampix
wine "$E2E_TITLE_BAR_HELPER" open f plain </dev/null >"$work/frameless-f.log" 2>&1 &
pids+=($!)
wait_for 20 "frameless f in front" helper in-front f
wait_for 10 "f stamped" stamped_as f "Frameless window"
wait_for 5 "the label over f" label_over f
title_bar label-apart || fail "the label shares its thread with the options window"

note "f hangs with the label over it"
title_bar hang f 20000
wait_for 5 "f to stop answering" hung
for _ in 1 2 3; do
  helper stampix-responsive 1000 || fail "Stampix did not answer while f hung"
done

note "the options window, opened from the tray, takes a real click meanwhile"
tray_click 513 514 515 514
wait_for 10 "the options window in front" shown
ampm_is 0 || fail "AM/PM box at start: $(helper stampix-check '&AMPM')"
read -r left top _ height <<<"$(helper stampix-rect '&AMPM')"
xdotool mousemove $((left + 6)) $((top + height / 2)) click 1
wait_for 5 "the AM/PM box checked by the click" ampm_is 1
hung || fail "f woke up before the checks were done"

wait_for 30 "f answering again" title_bar clicks f
helper front f
wait_for 10 "f in front again" helper in-front f
wait_for 5 "the label over f again" label_over f

helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
if grep -a "time label" "$work/stampix.log"; then fail "Stampix could not make or end the label"; fi
