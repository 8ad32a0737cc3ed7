#!/usr/bin/env bash
# The time label and a window that goes full screen, as a browser does at
# F11: its frame goes and it covers its monitor. The label goes with the
# title bar and stays away while the window is full screen; back to its
# frame and rectangle, the label comes back where it was.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/title_label.sh"

start_with_labelled_frameless
before=$(title_bar label)
note "label at $before; f's strip: $(title_bar strip f)"

note "f full screen: the label goes"
title_bar full-screen f on || fail "f could not go full screen"
read -r s_left s_top s_right _ <<<"$(title_bar strip f)"
note "f's strip full screen: $s_left,$s_top-$s_right"
[ "$s_left" -eq 0 ] && [ "$s_top" -eq 0 ] && [ "$s_right" -eq 1024 ] ||
  fail "f does not cover the screen: its strip at $s_left,$s_top-$s_right"
wait_for 5 "the label gone while f is full screen" no_label
sleep 1.5  # more than a second of ticks meanwhile
no_label || fail "a label showed over the full-screen f: $(title_bar label)"
helper in-front f || fail "f left the front when it went full screen"
stamped_as f "Frameless window" || fail "f's stamp went while it is full screen"

note "f back to its frame: the label comes back where it was"
title_bar full-screen f off || fail "f could not leave full screen"
wait_for 5 "the label back over f's strip" label_in_strip f
after=$(title_bar label)
[ "$after" = "$before" ] || fail "the label came back at $after, not at $before"

note "full screen once more, then Stampix ends: no label window is left"
title_bar full-screen f on
wait_for 5 "the label gone again" no_label
helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
no_label_window || fail "a label window outlived Stampix"
if grep -a "time label" "$work/stampix.log"; then fail "Stampix could not make or hook the label"; fi
