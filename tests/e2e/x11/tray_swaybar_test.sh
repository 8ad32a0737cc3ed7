#!/usr/bin/env bash
# swaybar as the StatusNotifierItem host, Stampix on sway's XWayland. sway
# runs nested on an Xvfb (its X11 backend gives it a pointer that xdotool
# drives) and refuses root, so the test runs as an unprivileged user. A
# click on the icon in the bar switches stamping; a right click opens the
# menu where swaybar says the click was (at the bar), not where XWayland
# last saw the pointer; its Exit ends the program.
source "$(dirname "$0")/lib.sh"
: "${STAMPIX_BIN:?STAMPIX_BIN must name the stampix binary}"
for tool in sway swaybar swaymsg setpriv Xvfb xterm xdotool xprop import; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh linux tests)"
done
e2e_as_unprivileged "$@"
e2e_own_session_bus "$@"

sway_private_dirs sway

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
e2e_track $!
wait_until 20 "Xvfb to start" grep -q '[0-9]' "$E2E_DIR/display"
OUTER=":$(tr -dc 0-9 <"$E2E_DIR/display")"

# One output as big as the Xvfb screen, the bar at the top with the tray.
cat >"$E2E_DIR/sway.conf" <<'CONF'
xwayland enable
bar {
  position top
  status_command while :; do echo; sleep 600; done
  tray_output *
}
CONF
DISPLAY=$OUTER WLR_BACKENDS=x11 WLR_RENDERER=pixman sway -c "$E2E_DIR/sway.conf" \
  >"$E2E_DIR/sway.log" 2>&1 &
e2e_track $!
sway_wait_ipc
wait_until 20 "swaybar's StatusNotifierWatcher" bus_has org.kde.StatusNotifierWatcher
start_notification_daemon
# XWayland's display, as sway gives it to the programs it starts.
swaymsg exec "echo \$DISPLAY >$E2E_DIR/xwayland" >/dev/null
wait_until 20 "XWayland's display name" grep -q ':' "$E2E_DIR/xwayland"
DISPLAY=$(cat "$E2E_DIR/xwayland")
export DISPLAY

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the item registered with swaybar" sni_registered
wait_until 15 "stamping on" is_stamped "$target" Target

# The icon: the aqua of the enabled picture at the bar's right end.
icon_at() {
  DISPLAY=$OUTER import -window root png:- 2>/dev/null | convert - -crop 200x40+824+0 +repage txt:- |
    awk -F'[,: ]+' '/#00FFFF/ && !found { found = 1; print $1 + 824 + 8, $2 + 8 }' | grep .
}
wait_until 10 "the icon drawn in the bar" icon_at
read -r icon_x icon_y < <(icon_at)
e2e_log "icon at $icon_x,$icon_y"

DISPLAY=$OUTER xdotool mousemove "$icon_x" "$icon_y" click 1
wait_until 10 "the disabled tip after a click in the bar" sni_tip_is "Q Stampix - Disable"
wait_until 10 "the stamp gone from the target" not is_stamped "$target" Target

DISPLAY=$OUTER xdotool mousemove "$icon_x" "$icon_y" click 3
wait_until 10 "the menu open" menu_open
read -r menu_x menu_y menu_w menu_h < <(
  for w in $(xdotool search --onlyvisible --pid "$STAMPIX_PID"); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
  done)
e2e_log "menu at $menu_x,$menu_y size ${menu_w}x$menu_h"
# At the click: its top where the bar was clicked, its right edge at the
# icon or pushed left by the screen's edge.
[ "$menu_y" -le $((icon_y + 2)) ] && [ "$menu_y" -ge $((icon_y - 2)) ] ||
  e2e_fail "menu top $menu_y, the click was at y $icon_y"
[ $((menu_x + menu_w)) -ge "$icon_x" ] || e2e_fail "menu left of the icon: x $menu_x"

# E&xit, the third of seven items and a separator below it: its middle
# about a third of the way down.
exit_y=$((menu_y + menu_h * 34 / 100))
DISPLAY=$OUTER xdotool mousemove $((menu_x + 20)) "$exit_y"
sleep 0.3
DISPLAY=$OUTER xdotool mousemove $((menu_x + 22)) "$exit_y" click 1
wait_stampix_exit 0
e2e_log "ok"
