# shellcheck shell=bash
# Shared by the time label's tests, sourced after common.sh: the title bar
# helper and the checks of where the label is.
# shellcheck disable=SC2154 # work and pids come from common.sh

title_bar() { wine "$E2E_TITLE_BAR_HELPER" "$@" </dev/null 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
label_shown() { title_bar label >/dev/null; }
no_label() { ! label_shown; }
no_label_window() { ! title_bar label-exists; }

if [ "${E2E_EVENTS_ONLY:-0}" = 1 ]; then label_helper_kind=raising; else label_helper_kind=plain; fi
open_frameless() {
  wine "$E2E_TITLE_BAR_HELPER" open "$1" "$label_helper_kind" </dev/null >"$work/frameless-$1.log" 2>&1 &
  pids+=($!)
  wait_for 20 "frameless $1 in front" helper in-front "$1"
}

# Stampix at Speed 100 with a frameless window f in front, stamped and
# with the label in its title strip.
start_with_labelled_frameless() {
  set_registry Speed 100
  start_stampix
  open_frameless f
  wait_for 10 "f stamped" stamped_as f "Frameless window"
  wait_for 5 "the label over f's title strip" label_in_strip f
}

# label_in_strip NAME: the label inside the window's title strip, right of
# its left end, its right edge left of the buttons, centred on the strip's
# height to a pixel, owned by the window and with the click-through styles.
label_in_strip() {
  local left top right bottom owner styles s_left s_top s_right s_bottom buttons
  read -r left top right bottom owner styles <<<"$(title_bar label)" || return 1
  read -r s_left s_top s_right s_bottom buttons <<<"$(title_bar strip "$1")" || return 1
  [ "$owner" = "StampixE2E.$1" ] && [ "$styles" = 1 ] || return 1
  [ "$left" -gt "$s_left" ] && [ "$right" -lt "$buttons" ] && [ "$right" -lt "$s_right" ] &&
    [ "$top" -ge "$s_top" ] && [ "$bottom" -le "$s_bottom" ] || return 1
  local centre=$((top + bottom)) strip_centre=$((s_top + s_bottom))
  [ $((centre - strip_centre)) -le 2 ] && [ $((strip_centre - centre)) -le 2 ]
}
