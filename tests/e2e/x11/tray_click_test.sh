#!/usr/bin/env bash
# The icon docks in trayer. A left click switches stamping off (the caption
# comes back at once, the picture turns grey) and on again; a double click
# shows the options window with the focus; the right button's menu ends the
# program with "E&xit".
source "$(dirname "$0")/lib.sh"
e2e_begin
start_trayer

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the icon docked in trayer" docked_icon
icon=$(docked_icon)
# The picture drawn for trayer's 22-pixel slot: the ground's cell at its
# top left is aqua while stamping is on, silver while it is off.
corner=1,1
wait_until 10 "the enabled picture" pixel_is "$icon" "$corner" "srgb(0,255,255)"

activate "$target"
wait_until 15 "stamping on" is_stamped "$target" Target
screenshot tray

xdotool mousemove --window "$icon" 4 4 click 1
wait_until 10 "the caption back after the click" title_is "$target" "Target"
wait_until 10 "the disabled picture" pixel_is "$icon" "$corner" "srgb(192,192,192)"
activate "$target"
# Clicked apart by more than the double-click distance, so that Qt does
# not take the second click for the end of a double click.
xdotool mousemove --window "$icon" 18 18 click 1
wait_until 10 "stamping on after the second click" is_stamped "$target" Target
pixel_is "$icon" "$corner" "srgb(0,255,255)" || e2e_fail "picture after the second click: $(pixel_of "$icon" "$corner")"

xdotool mousemove --window "$icon" 10 10 click --repeat 2 --delay 40 1
wait_until 10 "the double click showing the window" options_window_visible
options=$(options_window)
wait_until 10 "the options window focused" is_active "$options"

exit_by_docked_menu "$icon" "$target" Target
docked_icon && e2e_fail "the icon stayed after Exit"
e2e_log "ok"
