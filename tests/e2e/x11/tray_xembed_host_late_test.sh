#!/usr/bin/env bash
# The login race with an XEmbed tray: trayer starts 5 s after Stampix, which
# began as with /noicon for want of a tray; the icon docks and works.
# trayer is restarted: the icon docks in the new one, and its right click
# opens one menu. A run started with /noicon stays without icon when a tray
# comes.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_stampix_before_tray

start_trayer
wait_until 15 "the icon docked in the trayer that came late" docked_icon
grep -q 'a system tray appeared' "$E2E_DIR/stampix.log" || e2e_fail "no notice of the tray"
icon=$(docked_icon)
xdotool mousemove --window "$icon" 4 4 click 1
wait_until 10 "the caption back after a click on the late icon" title_is "$target" "Target"

stop_trayer
start_trayer
wait_until 15 "the icon docked in the restarted trayer" docked_icon
# Qt may dock its old icon in the new tray before Stampix shows a new one.
sleep 1
icon=$(docked_icon)
# Stamping is still off: the disabled picture (silver in the corner).
wait_until 10 "the disabled picture after the restart" pixel_is "$icon" 1,1 "srgb(192,192,192)"
activate "$target"
xdotool mousemove --window "$icon" 18 18 click 1
wait_until 15 "stamping on by a click in the restarted trayer" is_stamped "$target" Target
[ "$(xdotool search --class stampix | while read -r w; do
  xwininfo -tree -id "$w" | grep 'Parent window id:' | grep -v 'the root window'
done | wc -l)" -eq 1 ] || e2e_fail "more than one docked icon"

exit_by_docked_menu "$icon" "$target" Target

# An explicit /noicon is kept when a tray comes.
start_stampix /noicon
activate "$target"
wait_until 15 "stamping with /noicon" is_stamped "$target" Target
stop_trayer
start_trayer
sleep 2
docked_icon && e2e_fail "a /noicon run docked an icon"
grep -c 'a system tray appeared' "$E2E_DIR/stampix.log" | grep -qx 1 ||
  e2e_fail "the /noicon run took the tray"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
e2e_log "ok"
