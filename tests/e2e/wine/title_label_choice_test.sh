#!/usr/bin/env bash
# The user's last word on the time label: forced on over a window whose
# caption the system draws, it shows inside that caption left of its
# buttons; forced off over a window that draws its own title bar, none
# shows. Both from the stored options as the settings store writes them,
# then turned round from the tray menu, which keeps the choices; the
# menu's switch for all title bars takes every label away.
source "$(dirname "$0")/common.sh"

title_bar() { wine "$E2E_TITLE_BAR_HELPER" "$@" </dev/null 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
label_shown() { title_bar label >/dev/null; }
no_label() { ! label_shown; }
label_owner_is() { [ "$(title_bar label | cut -d' ' -f5)" = "StampixE2E.$1" ]; }
lower() { tr '[:upper:]' '[:lower:]'; }

# label_in_caption NAME: the label over NAME's system-drawn caption, the
# strip between its window top and its client area, left of its buttons.
label_in_caption() {
  local left top right bottom owner styles w_left w_top w_right client_top buttons
  read -r left top right bottom owner styles <<<"$(title_bar label)" || return 1
  read -r w_left w_top w_right client_top buttons <<<"$(title_bar frame "$1")" || return 1
  [ "$owner" = "StampixE2E.$1" ] && [ "$styles" = 1 ] || return 1
  [ "$left" -gt "$w_left" ] && [ "$right" -le $((w_right - buttons)) ] &&
    [ "$top" -ge "$w_top" ] && [ "$bottom" -le "$client_top" ]
}

# menu_pick N COUNT: a click on item N of the tray menu of COUNT items.
no_menu() { ! helper stampix-menu; }
menu_pick() {
  xdotool mousemove 700 300
  tray_click 516 517 123
  wait_for 10 "the menu" helper stampix-menu
  local item
  item=$(helper menu-item "$1" "$2")
  # shellcheck disable=SC2086 # "X Y"
  xdotool mousemove $item
  sleep 0.3
  xdotool click 1
  wait_for 10 "the menu closed" no_menu
}

open_frameless() {
  wine "$E2E_TITLE_BAR_HELPER" open "$1" plain </dev/null >"$work/frameless-$1.log" 2>&1 &
  pids+=($!)
  wait_for 20 "frameless $1 in front" helper in-front "$1"
}

set_registry Speed 100
set_registry LabelOnCount 1
set_registry LabelOn1 E2E_HELPER.EXE
set_registry LabelOffCount 1
set_registry LabelOff1 TITLE_BAR_HELPER.EXE
start_stampix

note "forced off: the window that draws its own title bar gets none"
open_frameless f
wait_for 10 "f stamped" stamped_as f "Frameless window"
sleep 1.5  # more than a second of ticks with f in front
no_label || fail "a label showed over f, forced off: $(title_bar label)"

note "forced on: the captioned window gets it inside its caption"
open_target c "Captioned window"
wait_for 10 "c stamped" stamped_as c "Captioned window"
wait_for 5 "the label in c's caption" label_in_caption c
read -r left top right bottom _ <<<"$(title_bar label)"
note "label at $left,$top-$right,$bottom; c's frame: $(title_bar frame c)"
screenshot title_label_forced_on
import -display "$DISPLAY" -window root "$work/screen.png"
convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
  -colorspace Gray "$work/label.png"
mean=$(convert "$work/label.png" -format '%[fx:int(255*mean)]' info:)
brightest=$(convert "$work/label.png" -format '%[fx:int(255*maxima)]' info:)
note "label pixels: mean $mean, brightest $brightest of 255"
[ "$mean" -lt 110 ] && [ "$brightest" -gt 200 ] || fail "not light text on a dark backing"

note "the program's menu entry, checked over c: the label goes, and stays gone"
# Disable, Options, Exit, separator, Don't stamp, the program's label, all
# labels, Start at login.
menu_pick 5 8
helper front c
wait_for 10 "c in front again" helper in-front c
wait_for 5 "the label gone from c" no_label
sleep 1.5
no_label || fail "the label came back over c after it was turned off"
[ "$(registry_value LabelOffCount)" = 2 ] && [ "$(registry_value LabelOff2 | lower)" = e2e_helper.exe ] ||
  fail "the choice for c was not kept: $(registry)"
[ -z "$(registry_value LabelOnCount)" ] || [ "$(registry_value LabelOnCount)" = 0 ] ||
  fail "c still forced on in the store: $(registry)"

note "the program's menu entry over f, forced off: forced on, the label shows"
helper front f
wait_for 10 "f in front again" helper in-front f
menu_pick 5 8
helper front f
wait_for 10 "f in front again" helper in-front f
wait_for 5 "the label over f" label_owner_is f
[ "$(registry_value LabelOnCount)" = 1 ] && [ "$(registry_value LabelOn1 | lower)" = title_bar_helper.exe ] ||
  fail "the choice for f was not kept: $(registry)"

note "the switch for all title bars: no label anywhere, kept across a restart"
menu_pick 6 8
helper front f
wait_for 10 "f in front again" helper in-front f
wait_for 5 "the label gone with the switch off" no_label
[ "$(registry_value TitleLabels | lower)" = false ] || fail "the switch was not kept: $(registry)"
helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
start_stampix
helper front f
wait_for 10 "f stamped after the restart" stamped_as f "Frameless window"
sleep 1.5
no_label || fail "a label showed with the switch off: $(title_bar label)"

note "switched on again (the menu has no program entry while off): back over f"
menu_pick 5 7
helper front f
wait_for 10 "f in front again" helper in-front f
wait_for 5 "the label back over f" label_owner_is f

helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
if grep -a "time label" "$work/stampix.log"; then fail "Stampix could not make or hook the label"; fi
