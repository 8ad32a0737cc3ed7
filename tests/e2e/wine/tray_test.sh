#!/usr/bin/env bash
# The tray icon is there with the stamping picture; a left click switches
# stamping off (grey picture, caption given back) and on again; the menu's
# "E&xit" ends the program. An icon the shell lost is added again. Real
# clicks on the icon the shell draws: left, right and double.
source "$(dirname "$0")/common.sh"

not_menu() { ! helper stampix-menu; }
state_of_stampix_is() { state_of_stampix | grep -q "$1"; }

own="Tray target"
start_stampix
wait_for 10 "the tray icon" tray_shows on
open_target a "$own"
wait_for 10 "a stamped" stamped_as a "$own"

tray_click 513
wait_for 10 "the grey picture" tray_shows off
wait_for 10 "a given back its own caption" caption_is a "$own"

note "the shell loses the icon: it comes back as it was, grey"
helper stampix-tray-delete
wait_for 10 "the icon gone" tray_shows none
helper stampix-taskbar-created
wait_for 10 "the grey picture again" tray_shows off

tray_click 513
wait_for 10 "the stamping picture" tray_shows on
wait_for 10 "a stamped again" stamped_as a "$own"

note "the real icon under the pointer: a click of the shell's own switches stamping"
at=$(tray_icon_centre on) || fail "the stamping picture was not found on screen"
# shellcheck disable=SC2086 # "X Y"
xdotool mousemove $at click 1
wait_for 10 "the grey picture after a real click" tray_shows off
at=$(tray_icon_centre off) || fail "the grey picture was not found on screen"
# shellcheck disable=SC2086 # "X Y"
xdotool mousemove $at click 3
wait_for 10 "the menu after a real right click" helper stampix-menu
xdotool key Escape
xdotool mousemove 700 300 click 1
wait_for 10 "the menu closed" not_menu
at=$(tray_icon_centre off) || fail "the grey picture was not found on screen"
# shellcheck disable=SC2086 # "X Y"
xdotool mousemove $at click --repeat 2 --delay 80 1
wait_for 10 "the options window after a real double click" state_of_stampix_is visible=1
xdotool mousemove 700 300
# The first click of the two switched stamping, the double click switches it back.
wait_for 10 "stamping still off after the double click" tray_shows off
helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
start_stampix
wait_for 10 "the tray icon" tray_shows on

note "right click: the menu at the pointer, then a click on E&xit"
xdotool mousemove 700 300
tray_click 516 517 123
wait_for 10 "the menu" helper stampix-menu
exit_item=$(helper menu-item 2 8)
xdotool mousemove $exit_item
xdotool click 1
wait_stampix_exit || fail "Stampix ended with an error"
wait_for 10 "a given back its own caption" caption_is a "$own"
wait_for 10 "the icon removed" tray_shows none
