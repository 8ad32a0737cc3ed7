#!/usr/bin/env bash
# xfce4-panel as a StatusNotifierItem host. Stampix's item registers with its
# watcher; a click on the icon in the panel switches stamping, a double
# click switches it once (SNI hosts send no double click); the panel's right
# click shows Stampix's own menu; the exported menu's Disable (with its
# check mark), Options and Exit work, and its "Don't stamp" names the program
# in front as the panel opens it; a ContextMenu call is answered at once and
# opens the menu where the host asked.
source "$(dirname "$0")/lib.sh"
e2e_own_session_bus "$@"
e2e_begin
start_xfce_panel
panel=$(xdotool search --class xfce4-panel | head -n1)

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the item registered with the panel's watcher" sni_registered
grep -q 'no system tray' "$E2E_DIR/stampix.log" && e2e_fail "the panel was not taken for a tray"
sni_tip_is "Q Stampix" || e2e_fail "tip at start: $(sni property ToolTip)"
[ "$(sni property IconPixmap)" = "16x16:ff00ffff 22x22:ff00ffff 24x24:ff00ffff 32x32:ff00ffff 48x48:ff00ffff" ] ||
  e2e_fail "picture: $(sni property IconPixmap)"
# Each size drawn for itself, not a scaled copy: no colours but the
# picture's five, the ground's lines one pixel wide, the digits' strokes of
# one width (and the segments across) that grows with the size.
# The grey picture has four: the ground's lines and the band's blue both
# turn grey.
pixmaps_drawn() {
  local c=${1:-5}
  [ "$(sni pixmaps | sed 1d)" = "22x22 colours=$c line=1 strokes=1,4
24x24 colours=$c line=1 strokes=1,4
32x32 colours=$c line=1 strokes=2,6
48x48 colours=$c line=1 strokes=3,9" ]
}
pixmaps_drawn || e2e_fail "pictures not drawn per size: $(sni pixmaps)"
# What GNOME's AppIndicator host asks besides: the icon's description for
# screen readers (the tip), and two calls answered without a command.
[ "$(sni property IconAccessibleDesc)" = "Q Stampix" ] ||
  e2e_fail "description: $(sni property IconAccessibleDesc)"
[ -z "$(sni property AttentionAccessibleDesc)" ] || e2e_fail "an attention description"
timeout 5 /usr/bin/python3 "$E2E_LIB_DIR/sni_client.py" "$STAMPIX_PID" provide-token token-1 ||
  e2e_fail "ProvideXdgActivationToken was not answered"
timeout 5 /usr/bin/python3 "$E2E_LIB_DIR/sni_client.py" "$STAMPIX_PID" ayatana-secondary-activate 42 ||
  e2e_fail "XAyatanaSecondaryActivate was not answered"
sleep 0.5
sni_tip_is "Q Stampix" || e2e_fail "a middle click or a token switched stamping"
# Below the described three: a separator, the program in front (the
# xterm's class), the time over its title bar (which the window manager
# draws: no label) and over title bars at all (on), and starting at login.
expected_menu=$'1\t_Disable\t0\n2\t_Options\t-1\n3\tE_xit\t-1\n4\t\t-1\n5\tDon\'t stamp XTerm\t0\n6\tShow the time over XTerm\'s title bar\t0\n7\tShow the time over _title bars\t1\n8\tStart at _login\t0'
[ "$(sni menu)" = "$expected_menu" ] || e2e_fail "menu at start: $(sni menu)"

activate "$target"
wait_until 15 "stamping on" is_stamped "$target" Target
screenshot sni

# The panel's only plugin is the tray, and Stampix's icon its only item: the
# first slot at the panel's left end.
click_icon() { xdotool mousemove --window "$panel" 9 12 click "$@"; }
click_icon 1
wait_until 10 "the caption back after a click in the panel" title_is "$target" "Target"
wait_until 10 "the disabled tip" sni_tip_is "Q Stampix - Disable"
[ "$(sni property IconPixmap)" = "16x16:ffc0c0c0 22x22:ffc0c0c0 24x24:ffc0c0c0 32x32:ffc0c0c0 48x48:ffc0c0c0" ] ||
  e2e_fail "grey picture: $(sni property IconPixmap)"
pixmaps_drawn 4 || e2e_fail "grey pictures not drawn per size: $(sni pixmaps)"
[ "$(sni property IconAccessibleDesc)" = "Q Stampix - Disable" ] ||
  e2e_fail "description when off: $(sni property IconAccessibleDesc)"
[ "$(sni menu | head -n1)" = $'1\t_Disable\t1' ] || e2e_fail "Disable not checked: $(sni menu)"
activate "$target"
sleep 1
title_is "$target" "Target" || e2e_fail "stamped while stamping is off: $(title_of "$target")"

# A double click: one switch, not two.
click_icon --repeat 2 --delay 60 1
wait_until 10 "stamping on after the double click" is_stamped "$target" Target
sleep 1
sni_tip_is "Q Stampix" || e2e_fail "a double click switched twice: $(sni property ToolTip)"
options_window_visible && e2e_fail "a double click on an SNI host opened the window"

# Two activations in a row, as some hosts send for a double click.
sni activate 9 12
sni activate 9 12
wait_until 10 "the caption back after two activations" title_is "$target" "Target"
sleep 1
sni_tip_is "Q Stampix - Disable" || e2e_fail "two activations switched twice"
sleep 1
sni activate 9 12
wait_until 10 "a later activation switching again" sni_tip_is "Q Stampix"

# The panel's own right click: Stampix's menu, whose first item is Disable.
activate "$target"
wait_until 15 "stamping on" is_stamped "$target" Target
panel_menu_open && e2e_fail "a menu of the panel is open before the right click"
click_icon 3
wait_until 10 "the panel's menu open" panel_menu_open
menu_open && e2e_fail "Stampix opened a menu of its own besides the panel's"
screenshot sni_menu
xdotool key Down Return
wait_until 10 "Disable from the panel's menu" title_is "$target" "Target"
wait_until 10 "the disabled tip after the menu" sni_tip_is "Q Stampix - Disable"

# The exported menu's entries, as a host sends them.
sni click _Disable
wait_until 10 "Disable unchecked" sni_tip_is "Q Stampix"
[ "$(sni menu | head -n1)" = $'1\t_Disable\t0' ] || e2e_fail "Disable still checked: $(sni menu)"
activate "$target"
wait_until 15 "stamping on after Disable again" is_stamped "$target" Target
sni click _Options
wait_until 10 "Options showing the window" options_window_visible
sni click _Options
wait_until 10 "Options hiding the window" not options_window_visible

# The panel's menu names the program in front as it opens, not the one in
# front when the panel first read the menu; choosing it there gives that
# window its caption back at once and skips it.
xterm -class Foo -T "Foo window" -geometry 60x10 -e sh -c 'sleep 600' >/dev/null 2>&1 &
e2e_track $!
wait_until 20 "the Foo xterm to map" window_of_pid $!
foo=$(window_of_pid $!)
activate "$foo"
wait_until 15 "Foo stamped" is_stamped "$foo" "Foo window"
# What the item tells the panel while the menu opens, before any choice.
dbus-monitor --session "type='signal',interface='com.canonical.dbusmenu'" \
  >"$E2E_DIR/menu-signals" 2>&1 &
monitor=$!
e2e_track "$monitor"
sleep 0.5
click_icon 3
wait_until 10 "the panel's menu open" panel_menu_open
sleep 0.5
kill "$monitor"
grep -q "Don't stamp Foo" "$E2E_DIR/menu-signals" ||
  e2e_fail "the panel was not told the program in front: $(cat "$E2E_DIR/menu-signals")"
screenshot sni_menu_program
xdotool key Down Down Down Down Return
wait_until 3 "Foo's caption back" title_is "$foo" "Foo window"
sni menu | grep -qx $'5\tDon\'t stamp Foo\t1' || e2e_fail "Foo not checked: $(sni menu)"
sleep 1
title_is "$foo" "Foo window" || e2e_fail "Foo written once skipped: $(title_of "$foo")"
sni click "Don't stamp Foo"
wait_until 10 "Foo stamped again" is_stamped "$foo" "Foo window"

# ContextMenu: answered before the menu runs, the menu at the host's place.
started=$SECONDS
timeout 5 /usr/bin/python3 "$E2E_LIB_DIR/sni_client.py" "$STAMPIX_PID" context-menu 300 200 ||
  e2e_fail "ContextMenu was not answered while the menu is open"
[ $((SECONDS - started)) -le 2 ] || e2e_fail "ContextMenu answered late"
wait_until 10 "the menu open" menu_open
menu_at() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$STAMPIX_PID" 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$w" | grep -q "Absolute upper-left X:  $1\$" &&
      xwininfo -id "$w" | grep -q "Absolute upper-left Y:  $2\$" && return 0
  done
  return 1
}
menu_at 300 200 || e2e_fail "the menu is not at the host's place"
xdotool key Escape
wait_until 10 "the menu closed" not menu_open

sni click E_xit
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "caption after Exit: $(title_of "$target")"
bus_has org.kde.StatusNotifierWatcher || e2e_fail "the panel went with Stampix"
e2e_log "ok"
