#!/usr/bin/env bash
# The login race with a StatusNotifierItem host: xfce4-panel starts 5 s
# after Stampix, which began as with /noicon for want of a tray; the icon
# appears in the panel and works. The panel is restarted: the icon comes
# back in the new one, also while its menu is open.
source "$(dirname "$0")/lib.sh"
e2e_own_session_bus "$@"
e2e_begin

start_stampix_before_tray

start_xfce_panel
wait_until 15 "the icon in the panel that came late" sni_registered
grep -q 'a system tray appeared' "$E2E_DIR/stampix.log" || e2e_fail "no notice of the tray"
sni_tip_is "Q Stampix" || e2e_fail "tip: $(sni property ToolTip)"
sni activate 0 0
wait_until 10 "the caption back after a click on the late icon" title_is "$target" "Target"
wait_until 10 "the disabled tip" sni_tip_is "Q Stampix - Disable"

stop_xfce_panel
start_xfce_panel
wait_until 15 "the icon in the restarted panel" sni_registered
# The new item shows the state the program is in.
sni_tip_is "Q Stampix - Disable" || e2e_fail "tip after the restart: $(sni property ToolTip)"
[ "$(sni menu | head -n1)" = $'1\t_Disable\t1' ] || e2e_fail "menu after the restart: $(sni menu)"
sni click _Disable
activate "$target"
wait_until 15 "stamping on from the restarted panel's menu" is_stamped "$target" Target
[ "$(grep -c 'a system tray appeared' "$E2E_DIR/stampix.log")" -eq 1 ] ||
  e2e_fail "the icon was added again instead of shown again"

# A restart while the icon's menu is open: the menu stays usable, the icon
# comes back.
sni context-menu 200 100
wait_until 10 "the menu open" menu_open
stop_xfce_panel
start_xfce_panel
wait_until 15 "the icon in the panel restarted under the menu" sni_registered
menu_open || e2e_fail "the menu closed with the panel"
xdotool key Escape
wait_until 10 "the menu closed" not menu_open
sni click _Options
wait_until 10 "Options from the panel restarted under the menu" options_window_visible

sni click E_xit
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "caption after Exit: $(title_of "$target")"
e2e_log "ok"
